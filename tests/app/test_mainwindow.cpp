/*
 * Drives the complete main window with simulated clicks, keys and typed text, then reads the
 * result back from the font list, the character grid, the sample text and the page label. init
 * builds a new window for each data row and cleanup destroys it, so no font, style, size or page
 * carries over. Tests find controls by object name through child, and choose fonts by row, where a
 * row is an index into kSortedFonts. Checks that depend on focus first wait for the window to be
 * active, and sizes set on the window are waited for before geometry is compared.
 */
#include "app/fontlistbox.h"
#include "app/mainwindow.h"
#include "charmap/characters/cellcoverage.h"
#include "charmap/fontviewwindow.h"
#include "common/fallbackfaces.h"
#include "common/twips.h"
#include "mainwindowfixture.h"
#include "testsupport.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

using namespace lettrino;

namespace {

// The test fonts and the generic families Qt adds to every fontconfig setup, sorted as
// Simplified Chinese collation has it: Chinese names first, by their reading (a before
// ce, though 测 has the lower code point), then Latin ones case-insensitively.
const QStringList kSortedFonts = {QStringLiteral("阿黑体"),
                                  QStringLiteral("测试黑体"),
                                  QStringLiteral("lettrino test lower"),
                                  QStringLiteral("Lettrino Test Sans"),
                                  QStringLiteral("Lettrino Test Symbol"),
                                  QStringLiteral("Lettrino Test Wide"),
                                  QStringLiteral("Monospace"),
                                  QStringLiteral("Sans Serif"),
                                  QStringLiteral("Serif")};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUpState();
    void controlsAsDesigned();
    void tabOrder();
    void toolbarControlsExplainThemselves();
    void restoredPlacementIsCentred();
    void layoutFollowsResize();
    void minimiseAndRestore();
    void navigationButtons();

    void fontListMerges_data();
    void fontListMerges();
    void plainClickAppliesFont();
    void clicksThatChangeNothing_data();
    void clicksThatChangeNothing();
    void selectAllThenPlainClick();
    void keyboardMoveAppliesFont();
    void sampleTakesMissingCharactersElsewhere_data();
    void sampleTakesMissingCharactersElsewhere();

    void styleBoxes_data();
    void styleBoxes();
    void sizesTaken_data();
    void sizesTaken();
    void sizesRefused_data();
    void sizesRefused();
    void choosingSizeFromList();

    void accessKeys_data();
    void accessKeys();
    void everyAccessKeyPressCounts();

    void endsAtOnce_data();
    void endsAtOnce();

private:
    QWidget *child(const char *name) const;
    void clickEntry(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void typeSize(const QString &text);

    // Owned here and set only between init and cleanup; the helper methods use it without a check.
    std::unique_ptr<fmMain> window;
};

void TestMainWindow::init()
{
    window = test::startMainWindow();
    QVERIFY(window);
}

// Destroyed here and not by the next init, so two main windows never overlap between rows.
void TestMainWindow::cleanup()
{
    window.reset();
}

// A wrong name ends the whole test program through qFatal. Callers use the result at once, so
// carrying on with null would crash without saying which name was missing.
QWidget *TestMainWindow::child(const char *name) const
{
    QWidget *w = window->findChild<QWidget *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

// The entries are painted on the list's viewport and visualItemRect is in its coordinates, so the
// click has to go there and not to the list. The row must exist and be in view.
void TestMainWindow::clickEntry(int row, Qt::KeyboardModifiers modifiers)
{
    FontListBox *list = window->fontList();
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
}

void TestMainWindow::startUpState()
{
    QVERIFY(window->windowState() & Qt::WindowMaximized);
    QCOMPARE(window->windowTitle(), QStringLiteral("Lettrino"));
    QCOMPARE(qobject_cast<QLabel *>(child("lbUnicodePage"))->text(), QStringLiteral("U+0"));

    FontViewWindow *grid = window->grid();
    // Rows and columns 1 to 16 hold the 256 characters of a page, so these two corners are its
    // first and last, 0 and 0xFF. The first cell holds a string of one NUL character, which is not
    // an empty string. Row 0 and column 0 are outside the page.
    QCOMPARE(grid->TextMatrix(1, 1), QString(QChar(0)));
    QCOMPARE(grid->TextMatrix(16, 16), QString(QChar(0xFF)));
    QVERIFY(grid->TextMatrix(0, 0).isEmpty());

    auto *size = qobject_cast<QComboBox *>(child("cbFontSize"));
    // Entry n stands at index n - 1, so the sizes run from 1 to 128 without gaps.
    QCOMPARE(size->count(), 128);
    QCOMPARE(size->itemText(0), QStringLiteral("1"));
    QCOMPARE(size->itemText(9), QStringLiteral("10"));
    QCOMPARE(size->itemText(127), QStringLiteral("128"));
    QCOMPARE(size->currentText(), QStringLiteral("11"));
    for (const char *name : {"Check1", "Check2", "Check3", "Check4"})
        QCOMPARE(qobject_cast<QCheckBox *>(child(name))->checkState(), Qt::Unchecked);

    // The list is sorted as a person reads it; its first font is on grid and sample text.
    FontListBox *list = window->fontList();
    QCOMPARE(test::listEntries(list), kSortedFonts);
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(list->selectedCount(), 1);
    // QFontInfo names the family really used, not the one asked for. A face that was quietly
    // replaced by another would show up here.
    const QString face = QFontInfo(window->sampleText()->font()).family();
    QCOMPARE(face, kSortedFonts.first());
    QCOMPARE(grid->FontName(), face);
    QCOMPARE(grid->FontSize(), 11.0f);
    // The sample text keeps 9 points throughout; size changes reach only the grid.
    QCOMPARE(window->sampleText()->font().pointSize(), 9);
    // The cells are drawn, and the page label counted, in that face at that size.
    QCOMPARE(grid->font().family(), face);
    QCOMPARE(grid->font().pointSizeF(), 11.0);
    // A count made afresh from the grid's own font must give the same text, which shows that the
    // grid counted with the font it draws in.
    QCOMPARE(grid->coverage().page(0).tooltip(), CellCoverage(grid->gridFont()).page(0).tooltip());
    QCOMPARE(qobject_cast<QLabel *>(child("lbUnicodePage"))->toolTip(),
             grid->coverage().page(0).tooltip());
    QVERIFY(grid->rowHeight(0) >= QFontMetrics(grid->gridFont()).height());

    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // Focus arrives through the event loop after the window becomes active, so it is waited for.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(list));
}

// Positions are in twips, 1440 to the inch. At 96 dpi a pixel is 15 twips, so cmPlaneUp at 4320
// with width 615 starts at pixel 288 and is 41 wide.
void TestMainWindow::controlsAsDesigned()
{
    const struct
    {
        const char *name;
        TwipsRect rect;
        const char *caption;
    } controls[] = {
        {"cmSelectAll", {120, 6960, 2055, 495}, "全选(&S)"},
        {"cmPlaneUp", {4320, 0, 615, 255}, "<<<"},
        {"cmPageUp", {4920, 0, 495, 255}, "&<<"},
        {"cmPageDown", {5400, 0, 495, 255}, "&>>"},
        {"cmPlaneDown", {5880, 0, 615, 255}, ">>>"},
        {"Check1", {7560, 0, 495, 255}, "B"},
        {"Check2", {8160, 0, 495, 255}, "I "},
        {"Check3", {8760, 0, 495, 255}, "U"},
        {"Check4", {9360, 0, 495, 255}, "S"},
    };
    // The window starts maximised and has to leave that state before a size of its own can apply.
    window->showNormal();
    window->resize(2000, 1500); // large enough that no rule moves the top row
    for (const auto &c : controls) {
        QWidget *w = child(c.name);
        QCOMPARE(qobject_cast<QAbstractButton *>(w)->text(), QString::fromUtf8(c.caption));
        QVERIFY(w->isEnabled());
        QVERIFY(w->isVisible());
        // Leaves out cmSelectAll, whose place depends on the window's height; layoutFollowsResize
        // checks that one.
        if (c.rect.top == 0) // the top row never moves
            QCOMPARE(w->geometry(), twipsToPixels(c.rect));
    }
    QCOMPARE(child("lbUnicodePage")->geometry(), twipsToPixels({6600, 0, 975, 255}));
    QCOMPARE(child("cbFontSize")->geometry(), twipsToPixels({9960, 0, 855, 300}));

    // What the keys reach is the access-key table below.
    const struct
    {
        const char *name;
        const char *caption;
    } actions[] = {{"mnSetupPrinter", "设置打印机(&S)"},
                   {"mnPrintSample", "打印样张(&P)"},
                   {"mnQuit", "退出(X)"},
                   {"mnFontInfo", "字体信息(&I)..."},
                   {"mnFontsWithCharacter", "包含此字符的字体(&F)..."},
                   {"mnAbout", "关于...(&A)"}};
    for (const auto &a : actions) {
        auto *action = window->findChild<QAction *>(QString::fromLatin1(a.name));
        QVERIFY2(action, a.name);
        QCOMPARE(action->text(), QString::fromUtf8(a.caption));
    }
    const QList<QAction *> menus = window->menuBar()->actions();
    QCOMPARE(menus.size(), 3);
    QCOMPARE(menus[0]->text(), QStringLiteral("打印(&P)"));
    QCOMPARE(menus[1]->text(), QStringLiteral("查看(&V)"));
    QCOMPARE(menus[2]->text(), QStringLiteral("帮助(&H)"));
    QVERIFY(menus[0]->menu()->actions().at(2)->isSeparator());
}

void TestMainWindow::tabOrder()
{
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // Starting from the list, the 13 Tab presses must come back to it, which is why it stands last
    // in the expected order. That shows the circle is closed and has no further stops.
    window->fontList()->setFocus();
    const QStringList expected
        = {"cmSelectAll",    "cmPlaneUp",  "cmPageUp", "cmPageDown", "cmPlaneDown",
           "Check1",         "Check2",     "Check3",   "Check4",     "cbFontSize",
           "FontViewWindow", "txTypeDemo", "FontList"};
    QStringList got;
    for (int i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The combo box's editor has the focus on the box's behalf.
        QWidget *w = QApplication::focusWidget();
        // Climbs to the nearest ancestor that has a name, and ends with null if there is none.
        while (w && w->objectName().isEmpty())
            w = w->parentWidget();
        got << (w ? w->objectName() : QStringLiteral("(none)"));
    }
    QCOMPARE(got, expected);
}

void TestMainWindow::toolbarControlsExplainThemselves()
{
    // In the order of the control names looped over below. The last text is also the one the size
    // box must return to once a size is accepted, as sizesTaken and sizesRefused check.
    const QStringList expected = {"上一平面（65536 个码位）",
                                  "上一页（PageUp）\n上一个有字形的页：Ctrl+PageUp",
                                  "下一页（PageDown）\n下一个有字形的页：Ctrl+PageDown",
                                  "下一平面（65536 个码位）", "粗体", "斜体", "下划线", "删除线",
                                  "字号（磅）"};
    QStringList got;
    for (const char *name : {"cmPlaneUp", "cmPageUp", "cmPageDown", "cmPlaneDown", "Check1",
                             "Check2", "Check3", "Check4", "cbFontSize"})
        got << child(name)->toolTip();
    QCOMPARE(got, expected);
    // The size box's editor has the focus; a screen reader reads its own name.
    auto *size = qobject_cast<QComboBox *>(child("cbFontSize"));
    QVERIFY(size && size->lineEdit());
    QCOMPARE(size->lineEdit()->accessibleName(), QStringLiteral("字号"));
}

void TestMainWindow::restoredPlacementIsCentred()
{
    // A second window, shown at normal size straight away, so its placement is not what remains
    // after leaving the maximised state.
    fmMain fresh;
    fresh.showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    const QRect available = fresh.screen()->availableGeometry();
    // Within the frame's width: the frame is not known before the window is first shown.
    QVERIFY(qAbs(fresh.frameGeometry().center().x() - available.center().x()) <= 4);
    QVERIFY(qAbs(fresh.frameGeometry().center().y() - available.center().y()) <= 4);
    // The client area is the designed one: 13020 x 8205 twips below the menu bar.
    QCOMPARE(fresh.centralWidget()->size(), QSize(twipsToPixelsX(13020), twipsToPixelsY(8205)));
}

void TestMainWindow::layoutFollowsResize()
{
    window->showNormal();
    window->resize(1000, 700);
    QTRY_COMPARE(window->size(), QSize(1000, 700));
    // The layout rules work from the outer frame in twips, not from the client area, so the
    // expected values do too.
    const int W = qRound(pixelsToTwipsX(window->frameGeometry().width()));
    const int H = qRound(pixelsToTwipsY(window->frameGeometry().height()));

    // Without a frame at 96 dpi, 1000 x 700 pixels give W = 15000 and H = 10500. The sample then
    // lies at 9195 and is 14655 wide, and the grid is 10455 by 8835.
    QCOMPARE(window->sampleText()->geometry(), twipsToPixels({120, H - 1305, W - 345, 495}));
    QCOMPARE(window->grid()->twipsRect(), (TwipsRect {4320, 360, W - 4545, H - 1665}));
    QCOMPARE(child("cmSelectAll")->geometry(), twipsToPixels({120, H - 1860, 2055, 495}));
    QCOMPARE(child("FontList")->geometry(), twipsToPixels({120, 0, 4095, H - 1860}));
    // The columns follow the new width: (W - 4545 - 300) / 17 at least.
    QVERIFY(window->grid()->ColWidth(1) >= qRound((W - 4545 - 300) / 17.0) - 1);

    // Too small for the rules: sizes collapse to nothing instead of going negative.
    window->resize(200, 80);
    QTRY_COMPARE(window->size(), QSize(200, 80));
    // With no frame at 96 dpi, W is 3000 and H is 1200, so the rules would give the grid -1545 by
    // -465 and the list a height of -660. All three must be cut to 0.
    QCOMPARE(window->grid()->twipsRect().width, 0);
    QCOMPARE(window->grid()->twipsRect().height, 0);
    QCOMPARE(child("FontList")->height(), 0);
}

void TestMainWindow::minimiseAndRestore()
{
    window->showNormal();
    window->resize(1000, 700);
    QTRY_COMPARE(window->size(), QSize(1000, 700));
    const QRect sample = window->sampleText()->geometry();
    const TwipsRect grid = window->grid()->twipsRect();

    window->showMinimized();
    QTRY_VERIFY(window->isMinimized());
    // The layout must not be worked out for the minimised window, whose size means nothing; sample
    // and grid keep what they had.
    QCOMPARE(window->sampleText()->geometry(), sample);
    QCOMPARE(window->grid()->twipsRect(), grid);

    window->showMaximized();
    QTRY_VERIFY(window->windowState() & Qt::WindowMaximized);
    const int H = qRound(pixelsToTwipsY(window->frameGeometry().height()));
    // The new size can reach the grid later than the window state changes, so the height is waited
    // for.
    QTRY_COMPARE(window->grid()->twipsRect().height, H - 1665);
}

void TestMainWindow::navigationButtons()
{
    auto *label = qobject_cast<QLabel *>(child("lbUnicodePage"));
    // What a screen reader hears of the label: its name, which carries the page.
    const auto heard
        = [label] { return QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name); };
    QCOMPARE(heard(), QStringLiteral("当前页 U+0"));
    // Going back from the first page wraps to the last one, 0x10FF00, whose final cell is the
    // highest code point, 0x10FFFF. The page-down click further on wraps the other way, to 0.
    QTest::mouseClick(child("cmPageUp"), Qt::LeftButton);
    QCOMPARE(label->text(), QStringLiteral("U+10FF00"));
    QCOMPARE(heard(), QStringLiteral("当前页 U+10FF00"));
    QCOMPARE(window->grid()->TextMatrix(16, 16), QStringLiteral("\U0010FFFF"));
    QTest::mouseClick(child("cmPageDown"), Qt::LeftButton);
    QCOMPARE(label->text(), QStringLiteral("U+0"));
    QTest::mouseClick(child("cmPlaneDown"), Qt::LeftButton);
    QCOMPARE(label->text(), QStringLiteral("U+10000"));
    // A plane is 0x10000 code points. The first click goes from 0x10000 to 0, the second wraps to
    // the last plane at 0x100000.
    QTest::mouseClick(child("cmPlaneUp"), Qt::LeftButton);
    QTest::mouseClick(child("cmPlaneUp"), Qt::LeftButton);
    QCOMPARE(label->text(), QStringLiteral("U+100000"));
    QCOMPARE(heard(), QStringLiteral("当前页 U+100000"));
    QCOMPARE(window->pageBase(), 0x100000);
    // A style change leaves the texts alone.
    QTest::mouseClick(child("Check1"), Qt::LeftButton);
    // Characters above U+FFFF take two QChars, and the cell has to hold both.
    QCOMPARE(window->grid()->TextMatrix(1, 1), QStringLiteral("\U00100000"));
}

void TestMainWindow::fontListMerges_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("into an empty list") << QStringList() << QStringList {"c", "a", "B"}
                                        << QStringList {"a", "B", "c"};
    // The names added arrive unsorted and with a repeat. They have to be put in order among
    // themselves and between those listed, and "b" has to appear twice: the list does not drop
    // duplicates.
    QTest::newRow("between the listed") << QStringList {"a", "c", "e"}
                                        << QStringList {"f", "b", "d", "b"}
                                        << QStringList {"a", "b", "b", "c", "d", "e", "f"};
    // A listed name stays before an equal one added, and equal names added keep their order.
    QTest::newRow("equal names") << QStringList {"B", "x"} << QStringList {"b", "a", "B", "y"}
                                 << QStringList {"a", "B", "b", "B", "x", "y"};
    QTest::newRow("all before") << QStringList {"y", "z"} << QStringList {"b", "a"}
                                << QStringList {"a", "b", "y", "z"};
}

void TestMainWindow::fontListMerges()
{
    QFETCH(QStringList, listed);
    QFETCH(QStringList, added);
    QFETCH(QStringList, expected);
    FontListBox list;
    // The first call fills an empty list and so sorts listed as well; the second is the merge
    // under test.
    list.addEntries(listed);
    list.addEntries(added);
    QCOMPARE(test::listEntries(&list), expected);
}

void TestMainWindow::plainClickAppliesFont()
{
    QTest::mouseClick(child("Check1"), Qt::LeftButton); // bold is kept across the switch
    const int wide = kSortedFonts.indexOf(QStringLiteral("Lettrino Test Wide"));
    clickEntry(wide);
    QCOMPARE(window->fontList()->selectedCount(), 1);
    // Asks for the family in use, so the sample has really changed face and not just stored the
    // name.
    QCOMPARE(QFontInfo(window->sampleText()->font()).family(), kSortedFonts[wide]);
    QCOMPARE(window->grid()->FontName(), kSortedFonts[wide]);
    QVERIFY(window->grid()->gridFont().bold());
    QVERIFY(window->sampleText()->font().bold());
    QCOMPARE(window->grid()->FontSize(), 11.0f);
    // On a narrow window the wide font's widest glyph (3 em at 11 pt) sets the columns.
    window->showNormal();
    // At 96 dpi the shared width would be (13500 - 4845) / 17, about 509 twips a column. Three em
    // at 11 points are 33 points or 660 twips, so the glyph decides.
    window->resize(900, 600);
    QTRY_COMPARE(window->size(), QSize(900, 600));
    // The metrics are in pixels and ColWidth in twips, hence the factor.
    const int widest = QFontMetrics(window->grid()->gridFont()).maxWidth();
    QCOMPARE(window->grid()->ColWidth(1), qRound(widest * TwipsPerPixelX()));
}

void TestMainWindow::sampleTakesMissingCharactersElsewhere_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("italic");
    QTest::newRow("Latin face") << "Lettrino Test Sans" << false;
    QTest::newRow("Latin face, italic") << "Lettrino Test Wide" << true;
}

void TestMainWindow::sampleTakesMissingCharactersElsewhere()
{
    QFETCH(QString, face);
    QFETCH(bool, italic);
    if (italic)
        QTest::mouseClick(child("Check2"), Qt::LeftButton);
    clickEntry(kSortedFonts.indexOf(face));
    const QFont sample = window->sampleText()->font();
    QCOMPARE(QFontInfo(sample).family(), face);
    QCOMPARE(sample.italic(), italic);
    // The one test face with 测 gives it to the sample, the chosen face the rest.
    QTextLayout layout(QStringLiteral("A测"), sample);
    // glyphRuns gives nothing until a line has been created between beginLayout and endLayout.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList drawnIn;
    // Text drawn in different fonts comes out in separate runs, so each font used adds its name. A
    // single name here would mean that one face drew both characters.
    for (const QGlyphRun &run : layout.glyphRuns())
        drawnIn.append(run.rawFont().familyName());
    // Sorted so that the order of the runs does not matter. Plain string order puts the Latin name
    // before the Chinese one, as in the expected list.
    drawnIn.sort();
    QCOMPARE(drawnIn, (QStringList {face, QStringLiteral("测试黑体")}));
    if (canProvideFallbackFaces()) {
        // The list already held for the sample's font must equal the one worked out on request,
        // and must include the face that drew the character above.
        const QStringList held = heldFallbackFaces(sample, QChar::Script_Han);
        QCOMPARE(held, fallbackFaces(sample, QChar::Script_Han));
        QVERIFY(held.contains(QStringLiteral("测试黑体")));
    }
}

// Row 0 is selected at the start. Ctrl-click on it leaves none, Shift-click on row 3 selects rows
// 0 to 3, which is four, and Ctrl-click on row 2 leaves rows 0 and 2.
void TestMainWindow::clicksThatChangeNothing_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("selected");
    QTest::newRow("ctrl-click removes the only selection")
        << 0 << Qt::KeyboardModifiers(Qt::ControlModifier) << 0;
    QTest::newRow("shift-click over a range") << 3 << Qt::KeyboardModifiers(Qt::ShiftModifier) << 4;
    QTest::newRow("ctrl-click adds a second")
        << 2 << Qt::KeyboardModifiers(Qt::ControlModifier) << 2;
}

void TestMainWindow::clicksThatChangeNothing()
{
    QFETCH(int, row);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, selected);
    // Taken before the click, so the test compares with the state it found and does not depend on
    // which font comes first.
    const QString face = window->grid()->FontName();
    const QFont sample = window->sampleText()->font();
    clickEntry(row, modifiers);
    QCOMPARE(window->fontList()->selectedCount(), selected);
    QCOMPARE(window->grid()->FontName(), face);
    QCOMPARE(window->sampleText()->font(), sample);
}

void TestMainWindow::selectAllThenPlainClick()
{
    const QString face = window->grid()->FontName();
    QTest::mouseClick(child("cmSelectAll"), Qt::LeftButton);
    QCOMPARE(window->fontList()->selectedCount(), kSortedFonts.size());
    QCOMPARE(window->grid()->FontName(), face); // selecting is not choosing
    QVERIFY(!QGuiApplication::overrideCursor());

    // Entry 1 is already selected after the button, so its own state does not change. The click
    // must still reduce the selection to it and apply its font.
    clickEntry(1);
    QCOMPARE(window->fontList()->selectedCount(), 1);
    QCOMPARE(window->grid()->FontName(), kSortedFonts[1]);
}

// Moving the current row with the keyboard has to act like a plain click, with no Enter or Space
// to confirm.
void TestMainWindow::keyboardMoveAppliesFont()
{
    window->fontList()->setFocus();
    QTest::keyClick(window->fontList(), Qt::Key_Down);
    QCOMPARE(window->fontList()->currentRow(), 1);
    QCOMPARE(window->grid()->FontName(), kSortedFonts[1]);
}

void TestMainWindow::styleBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("B bold") << "Check1";
    QTest::newRow("I italic") << "Check2";
    QTest::newRow("U underline") << "Check3";
    QTest::newRow("S strike-through") << "Check4";
}

void TestMainWindow::styleBoxes()
{
    QFETCH(QString, box);
    // Eight flags: bold, italic, underline and strike-out of the grid, then the same four of the
    // sample. Comparing all of them also catches a box that sets a style it should not.
    const auto flags = [this] {
        const QFont s = window->sampleText()->font();
        const QFont g = window->grid()->gridFont();
        return QList<bool> {g.bold(), g.italic(), g.underline(), g.strikeOut(),
                            s.bold(), s.italic(), s.underline(), s.strikeOut()};
    };
    // The digit at the end of the name gives the index: "Check3" gives 2, so flags 2 and 6,
    // underline in grid and sample, must turn on.
    const int which = box.right(1).toInt() - 1;
    QList<bool> expected(8, false);
    QCOMPARE(flags(), expected);

    QTest::mouseClick(child(qPrintable(box)), Qt::LeftButton);
    expected[which] = expected[which + 4] = true;
    QCOMPARE(flags(), expected);
    QCOMPARE(window->sampleText()->font().pointSize(), 9);
    QCOMPARE(window->grid()->FontSize(), 11.0f);

    // The second click clears the box, and no flag may remain set.
    QTest::mouseClick(child(qPrintable(box)), Qt::LeftButton);
    QCOMPARE(flags(), QList<bool>(8, false));
}

// Empties the box and then inserts the text in one step, since the rows include NULs, control
// characters and 100000 digits that single key presses could not deliver well. Emptying is itself
// a change that the window reacts to, so a size is refused for a moment before the new text
// arrives.
void TestMainWindow::typeSize(const QString &text)
{
    auto *size = qobject_cast<QComboBox *>(child("cbFontSize"));
    size->lineEdit()->selectAll();
    QTest::keyClick(size->lineEdit(), Qt::Key_Delete);
    size->lineEdit()->insert(text);
    // insert cuts the text at the editor's maximum length, so only that much of a very long one is
    // compared. For shorter texts this shows that nothing was filtered out.
    QCOMPARE(size->currentText(), text.left(size->lineEdit()->maxLength()));
}

void TestMainWindow::sizesTaken_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("gridSize");
    QTest::newRow("12pt") << "12pt" << 12.0f;
    QTest::newRow("10.5") << "10.5" << 10.5f;
    // The upper limit is part of the range; sizesRefused has the value just above it.
    QTest::newRow("1000 the largest") << "1000" << 1000.0f;
    QTest::newRow("digits after a NUL are not read") << QString::fromUtf16(u"2\u00004", 3) << 2.0f;
}

void TestMainWindow::sizesTaken()
{
    QFETCH(QString, text);
    QFETCH(float, gridSize);
    typeSize(text);
    QCOMPARE(window->grid()->FontSize(), gridSize);
    QCOMPARE(window->sampleText()->font().pointSize(), 9);
    QVERIFY(!QGuiApplication::overrideCursor());
    // typeSize empties the box first, which is refused with a reason. The plain tooltip shows that
    // the accepted size removed it.
    QCOMPARE(child("cbFontSize")->toolTip(), QStringLiteral("字号（磅）"));

    // A later style click re-reads the size text and keeps it.
    QTest::mouseClick(child("Check2"), Qt::LeftButton);
    QVERIFY(window->grid()->gridFont().italic());
    QCOMPARE(window->grid()->FontSize(), gridSize);
}

// The reasons fall into three groups: not above 0, above the grid's 1000 points, and a number too
// large to read at all. Which one appears depends on the order of the checks, and the rows fix
// that order.
void TestMainWindow::sizesRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason"); // a part of the text shown beside the box
    QTest::newRow("empty") << ""
                           << "读作 0，须大于 0";
    QTest::newRow("abc") << "abc"
                         << "读作 0，须大于 0";
    QTest::newRow("0") << "0"
                       << "读作 0，须大于 0";
    QTest::newRow("-0") << "-0"
                        << "读作 0，须大于 0";
    QTest::newRow("NUL and controls")
        << QString::fromUtf16(u"\u0000\u0001\u001b", 3) << "读作 0，须大于 0";
    QTest::newRow("-5 not above 0") << "-5"
                                    << "：须大于 0";
    // Below 0 and also outside single precision. The sign has to be looked at first, or the reason
    // would speak of a size that is too large.
    QTest::newRow("-1e39 not above 0 rather than too large") << "-1e39"
                                                             << "：须大于 0";
    QTest::newRow("99999 beyond the grid") << "99999"
                                           << "1000";
    QTest::newRow("&HFFFFFFFFFF beyond the grid") << "&HFFFFFFFFFF"
                                                  << "1000";
    // As a float this would become exactly 1000 and pass, because floats near 1000 are about
    // 0.00006 apart. The limit must be checked before the value is narrowed.
    QTest::newRow("1000.0000001 just beyond the grid") << "1000.0000001"
                                                       << "不超过 1000 磅";
    // Fits a double but not a float, whose largest value is about 3.4e38. It must be refused by
    // the limit, not reported as an overflow.
    QTest::newRow("1e39 past single precision") << "1e39"
                                                << "不超过 1000 磅";
    // Too large even for a double, so there is no value to compare with the limit and the reason
    // is the overflow.
    QTest::newRow("1e400") << "1e400"
                           << "溢出";
    QTest::newRow("100000 digits") << QString(100000, u'9') << "溢出";
}

void TestMainWindow::sizesRefused()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    auto *size = child("cbFontSize");
    typeSize(text);
    // The starting size survives both the emptying of the box and the refused text.
    QCOMPARE(window->grid()->FontSize(), 11.0f);
    QCOMPARE(window->sampleText()->font().pointSize(), 9);
    QVERIFY(!QGuiApplication::overrideCursor());
    // The fixed beginning is shared by all refusals, and the part that varies is checked on the
    // next lines.
    QVERIFY2(size->toolTip().startsWith(QStringLiteral("未采用这个字号：")),
             qPrintable(size->toolTip()));
    QVERIFY2(size->toolTip().contains(reason), qPrintable(size->toolTip()));
    QVERIFY(window->isEnabled());

    // A later style click re-reads the size text: it is refused again and the grid keeps
    // 11 points, while the style still applies.
    QTest::mouseClick(child("Check2"), Qt::LeftButton);
    QVERIFY(window->grid()->gridFont().italic());
    QCOMPARE(window->grid()->FontSize(), 11.0f);
    QVERIFY(!size->toolTip().isEmpty());

    // A size taken afterwards clears the reason.
    typeSize(QStringLiteral("12"));
    QCOMPARE(window->grid()->FontSize(), 12.0f);
    QCOMPARE(size->toolTip(), QStringLiteral("字号（磅）"));
}

void TestMainWindow::choosingSizeFromList()
{
    auto *size = qobject_cast<QComboBox *>(child("cbFontSize"));
    size->setFocus();
    // Choosing an entry with the keyboard applies the size, as choosing it with the mouse.
    QTest::keyClick(size, Qt::Key_Down);
    QCOMPARE(size->currentText(), QStringLiteral("12"));
    QCOMPARE(window->grid()->FontSize(), 12.0f);
}

// effect is the full text that accessKeys puts together from what it observes, with parts in a
// fixed order: menu, messages, dialogs, page, selection. A row names only what its key should
// cause, so anything more makes the comparison fail.
void TestMainWindow::accessKeys_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("effect");
    // No font is selected when a key is pressed, so the print command warns.
    QTest::newRow("Alt+S selects every font") << QKeySequence(Qt::ALT | Qt::Key_S) << "cmSelectAll"
                                              << "选中 9";
    QTest::newRow("Alt+< previous page") << QKeySequence(Qt::ALT | Qt::Key_Less) << "cmPageUp"
                                         << "页 U+10FF00";
    QTest::newRow("Alt+> next page") << QKeySequence(Qt::ALT | Qt::Key_Greater) << "cmPageDown"
                                     << "页 U+100";
    QTest::newRow("Alt+P printer menu") << QKeySequence(Qt::ALT | Qt::Key_P) << "mnPrinter"
                                        << "菜单 打印(&P)";
    QTest::newRow("Alt+H help menu") << QKeySequence(Qt::ALT | Qt::Key_H) << "mnHelp"
                                     << "菜单 帮助(&H)";
    QTest::newRow("Ctrl+P print samples") << QKeySequence(Qt::CTRL | Qt::Key_P) << "mnPrintSample"
                                          << "消息 请选择字体!";
    QTest::newRow("Ctrl+S printer setup") << QKeySequence(Qt::CTRL | Qt::Key_S) << "mnSetupPrinter"
                                          << "对话框 cdl1";
}

void TestMainWindow::accessKeys()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, control);
    QFETCH(QString, effect);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // One font is selected at the start. With the selection cleared, a count above 0 can only come
    // from the key.
    window->fontList()->clearSelection();
    window->fontList()->setFocus();

    // The control the key reaches, whatever its kind.
    QObject *target = window->findChild<QObject *>(control);
    QVERIFY(target);
    // Buttons, menus and actions announce their use through different signals. The last case is
    // for actions, so a control of another kind would need a branch of its own.
    const char *reached = qobject_cast<QAbstractButton *>(target) ? SIGNAL(clicked())
        : qobject_cast<QMenu *>(target)                           ? SIGNAL(aboutToShow())
                                                                  : SIGNAL(triggered());
    QSignalSpy spy(target, reached);
    auto *label = qobject_cast<QLabel *>(child("lbUnicodePage"));
    QStringList seen;
    {
        // Has to exist before the keys are sent, since two of the rows bring up a message or a
        // dialog while the key press is still being handled.
        const test::MessageCatcher catcher;
        QTest::keySequence(QApplication::focusWidget(), keys);
        QTRY_COMPARE(spy.count(), 1);
        // An open menu is noted and then closed, as it would otherwise keep the keyboard and mouse
        // to itself while the rest is checked.
        if (QWidget *popup = QApplication::activePopupWidget()) {
            if (auto *menu = qobject_cast<QMenu *>(popup))
                seen << QStringLiteral("菜单 ") + menu->title();
            popup->close();
        }
        for (const QString &text : catcher.texts())
            seen << QStringLiteral("消息 ") + text;
        for (const QString &name : catcher.dialogs())
            seen << QStringLiteral("对话框 ") + name;
    }
    // The label reads U+0 unless the key turned the page. Alt+> makes it U+100, which adds the
    // page entry and nothing else.
    if (label->text() != QStringLiteral("U+0"))
        seen << QStringLiteral("页 ") + label->text();
    if (window->fontList()->selectedCount() != 0)
        seen << QStringLiteral("选中 %1").arg(window->fontList()->selectedCount());
    // The effect, and nothing besides it.
    QCOMPARE(seen.join(QStringLiteral("; ")), effect);
}

void TestMainWindow::everyAccessKeyPressCounts()
{
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->fontList()->setFocus();
    QSignalSpy clicks(child("cmPageDown"), SIGNAL(clicked()));
    // Faster than an animated click lasts: each press still clicks the button once.
    for (int press = 0; press < 10; ++press) {
        // Sent to the widget with the focus, which is the list, so the press reaches the button
        // only through its access key.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Greater, Qt::AltModifier);
        QTest::qWait(30);
    }
    QCOMPARE(clicks.count(), 10);
    // Ten pages of 0x100 characters each lead from 0 to 0xA00, so the label confirms that no click
    // was lost or counted twice.
    QCOMPARE(qobject_cast<QLabel *>(child("lbUnicodePage"))->text(), QStringLiteral("U+A00"));
}

void TestMainWindow::endsAtOnce_data()
{
    QTest::addColumn<bool>("byQuit");
    QTest::newRow("Quit with a font chosen on another page") << true;
    QTest::newRow("closing the window") << false;
}

// Ends the application in the middle of use and expects the event loop to return 0 without asking
// anything.
void TestMainWindow::endsAtOnce()
{
    QFETCH(bool, byQuit);
    // Must outlive the event loop, so that a question put while closing would be caught and
    // counted.
    const test::MessageCatcher catcher;
    if (byQuit) {
        QTest::mouseClick(child("cmPageDown"), Qt::LeftButton);
        clickEntry(2);
        auto *quit = window->findChild<QAction *>(QStringLiteral("mnQuit"));
        // The zero timer fires only once exec is running. Triggered directly, the quit would come
        // before there is a loop to end.
        QTimer::singleShot(0, quit, &QAction::trigger);
    } else {
        QTimer::singleShot(0, window.get(), &QWidget::close);
    }
    // The exit code 99 differs from the 0 of a normal end, so a window that refuses to close fails
    // the comparison instead of blocking the tests for good.
    QTimer::singleShot(5000, qApp, [] { QApplication::exit(99); }); // would be a hang
    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(catcher.closed(), 0); // nothing asked
}

// Widgets need a full QApplication, which this macro creates before the first test.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
