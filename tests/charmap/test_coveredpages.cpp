// Stepping to the next page that holds a glyph of the grid font, on a font with two such
// pages far apart, and on the page model alone.
#include "charmap/characters/cellcoverage.h"
#include "charmap/pagemodel.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QTest>

using namespace lettrino;
using PageModel::Step;

// Lets Step be a column type of the test table, whose cells are held as QVariant.
Q_DECLARE_METATYPE(PageModel::Step)

class TestCoveredPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void steps_data();
    void steps();
    void nothingCovered();
    void surrogatePagesAreNeverAsked();

private:
    QFont m_font;
};

void TestCoveredPages::initTestCase()
{
    // The id is -1 when the font can't be loaded. A font without a family gives an empty name
    // through value(0), which the comparison below rejects.
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(LETTRINO_FAR_PAGES_FONT));
    QVERIFY(id >= 0);
    m_font = QFont(QFontDatabase::applicationFontFamilies(id).value(0));
    QCOMPARE(m_font.family(), QStringLiteral("Lettrino Far Pages"));
}

void TestCoveredPages::steps_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<Step>("direction");
    QTest::addColumn<int>("expected");
    QTest::newRow("forward from page 0") << 0 << Step::PageDown << 0x400;
    QTest::newRow("forward from the first covered page") << 0x400 << Step::PageDown << 0x1F300;
    QTest::newRow("forward wraps to the first") << 0x1F300 << Step::PageDown << 0x400;
    // 0x10FF00 is the last page of the code space, so the search goes on at page 0 and passes it
    // to reach 0x400.
    QTest::newRow("forward from the last page wraps") << 0x10FF00 << Step::PageDown << 0x400;
    QTest::newRow("back from the second") << 0x1F300 << Step::PageUp << 0x400;
    QTest::newRow("back wraps to the last covered") << 0x400 << Step::PageUp << 0x1F300;
    QTest::newRow("back from page 0 wraps") << 0 << Step::PageUp << 0x1F300;
    // The page numerically before 0xE000 is 0xDF00, a surrogate page; the search has to get past
    // that block and on down to 0x400.
    QTest::newRow("back from after the surrogates") << 0xE000 << Step::PageUp << 0x400;
}

void TestCoveredPages::steps()
{
    QFETCH(int, from);
    QFETCH(Step, direction);
    const CellCoverage coverage(m_font);
    // A page counts as covered as soon as one of its 256 code points has a glyph.
    const auto covered = [&coverage](std::int32_t page) {
        for (char32_t cp = char32_t(page); cp < char32_t(page) + 0x100; ++cp) {
            if (coverage.hasGlyph(cp))
                return true;
        }
        return false;
    };
    const std::optional<std::int32_t> next = PageModel::nextCoveredPage(from, direction, covered);
    QVERIFY(next);
    QTEST(int(*next), "expected");
}

void TestCoveredPages::nothingCovered()
{
    // Counts the calls: 0x110000 code points make 0x1100 (4352) pages, less 8 gives 4344, the
    // starting page 0x4E00 included.
    int asked = 0;
    const auto none = [&asked](std::int32_t) {
        ++asked;
        return false;
    };
    QVERIFY(!PageModel::nextCoveredPage(0x4E00, Step::PageDown, none));
    // Every page once, the surrogate block's eight pages left out.
    QCOMPARE(asked, 0x1100 - 8);
}

void TestCoveredPages::surrogatePagesAreNeverAsked()
{
    // The only covered page is the current one: a full round comes back to it.
    const auto onlyD700 = [](std::int32_t page) {
        // QVERIFY can't be used here, as it returns without a value and this lambda returns bool.
        if (page >= 0xD800 && page <= 0xDF00)
            throw std::logic_error("asked for a surrogate page");
        return page == 0xD700;
    };
    QCOMPARE(PageModel::nextCoveredPage(0xD700, Step::PageDown, onlyD700), 0xD700);
    // One step back from 0xE000 must land on 0xD700 directly.
    QCOMPARE(PageModel::nextCoveredPage(0xE000, Step::PageUp, onlyD700), 0xD700);
}

QTEST_MAIN(TestCoveredPages)
#include "test_coveredpages.moc"
