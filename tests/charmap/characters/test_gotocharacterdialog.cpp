/*
 * Drives the dialog for going to a character with simulated keys, clicks and clipboard, and checks
 * which code point it ends up choosing. Text in the input box fills the list of matches and
 * enables the button, or else shows a message and leaves both without a choice. Enter, a
 * double-click or the static ask() then turns the current match into the result, which
 * chosenCodePoint() reports. ShownDialog and partsOf() are the common ground of the tests: they
 * give a visible dialog and its widgets, found by object name.
 */
#include "charmap/characters/gotocharacterdialog.h"

#include "coveragefonts.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace lettrino;

// Needed for the "firstListed" column, whose values travel from the table to QFETCH inside a
// QVariant.
Q_DECLARE_METATYPE(QList<char32_t>)

namespace {

// Plain pointers to widgets the dialog owns; they are valid no longer than the dialog is.
struct Parts {
    QLineEdit *input = nullptr;
    QLabel *message = nullptr;
    QTreeWidget *matches = nullptr;
    QPushButton *go = nullptr;
};

// A widget whose object name is not found comes back as null. ShownDialog::show() checks for that;
// a caller using partsOf() directly has no such check.
Parts partsOf(const GoToCharacterDialog &dialog)
{
    return {dialog.findChild<QLineEdit *>(QStringLiteral("goToInput")),
            dialog.findChild<QLabel *>(QStringLiteral("goToMessage")),
            dialog.findChild<QTreeWidget *>(QStringLiteral("goToMatches")),
            dialog.findChild<QPushButton *>(QStringLiteral("goToButton"))};
}

// The dialog as the user meets it: shown, with the input box focused.
struct ShownDialog {
    // Must be declared before parts: members are initialised in this order, and partsOf() searches
    // a dialog that already exists.
    GoToCharacterDialog dialog{test::coverageFont()};
    Parts parts = partsOf(dialog);

    // Returns false when the window is not exposed in time or a widget is missing. The result is a
    // bool because QVERIFY can only leave a void function, so the calling test has to verify it.
    bool show()
    {
        dialog.show();
        return QTest::qWaitForWindowExposed(&dialog) && parts.input && parts.message
            && parts.matches && parts.go;
    }
};

// Reads the code points in list order from the number stored under Qt::UserRole in column 1, not
// from the visible "U+..." text.
QList<char32_t> listedCodePoints(const QTreeWidget *matches)
{
    QList<char32_t> codePoints;
    for (int i = 0; i < matches->topLevelItemCount(); ++i)
        codePoints << matches->topLevelItem(i)->data(1, Qt::UserRole).toUInt();
    return codePoints;
}

} // namespace

class TestGoToCharacterDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void enterAccepts_data();
    void enterAccepts();
    void refusedInputStaysOpen_data();
    void refusedInputStaysOpen();
    void arrowKeysChooseAMatch();
    void doubleClickAccepts();
    void enterInTheListAcceptsOnce();
    void matchRowShowsGlyphCodePointAndName();
    void escapeCancels();
    void askReturnsTheChoice();
    void keyboardAndScreenReader();
};

void TestGoToCharacterDialog::initTestCase()
{
    QVERIFY(test::loadCoverageFonts());
}

void TestGoToCharacterDialog::enterAccepts_data()
{
    QTest::addColumn<QString>("typed");
    // True sends the text through the clipboard; the rows with characters outside ASCII use it
    // instead of simulated key presses.
    QTest::addColumn<bool>("paste");
    QTest::addColumn<uint>("chosen");
    QTest::addColumn<QList<char32_t>>("firstListed");

    QTest::newRow("bare hex") << "4E00" << false << 0x4E00u << QList<char32_t>{0x4E00};
    QTest::newRow("U+ prefix") << "U+1F600" << false << 0x1F600u << QList<char32_t>{0x1F600};
    QTest::newRow("0x prefix") << "0x1f600" << false << 0x1F600u << QList<char32_t>{0x1F600};
    QTest::newRow("pasted character") << "我" << true << 0x6211u << QList<char32_t>{0x6211};
    // Two UTF-16 units in the input box that must be read as one code point.
    QTest::newRow("pasted emoji") << "\U0001F600" << true << 0x1F600u << QList<char32_t>{0x1F600};
    // Both words occur in the names of U+1F600 and U+1F601, so the order of the matches is tested
    // too. Enter takes the first.
    QTest::newRow("name words") << "grinning face" << false << 0x1F600u
                                << QList<char32_t>{0x1F600, 0x1F601};
    QTest::newRow("name words any case") << "Grinning FACE" << false << 0x1F600u
                                         << QList<char32_t>{0x1F600, 0x1F601};
}

void TestGoToCharacterDialog::enterAccepts()
{
    QFETCH(QString, typed);
    QFETCH(bool, paste);
    QFETCH(uint, chosen);
    QFETCH(QList<char32_t>, firstListed);

    ShownDialog shown;
    QVERIFY(shown.show());
    GoToCharacterDialog &dialog = shown.dialog;
    const Parts &parts = shown.parts;
    // With nothing typed there is nowhere to go yet.
    QVERIFY(!parts.go->isEnabled());

    if (paste) {
        QGuiApplication::clipboard()->setText(typed);
        QTest::keySequence(parts.input, QKeySequence::Paste);
        // Makes sure the paste itself worked before the matches are judged.
        QCOMPARE(parts.input->text(), typed);
    } else {
        QTest::keyClicks(parts.input, typed);
    }
    // Compares only the start of the list, so further matches may follow. A list that is too short
    // gives a shorter mid() and fails.
    QCOMPARE(listedCodePoints(parts.matches).mid(0, firstListed.size()), firstListed);
    QVERIFY(parts.go->isEnabled());

    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QTest::keyClick(parts.input, Qt::Key_Return);
    // Exactly one: Enter in an input box can also trigger a dialog's default button, and the
    // dialog must not accept twice.
    QCOMPARE(accepted.size(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The choice has to outlive the closing, since callers read it afterwards.
    QCOMPARE(dialog.chosenCodePoint(), std::optional<char32_t>(chosen));
}

void TestGoToCharacterDialog::refusedInputStaysOpen_data()
{
    QTest::addColumn<QString>("typed");
    // A fragment is enough, so the rest of the wording can change without breaking the test.
    QTest::addColumn<QString>("messagePart");

    // Valid hex, yet refused: a surrogate is no character by itself.
    QTest::newRow("surrogate") << "D800" << "代理";
    QTest::newRow("surrogate with prefix") << "U+DFFF" << "代理";
    // The message must name the last code point that is allowed.
    QTest::newRow("beyond last code point") << "U+110000" << "10FFFF";
    QTest::newRow("no such name") << "xyzzy plugh" << "没有";
}

void TestGoToCharacterDialog::refusedInputStaysOpen()
{
    QFETCH(QString, typed);
    QFETCH(QString, messagePart);

    ShownDialog shown;
    QVERIFY(shown.show());
    GoToCharacterDialog &dialog = shown.dialog;
    const Parts &parts = shown.parts;

    QTest::keyClicks(parts.input, typed);
    QVERIFY2(parts.message->text().contains(messagePart), qPrintable(parts.message->text()));
    QVERIFY(parts.message->isVisible());
    // A screen reader user stays in the input box, so the reason for the refusal has to be
    // readable from there.
    QCOMPARE(parts.input->accessibleDescription(), parts.message->text());
    QCOMPARE(parts.matches->topLevelItemCount(), 0);
    QVERIFY(!parts.go->isEnabled());

    // finished is emitted for acceptance and rejection alike, so a count of zero shows that the
    // dialog did not close in either way.
    QSignalSpy finished(&dialog, &QDialog::finished);
    QTest::keyClick(parts.input, Qt::Key_Return);
    dialog.accept(); // also a direct call, as a button could make it
    QCOMPARE(finished.size(), 0);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.chosenCodePoint(), std::nullopt);

    // Mending the input clears the message.
    parts.input->setText(QStringLiteral("4E00"));
    QVERIFY(!parts.message->isVisible());
    // The same dialog recovers without being reopened.
    QVERIFY(parts.go->isEnabled());
}

void TestGoToCharacterDialog::arrowKeysChooseAMatch()
{
    ShownDialog shown;
    QVERIFY(shown.show());
    GoToCharacterDialog &dialog = shown.dialog;
    const Parts &parts = shown.parts;
    QTest::keyClicks(parts.input, QStringLiteral("grinning face"));
    // The first match is current from the start, so one Down already reaches the second, U+1F601.
    QTest::keyClick(parts.input, Qt::Key_Down);
    // The arrow keys move through the list while the focus stays in the box, so typing can go on.
    QVERIFY(parts.input->hasFocus());
    QCOMPARE(dialog.chosenCodePoint(), std::optional<char32_t>(0x1F601));
    QTest::keyClick(parts.input, Qt::Key_Up);
    QCOMPARE(dialog.chosenCodePoint(), std::optional<char32_t>(0x1F600));
    // Leaves the second match current, so that Enter is seen to take the chosen row and not simply
    // the first.
    QTest::keyClick(parts.input, Qt::Key_Down);
    QTest::keyClick(parts.input, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.chosenCodePoint(), std::optional<char32_t>(0x1F601));
}

void TestGoToCharacterDialog::doubleClickAccepts()
{
    ShownDialog shown;
    QVERIFY(shown.show());
    GoToCharacterDialog &dialog = shown.dialog;
    const Parts &parts = shown.parts;
    parts.input->setText(QStringLiteral("grinning face"));
    // The second row, because the first would be chosen even if the clicks had no effect.
    QTreeWidgetItem *second = parts.matches->topLevelItem(1);
    QVERIFY(second);
    // The rectangle is in viewport coordinates, which is why the mouse events go to the viewport
    // and not to the tree itself.
    const QRect rect = parts.matches->visualItemRect(second);
    // As a real double-click comes: a click, then the second press as a double-click.
    QTest::mouseClick(parts.matches->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(parts.matches->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.chosenCodePoint(), std::optional<char32_t>(0x1F601));
}

void TestGoToCharacterDialog::enterInTheListAcceptsOnce()
{
    ShownDialog shown;
    QVERIFY(shown.show());
    const Parts &parts = shown.parts;
    QTest::keyClicks(parts.input, QStringLiteral("grinning face"));
    parts.matches->setFocus();
    QTest::keyClick(parts.matches, Qt::Key_Down);
    QSignalSpy accepted(&shown.dialog, &QDialog::accepted);
    // In the list Enter can both activate the row and reach the dialog's default button; together
    // they must count as one acceptance.
    QTest::keyClick(parts.matches, Qt::Key_Return);
    QCOMPARE(accepted.size(), 1);
    QCOMPARE(shown.dialog.chosenCodePoint(), std::optional<char32_t>(0x1F601));
}

void TestGoToCharacterDialog::matchRowShowsGlyphCodePointAndName()
{
    // Never shown: filling the list must depend on the text alone, not on the window being
    // visible.
    GoToCharacterDialog dialog(test::coverageFont());
    const Parts parts = partsOf(dialog);
    parts.input->setText(QStringLiteral("combining acute accent"));
    const QTreeWidgetItem *row = parts.matches->topLevelItem(0);
    QVERIFY(row);
    QCOMPARE(row->text(0), QStringLiteral("\u25CC\u0301"));
    QCOMPARE(row->font(0).family(), test::kCoverageFamily);
    // Without this Qt could draw the glyph from another font and the list would promise a
    // character the font lacks.
    QVERIFY(row->font(0).styleStrategy() & QFont::NoFontMerging);
    QCOMPARE(row->text(1), QStringLiteral("U+0301"));
    QCOMPARE(row->text(2), QStringLiteral("COMBINING ACUTE ACCENT"));
    // Column 0 shows a bare glyph, which says little when read aloud, so its accessible text
    // carries code point and name.
    QCOMPARE(row->data(0, Qt::AccessibleTextRole).toString(),
             QStringLiteral("U+0301 COMBINING ACUTE ACCENT"));

    // A code point without a name is listed by its kind, on a shade when the font lacks it.
    parts.input->setText(QStringLiteral("FFFE"));
    // Looked up again because the new text brings new matches; the earlier pointer belongs to the
    // old list.
    row = parts.matches->topLevelItem(0);
    QVERIFY(row);
    QCOMPARE(row->text(2), QStringLiteral("非字符"));
    // NoBrush is the style of an item without a background, so any other style means that a shade
    // was set.
    QVERIFY(row->background(0).style() != Qt::NoBrush);
}

void TestGoToCharacterDialog::escapeCancels()
{
    ShownDialog shown;
    QVERIFY(shown.show());
    GoToCharacterDialog &dialog = shown.dialog;
    const Parts &parts = shown.parts;
    // A valid match is current when Escape comes, so the test shows that a possible choice does
    // not turn into an acceptance.
    QTest::keyClicks(parts.input, QStringLiteral("4E00"));
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    QTest::keyClick(parts.input, Qt::Key_Escape);
    QCOMPARE(rejected.size(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestGoToCharacterDialog::askReturnsTheChoice()
{
    // ask() blocks until the dialog closes, so the answer is queued beforehand: the zero timer
    // fires once the dialog's own event loop runs. The text and key are captured by value because
    // answer() has returned by then.
    const auto answer = [](const QString &typed, Qt::Key key) {
        QTimer::singleShot(0, [typed, key] {
            // ask() hands out no pointer to its dialog, so it is found as the active modal widget.
            auto *dialog = qobject_cast<GoToCharacterDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QLineEdit *input = partsOf(*dialog).input;
            QTest::keyClicks(input, typed);
            QTest::keyClick(input, key);
        });
    };
    answer(QStringLiteral("U+4E00"), Qt::Key_Return);
    QCOMPARE(GoToCharacterDialog::ask(nullptr, test::coverageFont()), std::optional<char32_t>(0x4E00));
    answer(QStringLiteral("U+4E00"), Qt::Key_Escape);
    // Escape gives no value although the same valid input was typed as before.
    QCOMPARE(GoToCharacterDialog::ask(nullptr, test::coverageFont()), std::nullopt);
}

void TestGoToCharacterDialog::keyboardAndScreenReader()
{
    ShownDialog shown;
    QVERIFY(shown.show());
    GoToCharacterDialog &dialog = shown.dialog;
    const Parts &parts = shown.parts;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("转到字符"));
    QVERIFY(parts.input->hasFocus());
    QVERIFY(!parts.input->accessibleName().isEmpty());
    QVERIFY(!parts.matches->accessibleName().isEmpty());
    // The mask is compared with the whole of Qt::TabFocus, so Tab must be able to reach both the
    // box and the list.
    QCOMPARE(parts.input->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    QCOMPARE(parts.matches->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    // The label's access key reaches the box.
    const auto labels = dialog.findChildren<QLabel *>();
    // One label that has both the input box as its buddy and an "&" in its text is enough; other
    // labels may have neither.
    bool buddied = false;
    for (const QLabel *label : labels)
        buddied = buddied || (label->buddy() == parts.input && label->text().contains(QLatin1Char('&')));
    QVERIFY(buddied);
}

// The macro supplies main() with the application object that the widgets and the clipboard need.
QTEST_MAIN(TestGoToCharacterDialog)
#include "test_gotocharacterdialog.moc"
