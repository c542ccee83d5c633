/*
 * Checks how CharacterMap writes a page of 256 code points into a grid, moves from page to page
 * and sizes the columns. A fake grid and a fake measure take the place of real widgets: they
 * record what the map does and fail on request. init() renews both and then builds the map on
 * them, so a test can change the fakes afterwards and the map sees it. A failure while a page is
 * written reaches the caller as an exception, whereas a failure while columns are sized is passed
 * over and the remaining work goes on.
 */
#include "fakegrid.h"

#include "charmap/charactermap.h"
#include "charmap/charmaplog.h"

#include <QTest>

using namespace lettrino;

class TestCharacterMap : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void cellsAndLabel_data();
    void cellsAndLabel();
    void headingsAndShape();
    void failingCellAbandonsRebuild();
    void navigationRebuilds();
    void showPageOf_data();
    void showPageOf();
    void showPageOfRefuses_data();
    void showPageOfRefuses();

    void columnWidths_data();
    void columnWidths();
    void failedMeasurementKeepsLastResult();
    void failingColumnSkipsOnlyThatColumn();
    void unreadableWidthTakesMinimum();

private:
    FakeGrid grid;
    FakeMeasure measure;
    QString label;
    // Declared after the fakes it works on, so that it is destroyed before them.
    std::unique_ptr<CharacterMap> map;
};

void TestCharacterMap::init()
{
    grid = FakeGrid();
    measure = FakeMeasure();
    label.clear();
    // The last argument gives 15 twips to the pixel, the factor behind the minimum widths expected
    // below.
    map = std::make_unique<CharacterMap>(
        grid, measure, [this](const QString &caption) { label = caption; }, [] { return 15.0f; });
}

void TestCharacterMap::cellsAndLabel_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("label");

    QTest::newRow("page 0") << 0 << "U+0";
    QTest::newRow("page 100") << 0x100 << "U+100";
    QTest::newRow("page E000") << 0xE000 << "U+E000";
    QTest::newRow("page FF00") << 0xFF00 << "U+FF00";
    QTest::newRow("page 10000") << 0x10000 << "U+10000";
    QTest::newRow("page 10300") << 0x10300 << "U+10300";
    QTest::newRow("page 1F600") << 0x1F600 << "U+1F600";
    QTest::newRow("last page") << 0x10FF00 << "U+10FF00";
}

void TestCharacterMap::cellsAndLabel()
{
    QFETCH(int, page);
    map->PageBase = page;
    map->SetUpType();

    // QTEST compares the member with the data column of the same name.
    QTEST(label, "label");
    // Row r, column c holds PageBase + 16(r-1) + (c-1).
    for (int row = 1; row <= 16; ++row) {
        for (int col = 1; col <= 16; ++col)
            QCOMPARE(grid.CodePoint(row, col), page + 16 * (row - 1) + (col - 1));
    }
}

void TestCharacterMap::headingsAndShape()
{
    map->SetUpType();
    // Clearing comes before the shape is set, and both come before any heading or cell is written.
    QCOMPARE(grid.log.mid(0, 5),
             QStringList({"Clear", "Rows=17", "Cols=17", "ColWidth(0)=300", "ColAlignment=4"}));
    const QString digits = QStringLiteral("0123456789ABCDEF");
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(grid.TextMatrix(0, i + 1), QString(digits[i]));
        QCOMPARE(grid.TextMatrix(i + 1, 0), QString(digits[i]));
    }
    QVERIFY(grid.TextMatrix(0, 0).isEmpty());
    // U+0000 is a character like any other, not an empty cell.
    QCOMPARE(grid.CodePoint(1, 1), 0);
    // 16 column and 16 row headings; the corner cell gets none.
    QCOMPARE(grid.headings.size(), 32);
    QCOMPARE(grid.codePoints.size(), 256);
}

void TestCharacterMap::failingCellAbandonsRebuild()
{
    // The headings are the first 32 writes; the 41st write is cell (1, 9).
    grid.failCellWriteAfter = 40;
    map->PageBase = 0x4E00;
    QVERIFY_THROWS_EXCEPTION(Failure, map->SetUpType());
    // The caption is set before the cells are filled, so it already names the new page although
    // the rebuild broke off.
    QCOMPARE(label, QStringLiteral("U+4E00"));
    // Write 32 + 8 = 40 is the last that succeeds. Cells after it answer -1, the fake's value for
    // a cell not written.
    QCOMPARE(grid.CodePoint(1, 8), 0x4E07);
    QCOMPARE(grid.CodePoint(1, 9), -1);
    QCOMPARE(grid.CodePoint(16, 16), -1);
}

void TestCharacterMap::navigationRebuilds()
{
    // Stepping up from page 0 wraps round to the last page, and stepping down from there leads
    // back to 0.
    map->navigate(PageModel::Step::PageUp);
    QCOMPARE(map->PageBase, 0x10FF00);
    QCOMPARE(label, QStringLiteral("U+10FF00"));
    QCOMPARE(grid.CodePoint(16, 16), 0x10FFFF);

    // A failing rebuild throws, but the page has moved.
    grid.failCellWriteAfter = grid.cellWrites;
    QVERIFY_THROWS_EXCEPTION(Failure, map->navigate(PageModel::Step::PageDown));
    QCOMPARE(map->PageBase, 0);
}

void TestCharacterMap::showPageOf_data()
{
    QTest::addColumn<int>("codePoint");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("label");

    QTest::newRow("first of its page") << 0x4E00 << 0x4E00 << "U+4E00";
    QTest::newRow("inside a page") << 0x6211 << 0x6200 << "U+6200";
    QTest::newRow("zero") << 0 << 0 << "U+0";
    QTest::newRow("just below the surrogates") << 0xD7FF << 0xD700 << "U+D700";
    QTest::newRow("just above the surrogates") << 0xE000 << 0xE000 << "U+E000";
    QTest::newRow("supplementary") << 0x1F600 << 0x1F600 << "U+1F600";
    QTest::newRow("last code point") << 0x10FFFF << 0x10FF00 << "U+10FF00";
}

void TestCharacterMap::showPageOf()
{
    QFETCH(int, codePoint);
    QFETCH(int, page);
    // Starting on another page makes sure that even the row for code point 0 has a change to show.
    map->PageBase = 0x300;
    map->SetUpType();
    grid.log.clear();

    map->showPageOf(codePoint);
    QCOMPARE(map->PageBase, page);
    QVERIFY(PageModel::isValidPageBase(map->PageBase));
    QTEST(label, "label");
    // A whole rebuild, as after a button.
    QCOMPARE(grid.log.first(), QStringLiteral("Clear"));
    // For 0x6211 on page 0x6200 the offset is 17, which is row 2, column 2; row and column 0 are
    // headings.
    const int offset = codePoint - page;
    QCOMPARE(grid.CodePoint(1 + offset / 16, 1 + offset % 16), codePoint);
}

void TestCharacterMap::showPageOfRefuses_data()
{
    QTest::addColumn<int>("codePoint");
    QTest::newRow("first surrogate") << 0xD800;
    QTest::newRow("last high surrogate") << 0xDBFF;
    QTest::newRow("last surrogate") << 0xDFFF;
    QTest::newRow("beyond the code space") << 0x110000;
    QTest::newRow("negative") << -1;
}

void TestCharacterMap::showPageOfRefuses()
{
    QFETCH(int, codePoint);
    map->PageBase = 0x300;
    map->SetUpType();
    grid.log.clear();
    // Cleared after the first page is built, so that anything found in the log or the label must
    // come from the refused call.
    label.clear();

    QVERIFY_THROWS_EXCEPTION(Failure, map->showPageOf(codePoint));
    // The code point is checked before anything is changed: page, grid and caption all stay as
    // they were.
    QCOMPARE(map->PageBase, 0x300);
    QVERIFY(grid.log.isEmpty());
    QVERIFY(label.isEmpty());
}

void TestCharacterMap::columnWidths_data()
{
    QTest::addColumn<float>("gridWidth");
    QTest::addColumn<int>("widestPixels");
    QTest::addColumn<int>("expected");

    // (8415 - 300) / 17 is 477.35, rounded to 477. The minimum, 10 pixels at 15 twips, is 150 and
    // does not matter here.
    QTest::newRow("8415 twips gives 477") << 8415.0f << 10 << 477;
    QTest::newRow("wide glyph raises the minimum") << 8415.0f << 40 << 600;
    QTest::newRow("minimum just above share") << 8415.0f << 32 << 480;
    // The share would be negative, so the minimum 12 * 15 = 180 decides. With nothing measured the
    // minimum is 0, and the width stops there.
    QTest::newRow("narrower than 300 takes minimum") << 200.0f << 12 << 180;
    QTest::newRow("narrower than 300, nothing measured") << 200.0f << 0 << 0;
    // 8100.5 / 17 is 476.5 and 8117.5 / 17 is 477.5: ties go to the even number, not simply
    // upwards.
    QTest::newRow("tie 476.5 rounds to 476") << 8400.5f << 0 << 476;
    QTest::newRow("tie 477.5 rounds to 478") << 8417.5f << 0 << 478;
    // 17000 / 17 is 1000, where dividing by 16 would give 1062.5.
    QTest::newRow("divisor 17 not 16") << 17300.0f << 0 << 1000;
}

void TestCharacterMap::columnWidths()
{
    QFETCH(float, gridWidth);
    QFETCH(int, widestPixels);
    QFETCH(int, expected);
    grid.width = gridWidth;
    // SetUpType() is not called here, so the heading column's width is set by hand.
    grid.widths[0] = 300;
    measure.maxWidth = widestPixels;
    map->SizeRows();
    for (int col = 1; col <= 16; ++col)
        QCOMPARE(grid.ColWidth(col), expected);
    QCOMPARE(grid.ColWidth(0), 300); // the heading column is not touched
    // The measurement is taken on the grid font's face and size.
    QCOMPARE(measure.name, grid.fontName);
    QCOMPARE(measure.size, grid.fontSize);
}

void TestCharacterMap::failedMeasurementKeepsLastResult()
{
    measure.maxWidth = 40;
    map->SizeRows();
    QCOMPARE(grid.ColWidth(1), 600);

    measure.maxWidth = 10;
    measure.failMeasure = true;
    map->SizeRows();
    // The 40 pixels of the first run are still in force, not the 10 set since, so the width stays
    // at 40 * 15 = 600.
    QCOMPARE(map->tmMaxCharWidth(), 40);
    QCOMPARE(grid.ColWidth(1), 600);

    // A failed font copy is skipped; the rest still runs.
    measure.failMeasure = false;
    measure.failName = true;
    map->SizeRows();
    // Though the font's name could not be copied, the measurement ran: 10 pixels give a minimum of
    // 150, and the share of 477 is the larger again.
    QCOMPARE(grid.ColWidth(16), 477);
}

void TestCharacterMap::failingColumnSkipsOnlyThatColumn()
{
    // The skipped step is told to a developer who asks, and to no one else.
    QVERIFY(!lcCharmap().isDebugEnabled());
    QLoggingCategory::setFilterRules(QStringLiteral("lettrino.charmap.debug=true"));
    // An expected message that does not arrive fails the test, so this also proves that the
    // skipped column is logged.
    QTest::ignoreMessage(QtDebugMsg, "SizeRows: a column's width skipped: column refused");
    grid.failingColumns = {5};
    map->SizeRows();
    // Filter rules apply to the whole process and have to be put back for the tests that follow.
    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(grid.ColWidth(4), 477);
    QCOMPARE(grid.ColWidth(5), -1);
    QCOMPARE(grid.ColWidth(6), 477);
}

void TestCharacterMap::unreadableWidthTakesMinimum()
{
    grid.failWidthRead = true;
    measure.maxWidth = 7;
    map->SizeRows();
    // Without the grid's width there is no share to compare, which leaves the minimum: 7 * 15 =
    // 105.
    QCOMPARE(grid.ColWidth(1), 105);
}

// No application object is created; with the fakes in place of widgets none is needed.
QTEST_APPLESS_MAIN(TestCharacterMap)
#include "test_charactermap.moc"
