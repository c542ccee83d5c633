#include "app/mainwindow.h"
#include "charmap/pagemodel.h"
#include "mainwindowfixture.h"
#include "testsupport.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace lettrino;

// A seeded run of random clicks, key presses, typing, resizes and menu commands. After
// every event the program must still run, the page must be a valid one shown by the
// label, the window must be enabled and the pointer back to the default. Dialogs that
// commands open are answered at once; an untrapped error is a finding.
class TestMonkey : public QObject
{
    Q_OBJECT

private slots:
    void randomEvents();

private:
    void clickSomewhere();
    void pressKey();
    void typeIntoSizeBox();
    void resizeWindow();
    void triggerMenuCommand();

    // Reseeded by randomEvents. The helpers take their choices from it, so adding or reordering a
    // draw changes the rest of a seeded run.
    QRandomGenerator rng {0};
    // Points at the window local to randomEvents, which sets it before any helper runs; not owned.
    fmMain *window = nullptr;
    QList<QWidget *> targets;
    QList<QAction *> commands;
};

void TestMonkey::clickSomewhere()
{
    QWidget *target = targets[rng.bounded(int(targets.size()))];
    // A hidden or empty target uses up the event with one draw and no click; the checks in
    // randomEvents still follow.
    if (!target->isVisible() || target->width() <= 0 || target->height() <= 0)
        return;
    QWidget *receiver = target;
    // A scroll area takes mouse input on its viewport, not on its frame.
    if (auto *view = qobject_cast<QAbstractScrollArea *>(target))
        receiver = view->viewport();
    // The viewport can be empty even when its target is not; the limit of 1 then gives position 0.
    // A width of 300 gives 0 to 299.
    const QPoint at(rng.bounded(std::max(1, receiver->width())),
                    rng.bounded(std::max(1, receiver->height())));
    // NoModifier stands twice, so about half of the clicks are plain.
    const Qt::KeyboardModifiers modifiers[]
        = {Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier};
    QTest::mouseClick(receiver, Qt::LeftButton, modifiers[rng.bounded(4)], at);
}

void TestMonkey::pressKey()
{
    const Qt::Key keys[]
        = {Qt::Key_Tab,   Qt::Key_Backtab, Qt::Key_Up,       Qt::Key_Down,   Qt::Key_Left,
           Qt::Key_Right, Qt::Key_PageUp,  Qt::Key_PageDown, Qt::Key_Home,   Qt::Key_End,
           Qt::Key_Space, Qt::Key_Return,  Qt::Key_Escape,   Qt::Key_Delete, Qt::Key_Backspace,
           Qt::Key_1,     Qt::Key_5,       Qt::Key_Minus,    Qt::Key_Period, Qt::Key_E,
           Qt::Key_Less,  Qt::Key_Greater, Qt::Key_S,        Qt::Key_A};
    const Qt::KeyboardModifiers modifiers[]
        = {Qt::NoModifier, Qt::NoModifier, Qt::AltModifier, Qt::ShiftModifier, Qt::ControlModifier};
    // Without a focused widget the window itself gets the key.
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        focus = window;
    QTest::keyClick(focus, keys[rng.bounded(int(std::size(keys)))],
                    modifiers[rng.bounded(int(std::size(modifiers)))]);
}

void TestMonkey::typeIntoSizeBox()
{
    auto *size = window->findChild<QComboBox *>(QStringLiteral("cbFontSize"));
    // Mixes plain numbers with text, control characters and values beyond the usual ranges: 1e999
    // is too large for a double, &HFFFFFFFFFF needs 40 bits.
    const QString pieces[] = {"",
                              "0",
                              "-0",
                              "12",
                              "10.5",
                              "1e999",
                              "&HFFFFFFFFFF",
                              "-5",
                              "abc",
                              "9999999999999999999999",
                              "\t\n",
                              QString(QChar(0)),
                              "72pt",
                              "&O777",
                              "1,5",
                              ".",
                              "+",
                              "128"};
    size->setEditText(pieces[rng.bounded(int(std::size(pieces)))]);
}

void TestMonkey::resizeWindow()
{
    // Draws 3 and 4 both reach default, so about two in five calls set a size, at most 2199 by
    // 1599 because the upper bound is excluded.
    switch (rng.bounded(5)) {
    case 0:
        window->showMinimized();
        break;
    case 1:
        window->showMaximized();
        break;
    case 2:
        window->showNormal();
        break;
    default:
        window->resize(rng.bounded(1, 2200), rng.bounded(1, 1600));
        break;
    }
}

void TestMonkey::triggerMenuCommand()
{
    if (!commands.isEmpty())
        commands[rng.bounded(int(commands.size()))]->trigger();
}

void TestMonkey::randomEvents()
{
    const quint32 seed = qEnvironmentVariableIsSet("LETTRINO_MONKEY_SEED")
        ? qEnvironmentVariableIntValue("LETTRINO_MONKEY_SEED")
        : 20261222u;
    const int events = qEnvironmentVariableIsSet("LETTRINO_MONKEY_EVENTS")
        ? qEnvironmentVariableIntValue("LETTRINO_MONKEY_EVENTS")
        : 3000;
    rng.seed(seed);

    const test::MessageCatcher catcher;
    const auto untrappedErrors = [&catcher] {
        return catcher.texts().filter(QRegularExpression(QStringLiteral("^运行时错误")));
    };

    const std::unique_ptr<fmMain> main = test::startMainWindow();
    QVERIFY(main);
    window = main.get();

    // The program's own controls; Qt's inner widgets (named qt_...) are reached through them.
    for (QWidget *w : main->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && name != QLatin1String("client")
            && !name.startsWith(QLatin1String("qt_")))
            targets << w;
    }
    // A menu that a key opened runs its own loop; close it as a person would.
    QTimer popupCloser;
    connect(&popupCloser, &QTimer::timeout, [] {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    popupCloser.start(50);
    for (QAction *a : main->findChildren<QAction *>()) {
        if (!a->objectName().startsWith(QLatin1String("mn")) || a->isSeparator() || a->menu())
            continue;
        if (a->objectName() != QLatin1String("mnQuit"))
            commands << a;
    }
    auto *label = main->findChild<QLabel *>(QStringLiteral("lbUnicodePage"));

    for (int i = 0; i < events; ++i) {
        switch (rng.bounded(10)) {
        case 0:
        case 1:
        case 2:
        case 3:
            clickSomewhere();
            break;
        case 4:
        case 5:
        case 6:
            pressKey();
            break;
        case 7:
            typeIntoSizeBox();
            break;
        case 8:
            resizeWindow();
            break;
        default:
            triggerMenuCommand();
            break;
        }
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        QCoreApplication::processEvents();

        const QString where = QStringLiteral("seed %1, event %2").arg(seed).arg(i);
        QVERIFY2(PageModel::isValidPageBase(main->pageBase()), qPrintable(where));
        QVERIFY2(label->text()
                     == QStringLiteral("U+") + QString::number(main->pageBase(), 16).toUpper(),
                 qPrintable(where));
        QVERIFY2(main->isEnabled(), qPrintable(where));
        QVERIFY2(!QGuiApplication::overrideCursor(), qPrintable(where));
        const QStringList untrapped = untrappedErrors();
        QVERIFY2(untrapped.isEmpty(),
                 qPrintable(where + QStringLiteral(": ") + untrapped.join(QStringLiteral("; "))));
    }
    window = nullptr;
}

QTEST_MAIN(TestMonkey)
#include "test_monkey.moc"
