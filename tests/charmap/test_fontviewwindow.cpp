#include "charmap/charactermap.h"
#include "charmap/chargridmodel.h"
#include "charmap/fontviewwindow.h"
#include "charmap/glyphbounds.h"
#include "charmap/qtfontmeasure.h"
#include "common/failure.h"
#include "common/twips.h"
#include "testsupport.h"

#include <QAccessible>
#include <QCursor>
#include <QLabel>
#include <QAccessibleTableInterface>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <limits>

using namespace lettrino;
using test::inkIn;

Q_DECLARE_METATYPE(PageModel::Step)

namespace {

// Records the regions of the paint events a widget receives.
class PaintRecorder : public QObject
{
public:
    explicit PaintRecorder(QWidget *widget) { widget->installEventFilter(this); }
    QList<QRegion> regions;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            regions.append(static_cast<QPaintEvent *>(event)->region());
        return false;
    }
};

// The grid filled for page 0 as the main window fills it, on screen, with columns narrow
// enough for every cell to be in view. The face's glyphs all lie within its line, so the
// rows keep their height from page to page.
struct ShownGrid
{
    FontViewWindow grid;
    QtFontMeasure measure;
    CharacterMap map {grid, measure, [](const QString &) {}, [] { return 15.0f; }};

    ShownGrid()
    {
        grid.setFontFace(QStringLiteral("Lettrino Test Sans"));
        grid.resize(700, 600);
        map.SetUpType();
        for (int col = 1; col <= 16; ++col)
            grid.setColWidth(col, 450);
        grid.show();
    }
};

} // namespace

class TestFontViewWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void clearKeepsShapeAndWidths();
    void headingsAreHeaderCells();
    void cellShowsItsCodePoint_data();
    void cellShowsItsCodePoint();
    void refusedCells_data();
    void refusedCells();
    void columnWidthsInTwips();
    void refusedSizes_data();
    void refusedSizes();
    void newFaceKeepsSizeAndStyle();
    void heldChangesApplyOnceAtRelease();
    void missingGlyphsShowTheFontsOwnForm();
    void marksStayInsideTheirCells();
    void plainLatinKeepsTheLineHeight();
    void screenReaderReadsCells();
    void tabLeavesTheGrid();
    void selectedCellStaysReadable_data();
    void selectedCellStaysReadable();
    void detailsFollowThePointerOverThem();
    void pageStepRepaintsOnlyTheCells();
    void changesReachViewsOnceBeforePainting();
    void pageDrawnAheadLooksTheSame_data();
    void pageDrawnAheadLooksTheSame();
};

namespace {

// The luminance of a colour, 0 (black) to 255 (white).
int luminance(QRgb rgb)
{
    return (qRed(rgb) * 299 + qGreen(rgb) * 587 + qBlue(rgb) * 114) / 1000;
}

// How far the text of a cell stands out from its background: the cell's most common colour
// against the pixel farthest from it in luminance.
int textContrast(const QImage &cell)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            ++counts[cell.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    int contrast = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        contrast = std::max(contrast, std::abs(luminance(it.key()) - luminance(background)));
    return contrast;
}

} // namespace

void TestFontViewWindow::initTestCase()
{
    QVERIFY(!test::loadTestFonts().isEmpty());
    QVERIFY(QFontDatabase::addApplicationFont(QStringLiteral(LETTRINO_TALL_MARK_FONT)) >= 0);
}

void TestFontViewWindow::clearKeepsShapeAndWidths()
{
    FontViewWindow grid;
    grid.setColWidth(3, 600);
    grid.setCodePoint(2, 3, U'x');
    grid.setTextMatrix(0, 3, QStringLiteral("2"));
    grid.Clear();
    QCOMPARE(grid.Rows(), 17);
    QCOMPARE(grid.Cols(), 17);
    QVERIFY(grid.TextMatrix(2, 3).isEmpty());
    QVERIFY(!grid.model()->index(1, 2).data(CharGridModel::CodePointRole).isValid());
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
    grid.setCodePoint(1, 1, U'A');
    QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("0"));
    QCOMPARE(grid.model()->headerData(15, Qt::Vertical).toString(), QStringLiteral("F"));
    QCOMPARE(grid.model()->index(0, 0).data().toString(), QStringLiteral("A"));
    QCOMPARE(grid.model()->rowCount(), 16);
    QCOMPARE(grid.model()->columnCount(), 16);
}

void TestFontViewWindow::cellShowsItsCodePoint_data()
{
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<QList<ushort>>("units");
    QTest::newRow("U+0000 one unit") << 0u << QList<ushort> {0};
    QTest::newRow("last below U+10000") << 0xFFFFu << QList<ushort> {0xFFFF};
    QTest::newRow("first pair") << 0x10000u << QList<ushort> {0xD800, 0xDC00};
    QTest::newRow("last low unit of a block") << 0x103FFu << QList<ushort> {0xD800, 0xDFFF};
    QTest::newRow("last code point") << 0x10FFFFu << QList<ushort> {0xDBFF, 0xDFFF};
}

void TestFontViewWindow::cellShowsItsCodePoint()
{
    QFETCH(uint, codePoint);
    QFETCH(QList<ushort>, units);
    FontViewWindow grid;
    grid.setCodePoint(3, 4, char32_t(codePoint));
    const QString text = grid.TextMatrix(3, 4);
    QCOMPARE(QList<ushort>(text.utf16(), text.utf16() + text.size()), units);
    const QModelIndex cell = grid.model()->index(2, 3);
    QCOMPARE(cell.data().toString(), text);
    QCOMPARE(cell.data(CharGridModel::CodePointRole).toUInt(), codePoint);
    QCOMPARE(grid.codePointAt(cell), std::optional<char32_t>(codePoint));
}

void TestFontViewWindow::refusedCells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("asText"); // the text "A" rather than the code point
    QTest::addColumn<uint>("codePoint");
    QTest::newRow("code point in a column heading") << 0 << 3 << false << 0x41u;
    QTest::newRow("code point in a row heading") << 3 << 0 << false << 0x41u;
    QTest::newRow("text in a character cell") << 3 << 3 << true << 0u;
    QTest::newRow("high surrogate") << 3 << 3 << false << 0xD800u;
    QTest::newRow("low surrogate") << 3 << 3 << false << 0xDFFFu;
    QTest::newRow("beyond the code space") << 3 << 3 << false << 0x110000u;
    QTest::newRow("beyond the last row") << 17 << 3 << false << 0x41u;
}

void TestFontViewWindow::refusedCells()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(bool, asText);
    QFETCH(uint, codePoint);
    FontViewWindow grid;
    if (asText)
        QVERIFY_THROWS_EXCEPTION(Failure, grid.setTextMatrix(row, col, QStringLiteral("A")));
    else
        QVERIFY_THROWS_EXCEPTION(Failure, grid.setCodePoint(row, col, char32_t(codePoint)));
    if (row < grid.Rows())
        QVERIFY(grid.TextMatrix(row, col).isEmpty());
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

void TestFontViewWindow::newFaceKeepsSizeAndStyle()
{
    FontViewWindow grid;
    grid.setFontFace(QStringLiteral("Lettrino Test Sans"));
    grid.setFontSize(10.5f);
    grid.setFontBold(true);
    grid.setFontStrikeOut(true);
    grid.setFontFace(QStringLiteral("Lettrino Test Wide"));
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

void TestFontViewWindow::heldChangesApplyOnceAtRelease()
{
    FontViewWindow grid;
    QSignalSpy applied(&grid, &FontViewWindow::fontApplied);
    const QFont before = grid.font();
    const QString beforeCoverage = grid.coverage().page(0).tooltip();
    grid.holdFontChanges();
    grid.holdFontChanges();
    grid.setFontFace(QStringLiteral("Lettrino Test Symbol"));
    grid.setFontSize(20.0f);
    grid.setFontBold(true);
    // The setters take their values; the cells keep the font they are drawn in.
    QCOMPARE(grid.FontName(), QStringLiteral("Lettrino Test Symbol"));
    QCOMPARE(grid.FontSize(), 20.0f);
    QVERIFY(grid.gridFont().bold());
    QCOMPARE(grid.font(), before);
    QCOMPARE(grid.coverage().page(0).tooltip(), beforeCoverage);

    grid.releaseFontChanges();
    QCOMPARE(applied.count(), 0); // the outer hold is still on
    grid.releaseFontChanges();
    QCOMPARE(applied.count(), 1);
    QCOMPARE(grid.font().family(), QStringLiteral("Lettrino Test Symbol"));
    QCOMPARE(grid.font().pointSizeF(), 20.0);
    QVERIFY(grid.font().bold());
    QCOMPARE(grid.coverage().page(0).tooltip(), CellCoverage(grid.gridFont()).page(0).tooltip());
    QVERIFY(grid.coverage().page(0).tooltip() != beforeCoverage);

    // Released once too often, or with nothing held: nothing more is applied.
    grid.releaseFontChanges();
    QCOMPARE(applied.count(), 1);
    grid.holdFontChanges();
    grid.releaseFontChanges();
    QCOMPARE(applied.count(), 1);
}

void TestFontViewWindow::missingGlyphsShowTheFontsOwnForm()
{
    // The symbol font has no ASCII: "A" and "W" both show its missing-glyph box. Any other
    // font merged in would draw them at their different widths.
    FontViewWindow grid;
    grid.resize(700, 600);
    grid.setFontFace(QStringLiteral("Lettrino Test Symbol"));
    grid.setFontSize(20.0f);
    for (int col = 1; col <= 16; ++col)
        grid.setColWidth(col, 600);
    grid.setCodePoint(2, 2, U'A');
    grid.setCodePoint(2, 3, U'W');
    grid.setCodePoint(2, 4, 0x2600);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCoreApplication::processEvents();

    const QImage shot = grid.viewport()->grab().toImage();
    const auto cell = [&](int col) {
        return shot.copy(grid.visualRect(grid.model()->index(1, col - 1)));
    };
    const QImage blank = grid.viewport()->grab(grid.visualRect(grid.model()->index(3, 1)))
                             .toImage();
    QVERIFY(cell(2) != blank);
    QCOMPARE(cell(2), cell(3));
    // The font's own glyph is drawn where it has one.
    QVERIFY(cell(4) != cell(2));
}

namespace {

// The ink of one character's outline filled alone, with room all round: what the font
// designed, whatever the system's text drawing would cut off.
int inkOfOutline(const QFont &font, char32_t codePoint)
{
    const QRawFont raw = QRawFont::fromFont(font);
    const QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromUcs4(&codePoint, 1));
    if (glyphs.size() != 1)
        return 0;
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(raw.pathForGlyph(glyphs.first()).translated(200, 200), Qt::black);
    painter.end();
    return inkIn(image, image.rect());
}

} // namespace

void TestFontViewWindow::marksStayInsideTheirCells()
{
    // Page U+0300 at 36 points: U+0301 in the top row rises far above the font's line,
    // U+0316 in the second row hangs far below it, and U+0341, which the font lacks, is
    // drawn as the U+0301 it stands for (not on Windows, see below). Nothing else on the
    // page has ink.
    ShownGrid shown;
    FontViewWindow &grid = shown.grid;
    grid.resize(1200, 700);
    grid.setFontFace(QStringLiteral("Lettrino Tall Mark"));
    grid.setFontSize(36.0f);
    for (int col = 1; col <= 16; ++col)
        grid.setColWidth(col, 900);
    shown.map.PageBase = 0x300;
    shown.map.SetUpType();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QTRY_COMPARE(grid.model()->index(0, 1).data().toString(), QString(QChar(0x301)));
    // No focus frame, which an active window's style draws on the current cell.
    grid.setCurrentIndex({});
    QCoreApplication::processEvents();

    const QImage shot = grid.viewport()->grab().toImage();
    const QRect above = grid.visualRect(grid.model()->index(0, 1));
    const QRect below = grid.visualRect(grid.model()->index(1, 6));
    const QRect toneMark = grid.visualRect(grid.model()->index(4, 1));
    QVERIFY(shot.rect().contains(above) && shot.rect().contains(toneMark));
    const int inAbove = inkIn(shot, above);
    const int inBelow = inkIn(shot, below);
    QCOMPARE(inkIn(shot, shot.rect()), inAbove + inBelow + inkIn(shot, toneMark));
    // Nothing is cut at the edge of the view either: each cell shows all of its mark.
    QVERIFY(inAbove >= inkOfOutline(grid.gridFont(), 0x301) * 9 / 10);
    QVERIFY(inBelow >= inkOfOutline(grid.gridFont(), 0x316) * 9 / 10);
    QVERIFY(inAbove > 100 && inBelow > 100);
    // Their ink stays within a few em, which Qt draws itself.
    for (const QRect &cell : {above, below, toneMark}) {
        const QModelIndex index = grid.indexAt(cell.center());
        QVERIFY(!index.data(CharGridModel::ClippedGlyphRole).toBool());
#ifdef Q_OS_WIN
        // GDI would draw nothing of marks beyond the font's Windows ascent and descent:
        // they are drawn from their outlines, and the tooltip says why. U+0341 is not
        // among them: the font lacks it, and the U+0301 that shaping puts in its place
        // is not measured, so GDI leaves that cell empty.
        const bool outlined = cell != toneMark;
        QCOMPARE(index.data(CharGridModel::OutlineGlyphRole).toBool(), outlined);
        QCOMPARE(index.data(Qt::ToolTipRole).toString().contains(GlyphBounds::systemCutReason()),
                 outlined);
#else
        QVERIFY(!index.data(CharGridModel::OutlineGlyphRole).toBool());
#endif
    }
}

void TestFontViewWindow::plainLatinKeepsTheLineHeight()
{
    ShownGrid shown;
    FontViewWindow &grid = shown.grid;
    grid.setFontFace(QStringLiteral("Lettrino Test Sans"));
    grid.setFontSize(36.0f);
    QTRY_COMPARE(grid.model()->index(15, 15).data().toString(), QString(QChar(0xFF)));
    QCoreApplication::processEvents();
    const int lineRow = QFontMetrics(grid.gridFont()).height() + 6;
    QCOMPARE(grid.rowHeight(0), lineRow);
    QCOMPARE(grid.rowHeight(15), lineRow);
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < 16; ++col)
            QVERIFY(!grid.model()->index(row, col).data(CharGridModel::ClippedGlyphRole).toBool());
}

void TestFontViewWindow::screenReaderReadsCells()
{
    FontViewWindow grid;
    grid.resize(600, 500);
    grid.setTextMatrix(0, 1, QStringLiteral("0"));
    grid.setCodePoint(1, 1, 0x1F600);
    grid.setCodePoint(1, 2, 0);
    grid.setCodePoint(1, 3, U'a');
    grid.setCodePoint(1, 4, 0x1F6DC); // WIRELESS, new in Unicode 15

    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&grid);
    QVERIFY(iface);
    QAccessibleTableInterface *table = iface->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 16);
    QCOMPARE(table->columnCount(), 16);
    QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("\U0001F600"));
    QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Description),
             QStringLiteral("U+1F600 GRINNING FACE"));
    // An invisible character is read as its code point.
    QCOMPARE(table->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("U+0000"));
    QCOMPARE(table->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("a"));
    // Visible by the program's own tables, which are newer than Qt's.
    QCOMPARE(table->cellAt(0, 3)->text(QAccessible::Name), QStringLiteral("\U0001F6DC"));
    QCOMPARE(table->columnDescription(0), QStringLiteral("0"));
}

void TestFontViewWindow::tabLeavesTheGrid()
{
    QWidget window;
    auto *grid = new FontViewWindow(&window);
    auto *next = new QLineEdit(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Tab);
    QTRY_VERIFY(next->hasFocus());
}

void TestFontViewWindow::selectedCellStaysReadable_data()
{
    QTest::addColumn<bool>("gridFocused");

    QTest::newRow("grid focused") << true;
    // The window's style draws the selection of a grid without the focus in the inactive
    // colours, on Windows a light grey.
    QTest::newRow("focus elsewhere") << false;
}

void TestFontViewWindow::selectedCellStaysReadable()
{
    QFETCH(bool, gridFocused);

    QWidget window;
    ShownGrid shown;
    FontViewWindow &grid = shown.grid;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(&grid);
    QLineEdit other;
    layout->addWidget(&other);
    grid.setFontSize(20.0f);
    window.resize(900, 700);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // "T" (U+0054) selected.
    const QModelIndex cell = grid.model()->index(5, 4);
    QCOMPARE(cell.data().toString(), QStringLiteral("T"));
    grid.setCurrentIndex(cell);
    QVERIFY(grid.selectionModel()->isSelected(cell));
    (gridFocused ? static_cast<QWidget &>(grid) : other).setFocus();
    QTRY_VERIFY((gridFocused ? static_cast<QWidget *>(&grid) : &other)->hasFocus());
    QCoreApplication::processEvents();

    const QImage shot = grid.viewport()->grab().toImage();
    // Inside the focus frame, where the character is drawn on the selection's colour.
    const QImage selected = shot.copy(grid.visualRect(cell).adjusted(3, 3, -3, -3));
    QVERIFY2(textContrast(selected) >= 100, qPrintable(QString::number(textContrast(selected))));
}

void TestFontViewWindow::detailsFollowThePointerOverThem()
{
    // The pointer moved by the system, which the offscreen platform hands to the topmost
    // window under it whatever that window takes; on Windows the details are no such
    // window, and the grid keeps the pointer.
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        QSKIP("needs the system's own pointer (the windows platform)");
    ShownGrid shown;
    FontViewWindow &grid = shown.grid;
    grid.setFontSize(20.0f);
    grid.resize(900, 700);
    grid.show();
    grid.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&grid));
    auto *popup = grid.findChild<QWidget *>(QStringLiteral("characterDetailsPopup"));
    QVERIFY(popup);

    // A click on "T" gives the grid the focus and shows its details beside it.
    const QModelIndex clicked = grid.model()->index(5, 4);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(clicked).center());
    QTRY_VERIFY(popup->isVisible());
    QVERIFY(grid.hasFocus());

    // The pointer goes onto a cell that the details cover: they move to that cell.
    QModelIndex covered;
    for (int row = 0; row < grid.model()->rowCount() && !covered.isValid(); ++row) {
        for (int col = 0; col < grid.model()->columnCount(); ++col) {
            const QModelIndex index = grid.model()->index(row, col);
            const QPoint center = grid.viewport()->mapToGlobal(grid.visualRect(index).center());
            if (index != clicked && !index.data().toString().isEmpty()
                && popup->frameGeometry().contains(center)) {
                covered = index;
                break;
            }
        }
    }
    QVERIFY2(covered.isValid(), "no cell under the details");
    const QString wanted = QStringLiteral("U+%1")
        .arg(covered.data().toString().at(0).unicode(), 4, 16, QLatin1Char('0')).toUpper();
    // The pointer first where the click was, as it is after a real click.
    QCursor::setPos(grid.viewport()->mapToGlobal(grid.visualRect(clicked).center()));
    QTest::qWait(300);
    QCursor::setPos(grid.viewport()->mapToGlobal(grid.visualRect(covered).center()));
    const auto shows = [&] {
        for (const QLabel *label : popup->findChildren<QLabel *>())
            if (label->text().contains(wanted))
                return true;
        return false;
    };
    QTRY_VERIFY2(popup->isVisible() && shows(),
                 qPrintable(QStringLiteral("%1, shown: %2").arg(wanted).arg(popup->isVisible())));
}

void TestFontViewWindow::pageStepRepaintsOnlyTheCells()
{
    ShownGrid shown;
    FontViewWindow &grid = shown.grid;
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    PaintRecorder cells(grid.viewport());
    PaintRecorder columnHeadings(grid.horizontalHeader()->viewport());
    PaintRecorder rowHeadings(grid.verticalHeader()->viewport());

    shown.map.navigate(PageModel::Step::PageDown);
    QTRY_COMPARE(cells.regions.size(), 1);
    QTest::qWait(20);
    QCOMPARE(cells.regions.size(), 1);
    const QRect changed = grid.visualRect(grid.model()->index(0, 0))
                              .united(grid.visualRect(grid.model()->index(15, 15)));
    QCOMPARE(cells.regions.first(), QRegion(changed));
    // The headings read the same on every page.
    QVERIFY(columnHeadings.regions.isEmpty());
    QVERIFY(rowHeadings.regions.isEmpty());
}

void TestFontViewWindow::changesReachViewsOnceBeforePainting()
{
    ShownGrid shown;
    FontViewWindow &grid = shown.grid;
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QAbstractItemModel *model = grid.model();
    QSignalSpy cellChanges(model, &QAbstractItemModel::dataChanged);
    QSignalSpy headingChanges(model, &QAbstractItemModel::headerDataChanged);
    PaintRecorder cells(grid.viewport());

    shown.map.navigate(PageModel::Step::PageDown);
    // The texts are there at once, for a screen reader too; the views hear of them when
    // control returns.
    QCOMPARE(model->index(0, 0).data().toString(), QString(QChar(0x100)));
    QCOMPARE(QAccessible::queryAccessibleInterface(&grid)->tableInterface()->cellAt(15, 15)->text(
                 QAccessible::Name),
             QString(QChar(0x1FF)));
    QCOMPARE(cellChanges.size(), 0);

    QTRY_COMPARE(cells.regions.size(), 1);
    QCOMPARE(cellChanges.size(), 1);
    QCOMPARE(cellChanges.first().at(0).toModelIndex(), model->index(0, 0));
    QCOMPARE(cellChanges.first().at(1).toModelIndex(), model->index(15, 15));
    QCOMPARE(headingChanges.size(), 0);

    // A heading that changes is told of alone; writing a text again tells nothing.
    grid.setTextMatrix(0, 3, QStringLiteral("X"));
    grid.setTextMatrix(0, 3, QStringLiteral("X"));
    QTRY_COMPARE(headingChanges.size(), 1);
    QCOMPARE(headingChanges.first().at(0).value<Qt::Orientation>(), Qt::Horizontal);
    QCOMPARE(headingChanges.first().at(1).toInt(), 2);
    QCOMPARE(headingChanges.first().at(2).toInt(), 2);
    QCOMPARE(cellChanges.size(), 1);
}

void TestFontViewWindow::pageDrawnAheadLooksTheSame_data()
{
    QTest::addColumn<std::int32_t>("from");
    QTest::addColumn<PageModel::Step>("step");
    QTest::addColumn<QList<char32_t>>("drawnAhead");
    // From the last page the step onward goes round to page 0; the page before it is
    // drawn ahead after it.
    QTest::newRow("onward") << 0x10FF00 << PageModel::Step::PageDown
                            << QList<char32_t> {0, 0x10FE00};
    QTest::newRow("back") << 0x100 << PageModel::Step::PageUp << QList<char32_t> {0x200, 0};
}

void TestFontViewWindow::pageDrawnAheadLooksTheSame()
{
    // Page 0 holds the face's letters. Drawn ahead while the grid waits and then stepped
    // to either way, it shows what a grid that never drew ahead shows for it.
    QFETCH(std::int32_t, from);
    QFETCH(PageModel::Step, step);
    QFETCH(QList<char32_t>, drawnAhead);
    ShownGrid ahead;
    ahead.map.PageBase = from;
    ahead.map.SetUpType();
    QVERIFY(QTest::qWaitForWindowExposed(&ahead.grid));
    QTRY_COMPARE(ahead.grid.prefetchedPages(), drawnAhead);
    QVERIFY(!ahead.grid.prefetchPending());
    ahead.map.navigate(step);
    QTRY_COMPARE(ahead.grid.model()->index(4, 1).data().toString(), QStringLiteral("A"));

    ShownGrid plain;
    plain.grid.setPrefetchEnabled(false);
    plain.grid.move(ahead.grid.pos());
    QVERIFY(QTest::qWaitForWindowExposed(&plain.grid));
    for (FontViewWindow *grid : {&ahead.grid, &plain.grid})
        grid->setCurrentIndex({});
    QCoreApplication::processEvents();
    const QImage shot = ahead.grid.viewport()->grab().toImage();
    QCOMPARE(shot, plain.grid.viewport()->grab().toImage());
    QVERIFY(inkIn(shot, ahead.grid.visualRect(ahead.grid.model()->index(4, 1))) > 0);
    QVERIFY(plain.grid.prefetchedPages().isEmpty());
}

QTEST_MAIN(TestFontViewWindow)
#include "test_fontviewwindow.moc"
