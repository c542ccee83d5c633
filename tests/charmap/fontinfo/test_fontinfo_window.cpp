// The window's two questions about fonts: "字体信息" for the face the grid shows, and
// "包含此字符的字体" whose answer chooses a family as a click in the list does.

#include "app/fontlistbox.h"
#include "app/mainwindow.h"
#include "charmap/fontinfo/fontinfodialog.h"
#include "charmap/fontinfo/fontswithcharacterdialog.h"
#include "charmap/characters/cellcoverage.h"
#include "charmap/characters/characterdetailspopup.h"
#include "charmap/fontviewwindow.h"

#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QListWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QtTest>

using namespace lettrino;
using namespace lettrino::fontinfo;

// Each test works on a main window of its own, made in init() and destroyed in cleanup(), so no
// chosen family, selection or built index of that window is carried over.
class TestFontInfoWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fontInfoOfTheShownFace();
    void chooseAFontThatHoldsTheCharacter();
    void detailsAskWhichFontsHoldTheirCharacter();

private:
    void choose(const QString &family)
    {
        const QList<QListWidgetItem *> found = window->fontList()->findItems(family, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(family));
        // ClearAndSelect replaces the earlier selection; the list would otherwise keep the
        // previous family selected beside the new one.
        window->fontList()->setCurrentItem(found.first(), QItemSelectionModel::ClearAndSelect);
    }
    // Finds an action by its object name, so the strings passed here have to match the names the
    // window gives its actions.
    QAction *action(const char *name) const
    {
        return window->findChild<QAction *>(QString::fromLatin1(name));
    }

    // Owns the window. The dialogs the tests look up are its children and go with it, so no test
    // deletes them.
    std::unique_ptr<fmMain> window;
};

void TestFontInfoWindow::init()
{
    window = std::make_unique<fmMain>();
    window->Form_Load();
    window->showMaximized();
    // The shortcut test sends keys, and shortcuts work in an active window.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void TestFontInfoWindow::cleanup()
{
    window.reset();
}

void TestFontInfoWindow::fontInfoOfTheShownFace()
{
    choose(QStringLiteral("Lettrino Info Pair Han"));
    QCOMPARE(window->grid()->gridFont().family(), QStringLiteral("Lettrino Info Pair Han"));
    window->grid()->setFocus();
    QTest::keyClick(window->grid(), Qt::Key_I, Qt::ControlModifier);
    FontInfoDialog *dialog = nullptr;
    // The dialog may come up after the key press has been handled, so the search is repeated while
    // events run. The assignment inside the condition keeps the pointer that was found.
    QTRY_VERIFY((dialog = window->findChild<FontInfoDialog *>()));
    QCOMPARE(dialog->info().family, QStringLiteral("Lettrino Info Pair Han"));
    // 0x0008 is the editable right, the word the dialog's text is searched for below.
    QCOMPARE(dialog->info().fsType, quint16(0x0008));
    QCOMPARE(dialog->info().files.size(), 1);
    QVERIFY(dialog->info().files.first().collection);
    QVERIFY(dialog->findChild<QTextBrowser *>()->toPlainText().contains(QStringLiteral("可编辑")));

    // Choosing a block shows its first page with its first code point selected.
    QSignalSpy went(dialog, &FontInfoDialog::goToCodePoint);
    QTableWidget *blocks = dialog->blockTable();
    for (int row = 0; row < blocks->rowCount(); ++row) {
        // The signal is emitted directly, in place of a key press or double click on the row. The
        // row is found by name, so the test does not depend on the table's sort order.
        if (blocks->item(row, 0)->text() == QLatin1String("CJK Unified Ideographs"))
            emit blocks->cellActivated(row, 0);
    }
    QCOMPARE(went.size(), 1);
    QCOMPARE(window->pageBase(), 0x4E00);
    QCOMPARE(window->grid()->currentCodePoint(), std::optional<char32_t>(0x4E00));
    dialog->close();
}

void TestFontInfoWindow::chooseAFontThatHoldsTheCharacter()
{
    choose(QStringLiteral("Lettrino Info Variable"));
    // The page comes first: 0x4E2D lies on the page that starts at 0x4E00, and a cell is selected
    // on the page being shown.
    window->characterMap().showPageOf(0x4E00);
    window->grid()->selectCodePoint(0x4E2D);
    action("mnFontsWithCharacter")->trigger();
    FontsWithCharacterDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = window->findChild<FontsWithCharacterDialog *>()));
    // The dialog can be there before its answer is, as the index of fonts may still be building.
    QTRY_VERIFY(dialog->answered());
    QListWidget *list = dialog->list();
    QCOMPARE(list->count(), 2);
    // The family name is kept under Qt::UserRole, apart from the text shown, which has the
    // character in front of it.
    QCOMPARE(list->item(0)->data(Qt::UserRole).toString(), QStringLiteral("Lettrino Info Pair Han"));
    QCOMPARE(list->item(1)->data(Qt::UserRole).toString(), QStringLiteral("Lettrino Info Sans"));

    emit list->itemClicked(list->item(1));
    QCOMPARE(window->fontList()->currentItem()->text(), QStringLiteral("Lettrino Info Sans"));
    QCOMPARE(window->fontList()->selectedItems().size(), 1);
    QCOMPARE(window->grid()->gridFont().family(), QStringLiteral("Lettrino Info Sans"));
    // The grid still shows the character asked about.
    QCOMPARE(window->pageBase(), 0x4E00);
    QCOMPARE(window->grid()->currentCodePoint(), std::optional<char32_t>(0x4E2D));

    // A second question is answered at once from the built index.
    dialog->close();
    // Closing may leave the dialog waiting for deletion. Unless that is carried out now, the next
    // search could find the old dialog, which already has its answer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window->findChild<FontsWithCharacterDialog *>());
    window->grid()->selectCodePoint(0x4E2E);
    action("mnFontsWithCharacter")->trigger();
    QTRY_VERIFY((dialog = window->findChild<FontsWithCharacterDialog *>()));
    // A plain QVERIFY with no retry: the answer must be there as soon as the dialog is found.
    QVERIFY(dialog->answered());
    QCOMPARE(dialog->list()->count(), 0);
}

void TestFontInfoWindow::detailsAskWhichFontsHoldTheirCharacter()
{
    choose(QStringLiteral("Lettrino Info Variable"));
    window->characterMap().showPageOf(0x4E00);
    window->grid()->selectCodePoint(0x4E2E);
    // The details of another cell than the current one, as the pointer brings them.
    auto *popup = window->grid()->findChild<CharacterDetailsPopup *>();
    QVERIFY(popup);
    const QFont font = window->grid()->gridFont();
    // The popup is handed 0x4E2D while the grid stays on 0x4E2E, so the two can be told apart in
    // what follows.
    popup->showFor(0x4E2D, font, CellCoverage(font), QRect(100, 100, 30, 30));
    auto *lines = popup->findChild<QLabel *>(QStringLiteral("characterDetailsLines"));
    QVERIFY(lines);
    emit lines->linkActivated(QStringLiteral("fonts"));

    FontsWithCharacterDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = window->findChild<FontsWithCharacterDialog *>()));
    QVERIFY(dialog->windowTitle().endsWith(QStringLiteral("U+4E2D")));
    QTRY_VERIFY(dialog->answered());
    // Two families hold 0x4E2D and none holds 0x4E2E, so this count also shows which character was
    // asked about.
    QCOMPARE(dialog->list()->count(), 2);
    QCOMPARE(dialog->list()->item(0)->data(Qt::UserRole).toString(),
             QStringLiteral("Lettrino Info Pair Han"));
    // Asking from the details must not move the grid's selection.
    QCOMPARE(window->grid()->currentCodePoint(), std::optional<char32_t>(0x4E2E));
    dialog->close();
}

QTEST_MAIN(TestFontInfoWindow)
#include "test_fontinfo_window.moc"
