#include "charmap/fontviewwindow.h"
#include "common/failure.h"
#include "common/twips.h"
#include "testsupport.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QHeaderView>
#include <QTest>

#include <limits>

using namespace lettrino;

class TestFontViewWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void clearKeepsShapeAndWidths();
    void headingsAreHeaderCells();
    void columnWidthsInTwips();
    void refusedSizes_data();
    void refusedSizes();
    void fontSettingsReachCells();
    void drawsOnlyTheGridFont();
    void screenReaderReadsCells();
    void tabLeavesTheGrid();
};

void TestFontViewWindow::initTestCase()
{
    QVERIFY(!test::loadTestFonts().isEmpty());
}

void TestFontViewWindow::clearKeepsShapeAndWidths()
{
    FontViewWindow grid;
    grid.setColWidth(3, 600);
    grid.setTextMatrix(2, 3, QStringLiteral("x"));
    grid.setTextMatrix(0, 3, QStringLiteral("2"));
    grid.Clear();
    QCOMPARE(grid.Rows(), 17);
    QCOMPARE(grid.Cols(), 17);
    QVERIFY(grid.TextMatrix(2, 3).isEmpty());
    QVERIFY(grid.TextMatrix(0, 3).isEmpty());
    QCOMPARE(grid.ColWidth(3), 600);
    QCOMPARE(grid.columnWidth(2), twipsToPixelsX(600));
    QVERIFY_THROWS_EXCEPTION(Failure, grid.TextMatrix(17, 0));
    QVERIFY_THROWS_EXCEPTION(Failure, grid.setTextMatrix(0, -1, QString()));
}

void TestFontViewWindow::headingsAreHeaderCells()
{
    FontViewWindow grid;
    grid.setTextMatrix(0, 1, QStringLiteral("0"));
    grid.setTextMatrix(16, 0, QStringLiteral("F"));
    grid.setTextMatrix(1, 1, QStringLiteral("A"));
    QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("0"));
    QCOMPARE(grid.model()->headerData(15, Qt::Vertical).toString(), QStringLiteral("F"));
    QCOMPARE(grid.model()->index(0, 0).data().toString(), QStringLiteral("A"));
    QCOMPARE(grid.model()->rowCount(), 16);
    QCOMPARE(grid.model()->columnCount(), 16);
}

void TestFontViewWindow::columnWidthsInTwips()
{
    FontViewWindow grid;
    grid.setColWidth(0, 300);
    grid.setColWidth(16, 477);
    QCOMPARE(grid.verticalHeader()->width(), twipsToPixelsX(300));
    QCOMPARE(grid.columnWidth(15), twipsToPixelsX(477));
    QVERIFY_THROWS_EXCEPTION(Failure, grid.setColWidth(17, 100));
    QVERIFY_THROWS_EXCEPTION(Failure, grid.setColWidth(1, -5));
}

void TestFontViewWindow::refusedSizes_data()
{
    QTest::addColumn<float>("points");
    QTest::newRow("zero") << 0.0f;
    QTest::newRow("negative") << -5.0f;
    QTest::newRow("too large") << 1000.5f;
    QTest::newRow("infinite") << std::numeric_limits<float>::infinity();
    QTest::newRow("nan") << std::numeric_limits<float>::quiet_NaN();
}

void TestFontViewWindow::refusedSizes()
{
    QFETCH(float, points);
    FontViewWindow grid;
    grid.setFontSize(12.0f);
    QVERIFY_THROWS_EXCEPTION(Failure, grid.setFontSize(points));
    QCOMPARE(grid.FontSize(), 12.0f);
    QCOMPARE(grid.gridFont().pointSizeF(), 12.0);
}

void TestFontViewWindow::fontSettingsReachCells()
{
    FontViewWindow grid;
    grid.setFontObjectName(QStringLiteral("Lettrino Test Sans"));
    grid.setFontSize(10.5f);
    grid.setFontBold(true);
    grid.setFontStrikethru(true);
    QCOMPARE(grid.FontName(), QStringLiteral("Lettrino Test Sans"));
    QCOMPARE(grid.FontSize(), 10.5f);
    // Changing the face keeps size and style.
    grid.setFontObjectName(QStringLiteral("Lettrino Test Wide"));
    const QFont cells = grid.font();
    QCOMPARE(cells.family(), QStringLiteral("Lettrino Test Wide"));
    QCOMPARE(cells.pointSizeF(), 10.5);
    QVERIFY(cells.bold());
    QVERIFY(cells.strikeOut());
    QVERIFY(!cells.italic());
    QVERIFY(!cells.underline());
    // Rows make room for the font.
    QVERIFY(grid.verticalHeader()->defaultSectionSize() >= QFontMetrics(cells).height());
}

void TestFontViewWindow::drawsOnlyTheGridFont()
{
    FontViewWindow grid;
    grid.setFontObjectName(QStringLiteral("Lettrino Test Symbol"));
    QCOMPARE(grid.font().styleStrategy() & QFont::NoFontMerging, QFont::NoFontMerging);
    // The symbol font has no "A": its missing-glyph form is drawn, not another font's A.
    const QFontMetrics metrics(grid.font());
    QVERIFY(!metrics.inFont(QLatin1Char('A')));
    QVERIFY(metrics.inFont(QChar(0x2600)));
}

void TestFontViewWindow::screenReaderReadsCells()
{
    FontViewWindow grid;
    grid.resize(600, 500);
    grid.setTextMatrix(0, 1, QStringLiteral("0"));
    grid.setTextMatrix(1, 1, QStringLiteral("\U0001F600"));
    grid.setTextMatrix(1, 2, QString(QChar(0)));
    grid.setTextMatrix(1, 3, QStringLiteral("a"));

    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&grid);
    QVERIFY(iface);
    QAccessibleTableInterface *table = iface->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 16);
    QCOMPARE(table->columnCount(), 16);
    QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("\U0001F600"));
    QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Description), QStringLiteral("U+1F600"));
    // An invisible character is read as its code point.
    QCOMPARE(table->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("U+0000"));
    QCOMPARE(table->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("a"));
    QCOMPARE(table->columnDescription(0), QStringLiteral("0"));
}

void TestFontViewWindow::tabLeavesTheGrid()
{
    FontViewWindow grid;
    QVERIFY(!grid.tabKeyNavigation());
    QVERIFY(grid.focusPolicy() & Qt::TabFocus);
}

QTEST_MAIN(TestFontViewWindow)
#include "test_fontviewwindow.moc"
