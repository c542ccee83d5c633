/*
 * Drives the character grid as a user would and checks what it paints, copies, announces to
 * assistive tools and shows in its details popup. Each test works on a ShownGrid of its own, so
 * pages, selections and palettes do not carry over; the loaded fonts and the clipboard are shared
 * by the whole run. A test picks a page by its first code point, reaches cells by row and column
 * counted from 1, sends events to the grid or its viewport, and then reads the model, the popup,
 * the clipboard or grabbed pixels. Code points and cells convert by offset in a page of 256: row
 * is offset / 16 + 1 and column is offset % 16 + 1.
 */
#include "charmap/charactermap.h"
#include "charmap/characters/cellcoverage.h"
#include "charmap/characters/characterdetailspopup.h"
#include "charmap/chargridmodel.h"
#include "charmap/fontviewwindow.h"
#include "charmap/qtfontmeasure.h"
#include "coveragefonts.h"
#include "testsupport.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace lettrino;
using test::inkIn;

namespace {

// The grid of the main window on its own, shown and focused, with the page rebuilt by
// the character map as the window does it.
struct ShownGrid
{
    // The order of these members matters. The map is built from the grid and the measure, so they
    // come before it, and on destruction the map goes first and the window, which owns the grid as
    // its child, goes last.
    QWidget window;
    FontViewWindow *grid = new FontViewWindow(&window);
    QtFontMeasure measure;
    CharacterMap map {*grid, measure, [](const QString &) {}, [] { return 15.0f; }};

    // The window has no layout, so the grid is sized by hand. The 16 columns get one width, which
    // tests that compare whole cell images pixel by pixel depend on.
    explicit ShownGrid(const QString &face, std::int32_t page = 0)
    {
        grid->setFontFace(face);
        grid->setFontSize(14.0f);
        grid->resize(900, 700);
        for (int col = 1; col <= 16; ++col)
            grid->setColWidth(col, 600);
        // PageBase is the code point of the first cell: with 0x300, cell(8, 9) shows 0x300 + 7 *
        // 16 + 8 = U+0378. It is set before SetUpType(), so the page is built once, for the right
        // base.
        map.PageBase = page;
        map.SetUpType();
        window.resize(920, 720);
        window.show();
    }

    // Tests that depend on keyboard focus or on the details popup call this first and stop when it
    // returns false. Tests that just read pixels wait for exposure instead, which does not need
    // the window to be active.
    bool ready()
    {
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        // A widget gets keyboard focus only in an active window, hence the wait above. The pending
        // events are handled before the result is read.
        grid->setFocus();
        QCoreApplication::processEvents();
        return grid->hasFocus();
    }

    // Rows and columns count from 1 here and from 0 in the model, so cell(5, 2) is index(4, 1),
    // the cell of offset 0x41.
    QModelIndex cell(int row, int col) const { return grid->model()->index(row - 1, col - 1); }
    QPoint centreOf(int row, int col) const { return grid->visualRect(cell(row, col)).center(); }
    CharacterDetailsPopup *popup() const
    {
        // Found by object name, so the popup has to keep the name "characterDetailsPopup". The
        // result is null if the grid has no such child, which is why the first use is checked with
        // QVERIFY.
        return grid->findChild<CharacterDetailsPopup *>(QStringLiteral("characterDetailsPopup"));
    }
    void hover(int row, int col) const
    {
        const QPoint at = centreOf(row, col);
        // The tooltip event is sent straight to the viewport, so the test neither waits for Qt's
        // hover delay nor depends on where the real pointer is. sendEvent() is synchronous: the
        // grid has handled the event when hover() returns.
        QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &help);
    }
};

} // namespace

class TestGridCharacters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // Qt Test pairs a function with its table by name: the slot ending in _data runs first, and
    // the test then runs once for each row. Renaming one of the two means renaming the other.
    void descriptionsAfterNavigation_data();
    void descriptionsAfterNavigation();
    void cellsWithoutGlyphAreShaded();
    void unassignedCellsAreHatched();
    void hatchDrawsThePatternsPixels_data();
    void hatchDrawsThePatternsPixels();
    void marksStandOnADottedCircle();

    void copying_data();
    void copying();
    void contextMenuActsOnItsCell();
    void contextMenuOffersOtherForms();

    void keys_data();
    void keys();

    void detailsFollowHoverAndSelection();
    void detailsHide_data();
    void detailsHide();
};

void TestGridCharacters::initTestCase()
{
    // The tests ask for these fonts by family name, so they must be registered before the first
    // ShownGrid is built. When initTestCase() fails, Qt Test skips the test functions.
    QVERIFY(!test::loadTestFonts().isEmpty());
    QVERIFY(test::loadCoverageFonts());
}

void TestGridCharacters::descriptionsAfterNavigation_data()
{
    QTest::addColumn<int>("codePoint");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    QTest::newRow("ideograph") << 0x4E00 << "一"
                               << "U+4E00 CJK UNIFIED IDEOGRAPH-4E00";
    QTest::newRow("Latin letter") << 0x41 << "A"
                                  << "U+0041 LATIN CAPITAL LETTER A";
    // A space has no visible form to announce, so its accessible name is expected to be the
    // number, as for the private use character below. The description keeps the "U+" form in all
    // rows.
    QTest::newRow("space read by number") << 0x20 << "U+0020"
                                          << "U+0020 SPACE";
    QTest::newRow("Hangul syllable") << 0xAC01 << "각"
                                     << "U+AC01 HANGUL SYLLABLE GAG";
    QTest::newRow("private use read by number") << 0xE000 << "U+E000"
                                                << "U+E000 私用区字符";
    QTest::newRow("supplementary") << 0x1F600 << "\U0001F600"
                                   << "U+1F600 GRINNING FACE";
}

void TestGridCharacters::descriptionsAfterNavigation()
{
    QFETCH(int, codePoint);
    ShownGrid shown(test::kCoverageFamily, 0x300);
    // Through a step and a jump, as the user gets there.
    shown.map.navigate(PageModel::Step::PageDown);
    shown.map.showPageOf(codePoint);

    QAccessibleTableInterface *table
        = QAccessible::queryAccessibleInterface(shown.grid)->tableInterface();
    QVERIFY(table);
    // The position follows from the low byte alone. For U+0041 the offset is 65, which gives row 4
    // and column 1 for cellAt(), counting from 0, and cell(5, 2) further down, counting from 1.
    const int offset = codePoint % 256;
    QAccessibleInterface *cell = table->cellAt(offset / 16, offset % 16);
    QTEST(cell->text(QAccessible::Name), "name");
    QTEST(cell->text(QAccessible::Description), "description");
    const QModelIndex index = shown.cell(1 + offset / 16, 1 + offset % 16);
    // Sighted users and screen readers must get the same text, so the tooltip is compared with the
    // accessible description and not with a second copy of the expected string.
    QCOMPARE(index.data(Qt::ToolTipRole), index.data(Qt::AccessibleDescriptionRole));
    QCOMPARE(shown.grid->codePointAt(index), std::optional<char32_t>(codePoint));
}

void TestGridCharacters::unassignedCellsAreHatched()
{
    // U+0378 and U+0379 are unassigned, U+037A is a letter; Test Sans has none of them.
    ShownGrid shown(QStringLiteral("Lettrino Test Sans"), 0x300);
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    // A selected or current cell may be painted in highlight colours, which would spoil the colour
    // comparisons. Both are cleared, and the events handled, before the grab.
    shown.grid->clearSelection();
    shown.grid->setCurrentIndex(QModelIndex());
    QCoreApplication::processEvents();
    QVERIFY(shown.cell(8, 9).data(CharGridModel::UnassignedRole).toBool()); // U+0378
    QVERIFY(!shown.cell(8, 11).data(CharGridModel::UnassignedRole).toBool()); // U+037A
    const QImage shot = shown.grid->viewport()->grab().toImage();
    const QColor base = shown.grid->palette().color(QPalette::Base);
    const QColor shaded = CellCoverage::shadedBackground(shown.grid->palette());
    const auto colours = [&](int row, int col) {
        QSet<QRgb> seen;
        // The two pixels left out on each side keep cell borders out of the sample. QRect's
        // bottom() and right() are the last pixels inside, so the loops include them.
        const QRect cell = shown.grid->visualRect(shown.cell(row, col)).adjusted(2, 2, -2, -2);
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                seen.insert(shot.pixel(x, y));
        return seen;
    };
    // The hatch: the shade in lines on the base, and no missing-glyph form.
    const QSet<QRgb> hatched = colours(8, 9);
    // An exact match of the two sets: one blended pixel from smoothing, or one pixel of a glyph,
    // would add a third colour and fail.
    QCOMPARE(hatched, QSet<QRgb>({base.rgb(), shaded.rgb()}));
    // A letter the font lacks: the shade with the missing-glyph form on it.
    const QSet<QRgb> missing = colours(8, 11);
    QVERIFY(missing.contains(shaded.rgb()));
    // The shade covers the whole inside of this cell. One pixel of base colour would mean that it
    // had been hatched like an unassigned cell.
    QVERIFY(!missing.contains(base.rgb()));
}

void TestGridCharacters::hatchDrawsThePatternsPixels_data()
{
    // The offsets are not multiples of 8, so the pattern is cut at different phases. The
    // fractional ratios add cell edges that fall between device pixels.
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QPoint>("offset");
    QTest::newRow("ratio 1") << 1.0 << QPoint(0, 0);
    QTest::newRow("ratio 1, offset") << 1.0 << QPoint(5, 3);
    QTest::newRow("ratio 2") << 2.0 << QPoint(0, 0);
    QTest::newRow("ratio 2, offset") << 2.0 << QPoint(3, 7);
    QTest::newRow("ratio 3, offset") << 3.0 << QPoint(1, 2);
    QTest::newRow("ratio 1.25, offset") << 1.25 << QPoint(3, 5);
    QTest::newRow("ratio 1.5, offset") << 1.5 << QPoint(3, 1);
}

void TestGridCharacters::hatchDrawsThePatternsPixels()
{
    // An unassigned cell painted by the grid's delegate, at cells that start anywhere in
    // the pattern's 8 pixels, on what may lie under a cell (a neighbour's glyph reaching
    // into it), in a light and a dark palette: the pixels of Qt's own BDiagPattern fill.
    QFETCH(qreal, ratio);
    QFETCH(QPoint, offset);
    ShownGrid shown(QStringLiteral("Lettrino Test Sans"), 0x300);
    const QModelIndex unassigned = shown.cell(8, 9); // U+0378
    QVERIFY(unassigned.data(CharGridModel::UnassignedRole).toBool());
    // In device pixels, since the ratio is set only after the loop. Measured before scaling, 240
    // by 200 holds all the cells below at any offset in the table: the tallest one ends at 5 + 170
    // + 7 = 182, and the rightmost at 160 + 61 + 5 = 226.
    QImage under(QSize(240, 200) * ratio, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < under.height(); ++y)
        for (int x = 0; x < under.width(); ++x)
            under.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x + y) % 3 == 0 ? 40 : 220));
    under.setDevicePixelRatio(ratio);
    // Both copies are taken after the ratio is set, so they inherit it along with the same
    // background. Any later difference between them comes from the painting alone.
    QImage delegate = under;
    QImage pattern = under;

    QPalette dark = shown.grid->palette();
    dark.setColor(QPalette::Base, Qt::black);
    dark.setColor(QPalette::Text, Qt::white);
    // Taken in turn by the cells: the five rectangles get the grid's palette, dark, the grid's,
    // the grid's again, and dark.
    const QList<QPalette> palettes {shown.grid->palette(), dark, shown.grid->palette()};
    QPainter byDelegate(&delegate);
    QPainter byPattern(&pattern);
    for (QPainter *painter : {&byDelegate, &byPattern})
        painter->translate(offset);
    int cells = 0;
    for (const QRect &rect : {QRect(0, 0, 37, 23), QRect(41, 30, 37, 23), QRect(83, 61, 50, 31),
                              QRect(3, 100, 150, 9), QRect(160, 5, 61, 170)}) {
        QStyleOptionViewItem option;
        option.initFrom(shown.grid->viewport());
        // Replaces the state that initFrom() took from the live viewport, so that focus or hover
        // there cannot change how the cell is painted.
        option.state = QStyle::State_Enabled;
        option.rect = rect;
        option.font = shown.grid->gridFont();
        option.palette = palettes[cells++ % palettes.size()];
        shown.grid->itemDelegate()->paint(&byDelegate, option, unassigned);
        byPattern.fillRect(
            rect, QBrush(CellCoverage::shadedBackground(option.palette), Qt::BDiagPattern));
    }
    byDelegate.end();
    byPattern.end();
    QCOMPARE(delegate, pattern);
    // Hatched, with what lay under it between the lines.
    QVERIFY(delegate != under);
    // The third rectangle in device pixels. At ratio 2 with offset (3, 7) it starts at (86, 68) *
    // 2 = (172, 136) and measures 100 by 62. It was painted with the grid's own palette, so that
    // palette's shade is looked for below.
    const QRect inside(QPointF((offset + QPoint(83, 61)) * ratio).toPoint(), QSize(50, 31) * ratio);
    QSet<QRgb> seen;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            seen.insert(delegate.pixel(x, y));
    QVERIFY(seen.contains(CellCoverage::shadedBackground(shown.grid->palette()).rgb()));
    // Lines on a filled background would leave just a few colours. More than ten means that the
    // varied background still shows between the lines.
    QVERIFY(seen.size() > 10);
}

void TestGridCharacters::cellsWithoutGlyphAreShaded()
{
    // Test Sans has the ASCII letters and nothing beyond U+007E.
    ShownGrid shown(QStringLiteral("Lettrino Test Sans"));
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    shown.grid->clearSelection();
    shown.grid->setCurrentIndex(QModelIndex());
    QCoreApplication::processEvents();
    const QImage shot = shown.grid->viewport()->grab().toImage();
    // Samples the background near the cell's top left corner, two pixels in, clear of the border
    // and of the glyph in the middle.
    const auto corner = [&](int row, int col) {
        return QColor(
            shot.pixel(shown.grid->visualRect(shown.cell(row, col)).topLeft() + QPoint(2, 2)));
    };
    const QPalette palette = shown.grid->palette();
    const QColor shaded = CellCoverage::shadedBackground(palette);
    // If the shade equalled the base colour, the comparisons below could not tell a shaded cell
    // from a plain one.
    QVERIFY(shaded != palette.color(QPalette::Base));

    QCOMPARE(corner(5, 2), palette.color(QPalette::Base)); // U+0041
    QCOMPARE(corner(8, 15), palette.color(QPalette::Base)); // U+007E
    QCOMPARE(corner(8, 16), shaded); // U+007F
    QCOMPARE(corner(9, 1), shaded); // U+0080
    QCOMPARE(corner(16, 16), shaded); // U+00FF

    // The font's own missing-glyph form stands on the shade.
    QImage missing = shot.copy(shown.grid->visualRect(shown.cell(9, 1)));
    // Makes sure the reference image really has a form on it. Otherwise the comparisons below
    // would also pass with four empty shaded cells.
    QVERIFY(inkIn(missing) > 20);

    // The tab and the no-break space, which Qt would draw with the space, and the line
    // feed, which it would not draw at all, are cells like that one: the font lacks them.
    for (const auto &[row, col] : {std::pair(1, 10), std::pair(11, 1), std::pair(1, 11)}) {
        QCOMPARE(corner(row, col), shaded);
        QCOMPARE(shot.copy(shown.grid->visualRect(shown.cell(row, col))), missing);
    }
}

void TestGridCharacters::marksStandOnADottedCircle()
{
    // Both coverage fonts have U+0301, a thin bar; only one has U+25CC, a filled box.
    const auto paintedMark = [](const QString &family) {
        ShownGrid shown(family, 0x300);
        if (!QTest::qWaitForWindowExposed(&shown.window))
            return -1;
        shown.grid->clearSelection();
        shown.grid->setCurrentIndex(QModelIndex());
        QCoreApplication::processEvents();
        const QModelIndex mark = shown.cell(1, 2);
        if (mark.data().toString() != QString(QChar(0x301)))
            return -2;
        return inkIn(shown.grid->viewport()->grab(shown.grid->visualRect(mark)).toImage());
    };
    const int onCircle = paintedMark(test::kCoverageFamily);
    const int alone = paintedMark(test::kNoCircleFamily);
    QVERIFY2(alone > 0, qPrintable(QString::number(alone)));
    // The filled box adds far more ink than the bar has by itself: if the bar alone gave 50, the
    // cell with the circle would need more than 200. A negative result from the first call fails
    // here too, since alone is above zero by now.
    QVERIFY2(onCircle > 4 * alone, qPrintable(QStringLiteral("%1 %2").arg(onCircle).arg(alone)));
}

void TestGridCharacters::copying_data()
{
    QTest::addColumn<int>("codePoint");
    // Either the literal "Ctrl+C", which sends the key, or the object name of the action to
    // trigger.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("copied");

    QTest::newRow("character") << 0x4E00 << "copyCharacterAction"
                               << "一";
    QTest::newRow("code point") << 0x4E00 << "copyCodePointAction"
                                << "U+4E00";
    QTest::newRow("Ctrl+C") << 0x4E00 << "Ctrl+C"
                            << "一";
    QTest::newRow("supplementary character") << 0x1F600 << "copyCharacterAction"
                                             << "\U0001F600";
    QTest::newRow("supplementary code point") << 0x1F600 << "copyCodePointAction"
                                              << "U+1F600";
    QTest::newRow("Ctrl+C on a supplementary") << 0x1F600 << "Ctrl+C"
                                               << "\U0001F600";
    QTest::newRow("code point below 1000") << 0x41 << "copyCodePointAction"
                                           << "U+0041";
    // The mark is drawn on a dotted circle in this font; what is copied is the mark alone.
    QTest::newRow("mark alone") << 0x301 << "copyCharacterAction"
                                << "\u0301";
    QTest::newRow("Ctrl+C on a mark") << 0x301 << "Ctrl+C"
                                      << "\u0301";
}

void TestGridCharacters::copying()
{
    QFETCH(int, codePoint);
    QFETCH(QString, how);
    ShownGrid shown(test::kCoverageFamily);
    QVERIFY(shown.ready());
    // The grid opens on the page of U+0000, so the page of the code point is brought up before the
    // cell is selected.
    shown.map.showPageOf(codePoint);
    QVERIFY(shown.grid->selectCodePoint(char32_t(codePoint)));
    // Known text on the clipboard, so that a copy that does nothing fails and cannot pass on what
    // an earlier row left there.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    if (how == QLatin1String("Ctrl+C")) {
        QTest::keyClick(shown.grid, Qt::Key_C, Qt::ControlModifier);
    } else {
        auto *action = shown.grid->findChild<QAction *>(how);
        QVERIFY(action);
        action->trigger();
    }
    QTEST(QGuiApplication::clipboard()->text(), "copied");
    // The cell keeps its own text.
    const char32_t cp = char32_t(codePoint);
    // fromUcs4() turns a supplementary code point into its surrogate pair, so U+1F600 is compared
    // as the two units D83D DE00.
    QCOMPARE(shown.grid->currentIndex().data().toString(), QString::fromUcs4(&cp, 1));
}

void TestGridCharacters::contextMenuOffersOtherForms()
{
    // 龍 U+9F8D, row 9, column 14 of its page, has the simplified form 龙 U+9F99.
    ShownGrid shown(test::kCoverageFamily, 0x9F00);
    QVERIFY(shown.ready());
    QSignalSpy requested(shown.grid, &FontViewWindow::codePointRequested);
    QStringList forms;
    // Started before the event is sent, because the open menu is expected to hold sendEvent()
    // until it closes. The timer fires inside the menu's own event loop, works on the menu and
    // closes it. If no menu is up, the lambda returns, forms stays empty and the comparison fails.
    QTimer::singleShot(50, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            if (action->objectName() != QLatin1String("goToVariantAction"))
                continue;
            forms << action->text();
            action->trigger();
        }
        menu->close();
    });
    const QPoint at = shown.centreOf(9, 14);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, shown.grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(shown.grid->viewport(), &event);
    // Compares the full list, so an extra form or a repeated one fails as well as a missing one.
    QCOMPARE(forms, QStringList{QStringLiteral("转到简体字 龙")});
    QCOMPARE(requested.size(), 1);
    QCOMPARE(requested.at(0).at(0).value<char32_t>(), char32_t(0x9F99));
}

void TestGridCharacters::contextMenuActsOnItsCell()
{
    ShownGrid shown(test::kCoverageFamily, 0x4E00);
    QVERIFY(shown.ready());
    // The current cell starts away from the clicked one. If the menu acted on the old current
    // cell, the clipboard would read U+4E00 and not U+4E21.
    shown.grid->setCurrentIndex(shown.cell(1, 1));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    QStringList offered;
    QTimer::singleShot(50, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            // Text and shortcut are joined by a bar, so an entry without a shortcut ends in the
            // bar. The two copy entries are expected that way, although Ctrl+C copies in the grid.
            offered << action->text() + QLatin1Char('|') + action->shortcut().toString();
            // Only this action is triggered. The others are just recorded, so no dialog opens and
            // the page stays where it is.
            if (action->objectName() == QLatin1String("copyCodePointAction"))
                action->trigger();
        }
        menu->close();
    });
    // Right-click on U+4E21, row 3, column 2 of the page.
    const QPoint at = shown.centreOf(3, 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, shown.grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(shown.grid->viewport(), &event);

    QCOMPARE(offered,
             QStringList({QStringLiteral("转到字符(&G)...|Ctrl+G"),
                          QStringLiteral("转到区块(&B)...|Ctrl+Shift+G"),
                          QStringLiteral("下一个有字形的页(&N)|Ctrl+PgDown"),
                          QStringLiteral("上一个有字形的页(&P)|Ctrl+PgUp"),
                          QStringLiteral("复制字符|"), QStringLiteral("复制码位|")}));
    QCOMPARE(shown.grid->currentIndex(), shown.cell(3, 2));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("U+4E21"));
}

void TestGridCharacters::keys_data()
{
    QTest::addColumn<int>("key");
    // A QPoint serves as a pair here: x() is the row and y() the column, the reverse of screen
    // coordinates. All rows start from cell (6, 6).
    QTest::addColumn<QPoint>("current"); // (row, column) of the grid
    QTest::addColumn<int>("pageUps");
    QTest::addColumn<int>("pageDowns");

    // From (6, 6), Home and End go to the corners of the page and not just to the ends of row 6.
    QTest::newRow("Home to the first cell") << int(Qt::Key_Home) << QPoint(1, 1) << 0 << 0;
    QTest::newRow("End to the last cell") << int(Qt::Key_End) << QPoint(16, 16) << 0 << 0;
    QTest::newRow("right within the row") << int(Qt::Key_Right) << QPoint(6, 7) << 0 << 0;
    QTest::newRow("down within the page") << int(Qt::Key_Down) << QPoint(7, 6) << 0 << 0;
    // The paging keys leave the current cell at (6, 6) and emit one request. The arrow, Home and
    // End rows expect no request at all.
    QTest::newRow("PageUp asks for a page") << int(Qt::Key_PageUp) << QPoint(6, 6) << 1 << 0;
    QTest::newRow("PageDown asks for a page") << int(Qt::Key_PageDown) << QPoint(6, 6) << 0 << 1;
}

void TestGridCharacters::keys()
{
    QFETCH(int, key);
    QFETCH(QPoint, current);
    ShownGrid shown(test::kCoverageFamily);
    QVERIFY(shown.ready());
    shown.grid->setCurrentIndex(shown.cell(6, 6));
    QSignalSpy ups(shown.grid, &FontViewWindow::pageUpRequested);
    QSignalSpy downs(shown.grid, &FontViewWindow::pageDownRequested);

    QTest::keyClick(shown.grid, Qt::Key(key));
    QCOMPARE(shown.grid->currentIndex(), shown.cell(current.x(), current.y()));
    QTEST(int(ups.size()), "pageUps");
    QTEST(int(downs.size()), "pageDowns");
    // The selection must move with the current cell and hold that cell alone, with nothing left
    // over from (6, 6).
    QCOMPARE(shown.grid->selectionModel()->selectedIndexes(),
             QModelIndexList {shown.cell(current.x(), current.y())});
}

void TestGridCharacters::detailsFollowHoverAndSelection()
{
    ShownGrid shown(test::kCoverageFamily, 0x4E00);
    QVERIFY(shown.ready());
    CharacterDetailsPopup *popup = shown.popup();
    QVERIFY(popup);
    const QRect available = shown.grid->screen()->availableGeometry();

    shown.hover(1, 2);
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->details().codePoint, char32_t(0x4E01));
    // The coverage font has no U+4E01 but does have U+4E00, so this test sees both values of
    // hasGlyph.
    QVERIFY(!popup->details().hasGlyph);
    const QRect local = shown.grid->visualRect(shown.cell(1, 2));
    // placement() is given the screen's available geometry, so the cell must be in global
    // coordinates too. Only the corner is mapped, as the size does not change.
    const QRect cell(shown.grid->viewport()->mapToGlobal(local.topLeft()), local.size());
    QCOMPARE(popup->pos(),
             CharacterDetailsPopup::placement(popup->frameGeometry().size(), cell, available));

    // Moving on to another cell moves the details along.
    QTest::mouseMove(shown.grid->viewport(), shown.centreOf(2, 1));
    // Retries for a while, since the popup need not have followed the pointer by the time
    // mouseMove() returns.
    QTRY_COMPARE(popup->details().codePoint, char32_t(0x4E10));

    // Selecting a cell shows its details, with the keyboard too.
    shown.grid->setCurrentIndex(shown.cell(3, 3));
    QCOMPARE(popup->details().codePoint, char32_t(0x4E22));
    QTest::keyClick(shown.grid, Qt::Key_Home);
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->details().codePoint, char32_t(0x4E00));
    QVERIFY(popup->details().hasGlyph);
}

void TestGridCharacters::detailsHide_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("leave") << "leave";
    QTest::newRow("page change") << "page change";
    QTest::newRow("font change") << "font change";
    QTest::newRow("focus loss") << "focus loss";
    QTest::newRow("scroll") << "scroll";
}

void TestGridCharacters::detailsHide()
{
    QFETCH(QString, what);
    ShownGrid shown(test::kCoverageFamily, 0x4E00);
    QVERIFY(shown.ready());
    CharacterDetailsPopup *popup = shown.popup();
    // Selecting the cell brings up the popup. The check that follows matters: without it, the
    // final check would pass for a popup that had never been shown.
    shown.grid->setCurrentIndex(shown.cell(2, 2));
    QVERIFY(popup->isVisible());

    if (what == QLatin1String("leave")) {
        // The event is sent by hand, so the result does not depend on the position of the real
        // pointer.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(shown.grid->viewport(), &leave);
    } else if (what == QLatin1String("page change")) {
        shown.map.navigate(PageModel::Step::PageDown);
    } else if (what == QLatin1String("font change")) {
        shown.grid->setFontBold(true);
    } else if (what == QLatin1String("focus loss")) {
        // A sibling in the same window takes the focus, so the grid loses it while the window
        // stays active. A child added to a window already on screen starts hidden and needs its
        // own show().
        auto *other = new QWidget(&shown.window);
        other->setFocusPolicy(Qt::StrongFocus);
        other->show();
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
    } else {
        // The "scroll" row. The grid is made small enough to have something to scroll, and the
        // events are handled so that the scroll bar has its new maximum before it is used.
        shown.grid->resize(300, 200);
        QCoreApplication::processEvents();
        shown.grid->verticalScrollBar()->setValue(shown.grid->verticalScrollBar()->maximum());
    }
    QVERIFY(!popup->isVisible());
}

// Supplies main(), which creates the application and runs the private slots. The .moc include
// after it is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestGridCharacters)
#include "test_gridcharacters.moc"
