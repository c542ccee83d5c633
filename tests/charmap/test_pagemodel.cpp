/*
 * Tests stepping through Unicode in pages of 256 code points and planes of 65,536, each page named
 * by its first code point. Fixed rows give the wraps at both ends and the jumps over the surrogate
 * block, D800 to DFFF. A long random walk feeds each result into the next step, and the last rows
 * check that isValidPageBase turns bad bases down.
 */
#include "charmap/pagemodel.h"

#include <QRandomGenerator>
#include <QTest>

using namespace lettrino;
using PageModel::Step;

// Test data columns carry Step through Qt's meta-type system. The macro must stand at global
// scope.
Q_DECLARE_METATYPE(PageModel::Step)

class TestPageModel : public QObject
{
    Q_OBJECT

private slots:
    void steps_data();
    void steps();
    void randomWalkKeepsInvariants();
    void invalidPageBases_data();
    void invalidPageBases();
};

void TestPageModel::steps_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<Step>("step");
    QTest::addColumn<int>("to");

    QTest::newRow("page 0 down") << 0 << Step::PageDown << 0x100;
    QTest::newRow("page 0 up wraps to last page") << 0 << Step::PageUp << 0x10FF00;
    QTest::newRow("last page down wraps to 0") << 0x10FF00 << Step::PageDown << 0;
    QTest::newRow("page down from D700 skips surrogates") << 0xD700 << Step::PageDown << 0xE000;
    QTest::newRow("page up from E000 skips surrogates") << 0xE000 << Step::PageUp << 0xD700;
    QTest::newRow("page FF00 down to 10000") << 0xFF00 << Step::PageDown << 0x10000;
    // 1D800 less one plane is D800, a surrogate page, so going up ends at the last page before the
    // block.
    QTest::newRow("plane up from 1D800 lands before block") << 0x1D800 << Step::PlaneUp << 0xD700;
    // 10D800 plus 10000 is 11D800. Taking off the code space's 110000 gives D800, and going down
    // leaves the block at its far end, E000.
    QTest::newRow("plane down from 10D800 wraps into block")
        << 0x10D800 << Step::PlaneDown << 0xE000;
    QTest::newRow("plane down from 4E00 keeps offset") << 0x4E00 << Step::PlaneDown << 0x14E00;
    QTest::newRow("plane down from 100000 wraps to 0") << 0x100000 << Step::PlaneDown << 0;
    QTest::newRow("plane up from 0 wraps to 100000") << 0 << Step::PlaneUp << 0x100000;
    QTest::newRow("plane up from 10FF00") << 0x10FF00 << Step::PlaneUp << 0xFFF00;
    // Only plane 0 has surrogates, so DF00 within plane 2 is an ordinary offset.
    QTest::newRow("plane down from 1DF00 stays out of block")
        << 0x1DF00 << Step::PlaneDown << 0x2DF00;
    QTest::newRow("plane up from 1DF00 lands in block") << 0x1DF00 << Step::PlaneUp << 0xD700;
}

void TestPageModel::steps()
{
    QFETCH(int, from);
    QFETCH(Step, step);
    QFETCH(int, to);
    QCOMPARE(PageModel::step(from, step), to);
}

void TestPageModel::randomWalkKeepsInvariants()
{
    // The fixed seed repeats the same walk on each run, so a failure can be reproduced.
    QRandomGenerator rng(20261222);
    const Step steps[] = {Step::PageDown, Step::PageUp, Step::PlaneDown, Step::PlaneUp};
    std::int32_t page = 0;
    // 110000 hex code points make 4,352 pages; the eight from D800 to DF00 are not valid, which
    // leaves 4,344.
    QSet<std::int32_t> seen;
    for (int i = 0; i < 200000; ++i) {
        const Step step = steps[rng.bounded(4)];
        const std::int32_t next = PageModel::step(page, step);
        if (!PageModel::isValidPageBase(next))
            QFAIL(qPrintable(QStringLiteral("step %1 from 0x%2 gave 0x%3")
                                 .arg(int(step))
                                 .arg(page, 0, 16)
                                 .arg(next, 0, 16)));
        // A page step moves by exactly one page unless it wraps or skips the block.
        if (step == Step::PageDown && page != 0x10FF00 && page != 0xD700)
            QCOMPARE(next, page + 0x100);
        seen.insert(next);
        page = next;
    }
    // The walk reaches a good share of the 4,344 valid pages: steps really move.
    QVERIFY(seen.size() > 4000);
}

void TestPageModel::invalidPageBases_data()
{
    QTest::addColumn<int>("pageBase");
    QTest::newRow("not a multiple of 256") << 0x180;
    QTest::newRow("inside surrogates") << 0xD800;
    QTest::newRow("last surrogate page") << 0xDF00;
    // This is a multiple of 256, so only its range can rule it out.
    QTest::newRow("negative") << -0x100;
    QTest::newRow("past the code space") << 0x110000;
}

void TestPageModel::invalidPageBases()
{
    QFETCH(int, pageBase);
    QVERIFY(!PageModel::isValidPageBase(pageBase));
}

QTEST_APPLESS_MAIN(TestPageModel)
#include "test_pagemodel.moc"
