#include "app/fontlistbox.h"
#include "app/mainwindow.h"
#include "charmap/fontviewwindow.h"
#include "mainwindowfixture.h"
#include "testsupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

using namespace lettrino;

// What the window does with the grid's own requests: go to a character, step pages from
// the grid, take a double-clicked character into the sample text, and tell the page's
// coverage on the page label.
class TestMainWindowCharacters : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void goToThroughTheDialog_data();
    void goToThroughTheDialog();
    void pageKeysAreTheButtons();
    void coveredPageKeysSkipEmptyPages();
    void blockListGoesToABlock();
    void doubleClickInsertsAtTheCursor_data();
    void doubleClickInsertsAtTheCursor();
    void pageLabelTellsCoverage();

private:
    QLabel *pageLabel() const
    {
        return window->findChild<QLabel *>(QStringLiteral("lbUnicodePage"));
    }

    // Replaced by init before each test, so pointers taken from it are good only until cleanup.
    std::unique_ptr<fmMain> window;
};

void TestMainWindowCharacters::init()
{
    window = test::startMainWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void TestMainWindowCharacters::cleanup()
{
    window.reset();
}

void TestMainWindowCharacters::goToThroughTheDialog_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("page");
    QTest::addColumn<QPoint>("cell"); // (row, column) of the grid

    QTest::newRow("code point") << "4E00" << false << 0x4E00 << QPoint(1, 1);
    QTest::newRow("inside a page") << "U+4E2D" << false << 0x4E00 << QPoint(3, 14);
    QTest::newRow("supplementary") << "0x1F600" << false << 0x1F600 << QPoint(1, 1);
    QTest::newRow("surrogate refused") << "D800" << true << 0x300 << QPoint(1, 1);
    // Enter takes the first match of a search.
    QTest::newRow("pinyin, commonest first") << "zhong1" << false << 0x4E00 << QPoint(3, 14);
    QTest::newRow("name, letter first") << "sigma" << false << 0x300 << QPoint(13, 4);
    QTest::newRow("radical and strokes") << "85+3" << false << 0x6C00 << QPoint(6, 16);
}

void TestMainWindowCharacters::goToThroughTheDialog()
{
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    QFETCH(int, page);
    QFETCH(QPoint, cell);
    FontViewWindow *grid = window->grid();
    // No accepted row leads to page 0x300, so staying here shows a refusal and leaving it shows a
    // jump.
    window->characterMap().showPageOf(0x300);
    grid->setFocus();

    bool stayedOpen = false;
    test::ModalAnswerer answerer([&](QWidget *dialog) {
        if (dialog->objectName() != QLatin1String("goToCharacterDialog"))
            return;
        auto *input = dialog->findChild<QLineEdit *>(QStringLiteral("goToInput"));
        // Types only into an empty box, so a further call for the same dialog, with text already
        // in it, does nothing.
        if (!input || !input->text().isEmpty())
            return;
        QTest::keyClicks(input, typed);
        QTest::keyClick(input, Qt::Key_Return);
        // Return is handled before keyClick comes back, so visibility now tells a refused entry
        // from an accepted one.
        stayedOpen = dialog->isVisible();
        if (stayedOpen)
            dialog->close();
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(answerer.answered(), 1);

    QCOMPARE(stayedOpen, refused);
    QCOMPARE(window->pageBase(), page);
    QCOMPARE(pageLabel()->text(), QStringLiteral("U+%1").arg(page, 0, 16).toUpper());
    if (!refused) {
        const QModelIndex chosen = grid->model()->index(cell.x() - 1, cell.y() - 1);
        QCOMPARE(grid->currentIndex(), chosen);
        QCOMPARE(grid->selectionModel()->selectedIndexes(), QModelIndexList {chosen});
        // Row and column give the code point back: 0x4E00 + 16 * 2 + 13 = 0x4E2D.
        QCOMPARE(grid->currentCodePoint(),
                 std::optional<char32_t>(page + 16 * (cell.x() - 1) + cell.y() - 1));
    }
}

void TestMainWindowCharacters::pageKeysAreTheButtons()
{
    FontViewWindow *grid = window->grid();
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_PageDown);
    QCOMPARE(window->pageBase(), 0x100);
    QCOMPARE(pageLabel()->text(), QStringLiteral("U+100"));
    // Wrapping and the surrogate skip are the buttons' own.
    QTest::keyClick(grid, Qt::Key_PageUp);
    // From 0x100 the first press reached page 0; this one wraps to the last page, 0x10FF00.
    QTest::keyClick(grid, Qt::Key_PageUp);
    QCOMPARE(window->pageBase(), 0x10FF00);
    // U+D7FF lies on page 0xD700, the last before the surrogates 0xD800 to 0xDFFF, so the next
    // page is 0xE000.
    window->characterMap().showPageOf(0xD7FF);
    QTest::keyClick(grid, Qt::Key_PageDown);
    QCOMPARE(window->pageBase(), 0xE000);
    QCOMPARE(grid->TextMatrix(1, 1), QString(QChar(0xE000)));
}

// Lettrino Test Symbol has glyphs on pages U+2600 and U+1F600 alone.
void TestMainWindowCharacters::coveredPageKeysSkipEmptyPages()
{
    const QList<QListWidgetItem *> symbol
        = window->fontList()->findItems(QStringLiteral("Lettrino Test Symbol"), Qt::MatchExactly);
    QCOMPARE(symbol.size(), 1);
    window->fontList()->setCurrentItem(symbol.first());
    QCOMPARE(window->grid()->FontName(), QStringLiteral("Lettrino Test Symbol"));
    FontViewWindow *grid = window->grid();
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());

    const auto press = [&](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
        return window->pageBase();
    };
    QCOMPARE(press(Qt::Key_PageDown), 0x2600);
    QCOMPARE(pageLabel()->text(), QStringLiteral("U+2600"));
    QCOMPARE(press(Qt::Key_PageDown), 0x1F600);
    QCOMPARE(press(Qt::Key_PageDown), 0x2600); // wraps
    QCOMPARE(press(Qt::Key_PageUp), 0x1F600);  // wraps back
    QCOMPARE(press(Qt::Key_PageUp), 0x2600);
    // The keys work from anywhere in the window, as Ctrl+G does.
    window->sampleText()->setFocus();
    QTRY_VERIFY(window->sampleText()->hasFocus());
    QCOMPARE(press(Qt::Key_PageDown), 0x1F600);
}

void TestMainWindowCharacters::blockListGoesToABlock()
{
    int covered = -1, uncovered = -1;
    test::ModalAnswerer answerer([&](QWidget *dialog) {
        if (dialog->objectName() != QLatin1String("blockListDialog"))
            return;
        auto *filter = dialog->findChild<QLineEdit *>(QStringLiteral("blockFilter"));
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("blockList"));
        if (!filter || !list || !filter->text().isEmpty())
            return;
        // The start-up face covers Basic Latin and no Tibetan.
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = list->topLevelItem(i);
            if (item->text(0) == QLatin1String("Basic Latin"))
                covered = item->font(0).bold() ? item->text(2).toInt() : 0;
            if (item->text(0) == QLatin1String("Tibetan"))
                uncovered = item->font(0).bold() ? 1 : 0;
        }
        QTest::keyClicks(filter, QStringLiteral("cjk unified ideographs"));
        QTest::keyClick(filter, Qt::Key_Return);
    });
    QTest::keyClick(window->grid(), Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(answerer.answered(), 1);
    // The 95 printable characters, and the tab where Qt's engine draws it with the space.
    int inBasicLatin = 0;
    for (char32_t cp = 0; cp < 0x80; ++cp)
        inBasicLatin += window->grid()->coverage().hasGlyph(cp) ? 1 : 0;
    QVERIFY(inBasicLatin >= 95);
    QCOMPARE(covered, inBasicLatin);
    QCOMPARE(uncovered, 0);
    // The block of that name, not Extension A, which comes first and holds the words too.
    QCOMPARE(window->pageBase(), 0x4E00);
}

void TestMainWindowCharacters::doubleClickInsertsAtTheCursor_data()
{
    QTest::addColumn<int>("codePoint");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("expected");

    QTest::newRow("inside the text") << 0x41 << 1 << "aAbc";
    QTest::newRow("at the start") << 0x4E00 << 0 << "一abc";
    QTest::newRow("at the end") << 0x7E << 3 << "abc~";
    QTest::newRow("supplementary") << 0x1F600 << 2 << "ab\U0001F600c";
}

void TestMainWindowCharacters::doubleClickInsertsAtTheCursor()
{
    QFETCH(int, codePoint);
    QFETCH(int, cursor);
    QLineEdit *sample = window->sampleText();
    sample->setText(QStringLiteral("abc"));
    sample->setCursorPosition(cursor);
    FontViewWindow *grid = window->grid();
    window->characterMap().showPageOf(codePoint);
    QCoreApplication::processEvents();

    // A page holds 256 characters in 16 rows of 16: 0x7E gives row 7 and column 14, here counted
    // from 0.
    const QModelIndex cell = grid->model()->index((codePoint & 0xFF) / 16, codePoint % 16);
    // What a window system delivers: QTest's double-click alone (Qt 6.4) lacks the click
    // before it, which a table view takes for a press.
    const QPoint at = grid->visualRect(cell).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
    QTEST(sample->text(), "expected");
    const char32_t cp = char32_t(codePoint);
    // QString counts UTF-16 units, so U+1F600 moves the cursor by two, from 2 to 4.
    QCOMPARE(sample->cursorPosition(), cursor + QString::fromUcs4(&cp, 1).size());
    // The grid keeps its cell texts.
    QCOMPARE(cell.data().toString(), QString::fromUcs4(&cp, 1));
}

void TestMainWindowCharacters::pageLabelTellsCoverage()
{
    // Start-up chose 阿黑体, which has ASCII and U+963F; 测试黑体 has ASCII, U+6D4B and U+8BD5.
    // The font's own character map counts, on every platform: no tab or no-break space,
    // which Qt's FreeType engine would draw with the space.
    QCOMPARE(pageLabel()->toolTip(),
             QStringLiteral("本页 256 个码位中，此字体有 95 个字形\n"
                            "区块：Basic Latin、Latin-1 Supplement"));
    window->characterMap().showPageOf(0x6D4B);
    QVERIFY(pageLabel()->toolTip().startsWith(
        QStringLiteral("本页 256 个码位中，此字体有 0 个字形\n")));
    QVERIFY(pageLabel()->toolTip().endsWith(QStringLiteral("区块：CJK Unified Ideographs")));

    const auto found = window->fontList()->findItems(QStringLiteral("测试黑体"), Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    window->fontList()->setCurrentItem(found.first());
    QCOMPARE(window->grid()->FontName(), QStringLiteral("测试黑体"));
    QVERIFY(pageLabel()->toolTip().startsWith(
        QStringLiteral("本页 256 个码位中，此字体有 1 个字形\n")));

    QTest::keyClick(window->grid(), Qt::Key_PageDown);
    QVERIFY(pageLabel()->toolTip().startsWith(
        QStringLiteral("本页 256 个码位中，此字体有 0 个字形\n")));
}

QTEST_MAIN(TestMainWindowCharacters)
#include "test_mainwindow_characters.moc"
