/*
 * Drives frmAbout as a user would, with real key presses, clicks and a grabbed image, and compares
 * its look and behaviour with fixed expectations. Each test runs in a new temporary folder that is
 * also the current one, with PATH set to a folder inside it, so the programs installed on the
 * machine play no part. Where a fake system information program runs, the two sides talk through
 * marker files, and the cleanup after the test lets that program finish. The last test goes
 * through the main window's menu instead of making the dialog itself.
 */
#include "fakesysinfo.h"
#include "testsupport.h"

#include "about/aboutdialog.h"
#include "app/mainwindow.h"
#include "common/twips.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace lettrino;

namespace {

bool exists(const QString &path)
{
    // Looks at the file system anew on each call, which the QTRY_VERIFY loops need while they poll
    // for a marker file.
    return QFileInfo::exists(path);
}

} // namespace

// Lets a TwipsRect travel through the test table as a column value; it has to stand before the
// first addColumn or QFETCH of that type.
Q_DECLARE_METATYPE(TwipsRect)

class TestAboutDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these four by name: the first two run once around the whole set, init and
    // cleanup around each test and each row of its data.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void window();
    void controlPlaces_data();
    void controlPlaces();
    void textsAndNames();
    void separatorLines();
    void keyboard();
    void keysClose_data();
    void keysClose();
    void enterOnSysInfoStartsProgram();
    void noProgramShowsMessage_data();
    void noProgramShowsMessage();
    void aboutMenuShowsNewModalDialog();

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    void showActive(frmAbout &dialog);

    // Replaced by init(), which deletes the previous test's folder; the last one goes with the
    // test object, after cleanupTestCase() has left it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_savedPath;
    QString m_savedCwd;
};

void TestAboutDialog::initTestCase()
{
    m_savedPath = qgetenv("PATH");
    m_savedCwd = QDir::currentPath();
}

void TestAboutDialog::cleanupTestCase()
{
    qputenv("PATH", m_savedPath);
    QDir::setCurrent(m_savedCwd);
}

void TestAboutDialog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path()));
    // PATH names an empty folder: there is no system information program unless a test
    // puts one there.
    QVERIFY(QDir().mkpath(path("empty")));
    qputenv("PATH", path("empty").toLocal8Bit());
}

// Runs after a failed test too. Only a folder holding "started" has a program to release; opening
// "release" for writing is enough to create it. Waiting for "done" keeps the next init() from
// deleting the folder under a running script.
void TestAboutDialog::cleanup()
{
    // Lets a fake program that was started end.
    for (const QString &name : QDir(m_dir->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir directory(path(name));
        if (!exists(directory.filePath(QStringLiteral("started"))))
            continue;
        QFile release(directory.filePath(QStringLiteral("release")));
        QVERIFY(release.open(QIODevice::WriteOnly));
        QTRY_VERIFY(exists(directory.filePath(QStringLiteral("done"))));
    }
}

// Key tests need the window active and not just visible, because QApplication::focusWidget() is
// null until then.
void TestAboutDialog::showActive(frmAbout &dialog)
{
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
}

void TestAboutDialog::window()
{
    frmAbout dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("关于 Lettrino"));
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
    QVERIFY(!dialog.windowIcon().isNull());

    // The dialog is fixed in size, and its client area is placed in twips from the screen's
    // corner.
    const QRect client = twipsToPixels({4740, 4290, 5730, 2760});
    // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
    QCOMPARE(dialog.minimumSize(), client.size());
    QCOMPARE(dialog.maximumSize(), client.size());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // geometry() leaves out the window frame, so this compares the client area. The shift matters
    // where the primary screen does not start at 0,0 of the desktop.
    QCOMPARE(dialog.geometry(),
             client.translated(QGuiApplication::primaryScreen()->geometry().topLeft()));
}

void TestAboutDialog::controlPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<TwipsRect>("place");
    QTest::newRow("cmdOK") << "cmdOK" << TwipsRect {4073, 1557, 1491, 362};
    QTest::newRow("lblDisclaimer") << "lblDisclaimer" << TwipsRect {240, 1560, 3630, 825};
    QTest::newRow("lblVersion") << "lblVersion" << TwipsRect {960, 720, 3885, 225};
    QTest::newRow("lblTitle") << "lblTitle" << TwipsRect {960, 120, 3885, 480};
    QTest::newRow("cmdSysInfo") << "cmdSysInfo" << TwipsRect {4073, 2028, 1491, 362};
}

// The dialog is never shown here, so the constructor alone must have put each control in its
// place.
void TestAboutDialog::controlPlaces()
{
    QFETCH(QString, name);
    QFETCH(TwipsRect, place);
    frmAbout dialog;
    QWidget *control = dialog.findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), twipsToPixels(place));
}

void TestAboutDialog::textsAndNames()
{
    frmAbout dialog;
    // A missing label gives an empty text, so the comparison fails with a message instead of
    // following a null pointer. The tooltip check relies on the version text having been compared
    // first.
    const auto text = [&](const char *name) {
        const QLabel *label = dialog.findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    };
    QCOMPARE(text("lblTitle"), QStringLiteral("Marbek Lettrino 字体查看程序"));
    QCOMPARE(text("lblVersion"), QStringLiteral("1.2 版"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lblVersion"))->toolTip(),
             QStringLiteral("文件版本 1.02.0016"));
    // The rights notice is one sentence in Chinese.
    const QString notice = text("lblDisclaimer");
    QVERIFY(notice.endsWith(QStringLiteral("。")));
    QCOMPARE(notice.count(QStringLiteral("。")), 1);

    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"));
    auto *sysInfo = dialog.findChild<QPushButton *>(QStringLiteral("cmdSysInfo"));
    QVERIFY(ok && sysInfo);
    QCOMPARE(ok->text(), QStringLiteral("确定"));
    QCOMPARE(sysInfo->text(), QStringLiteral("系统信息(&S)..."));

    // The icon label takes the size of the program icon.
    const QLabel *icon = dialog.findChild<QLabel *>(QStringLiteral("picIcon"));
    QVERIFY(icon);
    QVERIFY(!icon->pixmap().isNull());
    QCOMPARE(icon->geometry(), QRect(twipsToPixelsX(240), twipsToPixelsY(240), 16, 16));

    // The search goes through nested children as well; a named control without an accessible name
    // fails with its object name in the message.
    for (QWidget *control : dialog.findChildren<QWidget *>()) {
        if (control->objectName().isEmpty())
            continue;
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
    }
}

void TestAboutDialog::separatorLines()
{
    frmAbout dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage image = dialog.grab().toImage();
    // The end points, widths and colours come from the dialog's own table, so this tests the
    // painting and not the numbers in the table.
    for (const SeparatorLine &line : frmAbout::Line1) {
        const int y = twipsToPixelsY(line.y1);
        const int x1 = twipsToPixelsX(line.x1);
        const int x2 = twipsToPixelsX(line.x2);
        // Each line is as thick as its width says, at both ends and in the middle, and
        // reaches no further than its end points.
        for (const int x : {x1, (x1 + x2) / 2, x2 - 1}) {
            QList<int> rows;
            for (int row = y - 3; row <= y + 3; ++row)
                if (image.pixelColor(x, row) == line.colour)
                    rows << row;
            // Seven rows around y are searched, but a match may lie at most one row off: a line
            // two pixels thick may fill y-1 and y, or y and y+1. Comparing the count first means
            // first() and last() are not called on an empty list when a line has a width.
            QCOMPARE(rows.size(), line.widthPixels);
            QVERIFY(rows.first() >= y - 1 && rows.last() <= y + 1);
        }
        QVERIFY(image.pixelColor(x1 - 3, y) != line.colour);
        QVERIFY(image.pixelColor(x2 + 3, y) != line.colour);
    }
}

void TestAboutDialog::keyboard()
{
    frmAbout dialog;
    showActive(dialog);
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"));
    auto *sysInfo = dialog.findChild<QPushButton *>(QStringLiteral("cmdSysInfo"));
    QVERIFY(ok->isDefault());
    QCOMPARE(QApplication::focusWidget(), ok);
    // Tab goes from OK to the system information button and back to OK, so these two are the only
    // stops.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), sysInfo);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ok);
    QVERIFY(dialog.isVisible());
}

void TestAboutDialog::keysClose_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("escape") << int(Qt::Key_Escape);
    QTest::newRow("enter") << int(Qt::Key_Return);
    // The keypad's key has its own code in Qt, so it gets its own row.
    QTest::newRow("keypad enter") << int(Qt::Key_Enter);
}

void TestAboutDialog::keysClose()
{
    QFETCH(int, key);
    frmAbout dialog;
    showActive(dialog);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QVERIFY(!dialog.isVisible());
}

void TestAboutDialog::enterOnSysInfoStartsProgram()
{
    QVERIFY(!test::writeFakeSysInfo(path("bin"), QStringLiteral("hardinfo2")).isEmpty());
    qputenv("PATH", path("bin").toLocal8Bit());
    frmAbout dialog;
    showActive(dialog);
    auto *sysInfo = dialog.findChild<QPushButton *>(QStringLiteral("cmdSysInfo"));
    sysInfo->setFocus(Qt::TabFocusReason);
    // OK is the dialog's default button, yet Return must press the button that has the focus. The
    // dialog still being visible below shows that OK was not pressed.
    QTest::keyClick(sysInfo, Qt::Key_Return);

    // The program runs on, and the dialog stays open with no message.
    QTRY_VERIFY(exists(path("bin/started")));
    // "done" cannot exist yet, since nothing writes "release" before cleanup().
    QVERIFY(!exists(path("bin/done")));
    QVERIFY(dialog.isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TestAboutDialog::noProgramShowsMessage_data()
{
    QTest::addColumn<bool>("placed"); // a hardinfo2 on PATH that does not start
    QTest::newRow("none on path") << false;
    QTest::newRow("program that does not start") << true;
}

void TestAboutDialog::noProgramShowsMessage()
{
    QFETCH(bool, placed);
    if (placed) {
        // Goes into the folder init() put on PATH. The file is executable, so it can be found, but
        // its interpreter does not exist and the start fails; the user must see the same message
        // as with no program at all.
        QFile program(path("empty/hardinfo2"));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write("#!/nonexistent/interpreter\n");
        program.close();
        QVERIFY(program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    frmAbout dialog;
    showActive(dialog);
    // Has to exist before the click, because the message comes and goes while click() runs.
    const test::MessageCatcher catcher;
    dialog.findChild<QPushButton *>(QStringLiteral("cmdSysInfo"))->click();
    QCOMPARE(catcher.closed(), 1);
    const QList<test::ShownMessage> shown = catcher.messages();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("此时系统信息不可用"));
    QCOMPARE(shown[0].caption, QStringLiteral("Lettrino"));
    QCOMPARE(shown[0].icon, QMessageBox::NoIcon);
    QCOMPARE(shown[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(dialog.isVisible());
}

void TestAboutDialog::aboutMenuShowsNewModalDialog()
{
    fmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *about = window.findChild<QAction *>(QStringLiteral("mnAbout"));
    QVERIFY(about);

    for (int showing = 1; showing <= 2; ++showing) {
        // The starting values are all wrong on purpose, owner included, so the checks below pass
        // only if the answerer really saw the dialog. What it sees is copied out because the
        // dialog no longer exists afterwards; the QPointer turns null when that happens. The
        // second round shows that the command works again after the first dialog is gone.
        QPointer<QWidget> shown;
        QString name;
        bool modal = false;
        QWidget *owner = &window;
        test::ModalAnswerer answerer([&](QWidget *dialog) {
            shown = dialog;
            name = dialog->objectName();
            modal = dialog->isModal() && dialog->windowModality() == Qt::ApplicationModal;
            owner = dialog->parentWidget();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        about->trigger();
        QCOMPARE(answerer.answered(), 1);
        QCOMPARE(name, QStringLiteral("frmAbout"));
        QVERIFY(modal);
        QCOMPARE(owner, nullptr);
        // The dialog is closed and already destroyed when the command returns.
        QVERIFY(shown.isNull());
    }
}

// Creates the QApplication that widgets need; the moc file is included because the Q_OBJECT class
// is defined in this source file.
QTEST_MAIN(TestAboutDialog)
#include "test_aboutdialog.moc"
