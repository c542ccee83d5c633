#include "mainwindowfixture.h"
#include "pdflayout.h"
#include "testsupport.h"

#include "app/fontlistbox.h"
#include "app/mainwindow.h"
#include "charmap/fontviewwindow.h"
#include "printing/printdestination.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cups/cups.h>

#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace lettrino;

namespace {

// Whether the test has a mount namespace of its own, in which it may mount a small file
// system that fills up; it goes with the process.
bool g_privateMounts = false;

} // namespace

// Printing faults met through the whole window: each run ends with the program going on,
// the user told in Chinese what failed, the window enabled, nothing of the user's choice
// lost, and the next print run working.
class TestPrintingFaults : public QObject
{
    Q_OBJECT

public:
    static void initMain();

private slots:
    void init();
    void cleanup();

    void unwritablePdfPath_data();
    void unwritablePdfPath();
    void queueFaults_data();
    void queueFaults();
    void oddFontsPrint();
    void writeFaults_data();
    void writeFaults();
    void nonRegularTargetRefused_data();
    void nonRegularTargetRefused();
    void targetsThatPrint_data();
    void targetsThatPrint();

private:
    // Triggers the print command; returns the texts of the message boxes it showed.
    QStringList printAndAnswer();
    void selectFonts(const QStringList &names);
    void checkStillWorking();
    PrinterChoice pdfChoice(const QString &file) const;

    std::unique_ptr<fmMain> window;
    QTemporaryDir dir;
};

void TestPrintingFaults::init()
{
    window = test::startMainWindow({}, test::WindowShow::Normal);
    QVERIFY(window);
    // A page other than the first and a style, to see that a failed run loses nothing.
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("cmPageDown")),
                      Qt::LeftButton);
    QTest::mouseClick(window->findChild<QWidget *>(QStringLiteral("Check1")), Qt::LeftButton);
}

void TestPrintingFaults::cleanup()
{
    cupsSetServer(nullptr);
    window.reset();
}

PrinterChoice TestPrintingFaults::pdfChoice(const QString &file) const
{
    PrinterChoice choice;
    choice.output = PrinterChoice::Output::PdfFile;
    choice.pdfFileName = file;
    return choice;
}

QStringList TestPrintingFaults::printAndAnswer()
{
    return test::closingMessageBoxes(
        [this] { window->findChild<QAction *>(QStringLiteral("mnPrintSample"))->trigger(); });
}

void TestPrintingFaults::selectFonts(const QStringList &names)
{
    FontListBox *list = window->fontList();
    list->clearSelection();
    for (const QString &name : names) {
        const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(name));
        found.first()->setSelected(true);
    }
}

void TestPrintingFaults::checkStillWorking()
{
    QVERIFY(window->isVisible());
    QVERIFY(window->isEnabled());
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(window->pageBase(), 0x100);
    QVERIFY(window->grid()->gridFont().bold());
    QCOMPARE(window->fontList()->selectedCount() > 0, true);

    // The next run on a good target prints.
    const QString good = dir.filePath(QStringLiteral("after-fault.pdf"));
    window->printDestination().setChoice(pdfChoice(good));
    const QStringList messages = printAndAnswer();
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    QVERIFY(QFileInfo(good).size() > 0);
    QVERIFY(!test::readPdfLayout(good).isEmpty());
    QVERIFY(window->isEnabled());
}

void TestPrintingFaults::unwritablePdfPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("cause");
    QTest::newRow("folder that does not exist") << "/nonexistent-lettrino/dir/out.pdf"
                                                << "";
    QTest::newRow("inside a file") << "file-not-folder/out.pdf"
                                   << "";
    // One character more than a name may have: the spool is written, the rename fails.
    QTest::newRow("name longer than the file system allows") << QString(252, u'a') + ".pdf"
                                                             << "文件名太长";
}

void TestPrintingFaults::unwritablePdfPath()
{
    QFETCH(QString, path);
    QFETCH(QString, cause);
    QFile blocker(dir.filePath(QStringLiteral("file-not-folder")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    if (!path.startsWith(u'/'))
        path = dir.filePath(path);

    selectFonts({QStringLiteral("Lettrino Test Sans")});
    window->printDestination().setChoice(pdfChoice(path));
    const QStringList messages = printAndAnswer();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(QStringLiteral("PDF")), qPrintable(messages.first()));
    QVERIFY2(messages.first().contains(cause), qPrintable(messages.first()));
    QVERIFY(messages.first().startsWith(QStringLiteral("打印样张失败")));
    QCOMPARE(
        QDir(dir.path()).entryList({QStringLiteral(".lettrino-*")}, QDir::Files | QDir::Hidden),
        QStringList());
    checkStillWorking();
}

void TestPrintingFaults::queueFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("cause"); // what the message says, in Chinese

    QTest::newRow("queue removed after setup") << "removed"
                                               << "不可用";
    QTest::newRow("queue refuses jobs") << "refusing"
                                        << "不接受打印作业";
    QTest::newRow("print server gone before the run") << "server gone"
                                                      << "不可用";
    // The server answered when the document opened and is gone when it is handed over.
    QTest::newRow("print server gone during the run") << "server gone mid-run"
                                                      << "无法连接打印服务";
}

void TestPrintingFaults::queueFaults()
{
    QFETCH(QString, fault);
    QFETCH(QString, cause);
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER")
        || qEnvironmentVariableIsEmpty("LETTRINO_CUPS_PPD"))
        LETTRINO_SKIP_WITHOUT_PRINT_SERVER();
    const auto run = [](const QString &program, const QStringList &arguments) {
        QProcess process;
        process.start(program, arguments);
        return process.waitForFinished(30000) && process.exitCode() == 0;
    };
    const QString queue = QStringLiteral("LettrinoFault%1").arg(QCoreApplication::applicationPid());
    QVERIFY(run("lpadmin",
                {"-p", queue, "-E", "-v", "file:///dev/null", "-P",
                 qEnvironmentVariable("LETTRINO_CUPS_PPD")}));
    const auto removeQueue = qScopeGuard([&] { run("lpadmin", {"-x", queue}); });
    PrinterChoice choice;
    choice.printerName = queue;
    window->printDestination().setChoice(choice);

    // From a stopped server's socket the program reaches no print server.
    const QByteArray stopped = QFile::encodeName(dir.filePath(QStringLiteral("stopped.sock")));
    QTimer midRun;
    if (fault == QLatin1String("removed")) {
        QVERIFY(run("lpadmin", {"-x", queue}));
    } else if (fault == QLatin1String("refusing")) {
        QVERIFY(run("cupsreject", {queue}));
    } else if (fault == QLatin1String("server gone")) {
        cupsSetServer(stopped.constData());
    } else {
        // The run processes events once its document is open.
        midRun.setSingleShot(true);
        connect(&midRun, &QTimer::timeout, [&] { cupsSetServer(stopped.constData()); });
        midRun.start(0);
    }

    selectFonts({QStringLiteral("Lettrino Test Sans")});
    const QStringList messages = printAndAnswer();
    cupsSetServer(nullptr);
    QCOMPARE(messages.size(), 1);
    const QString message = messages.first();
    QVERIFY2(message.startsWith(QStringLiteral("打印样张失败")), qPrintable(message));
    QVERIFY2(message.contains(queue), qPrintable(message));
    QVERIFY2(message.contains(cause), qPrintable(message));
    // Whatever the print library says in English comes after the program's own words.
    const QString rest = QString(message).remove(queue);
    const qsizetype english = rest.indexOf(QRegularExpression(QStringLiteral("[A-Za-z]")));
    QVERIFY2(english < 0 || english > rest.indexOf(cause), qPrintable(message));
    checkStillWorking();
}

void TestPrintingFaults::oddFontsPrint()
{
    // A font with no ASCII glyphs, one far too wide for a line, and a Chinese one.
    const QStringList odd = {QStringLiteral("Lettrino Test Symbol"),
                             QStringLiteral("Lettrino Test Wide"), QStringLiteral("测试黑体")};
    selectFonts(odd);
    const QString file = dir.filePath(QStringLiteral("odd.pdf"));
    window->printDestination().setChoice(pdfChoice(file));
    const QStringList messages = printAndAnswer();
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    const QList<test::PdfPage> pages = test::readPdfLayout(file);
    QVERIFY(!pages.isEmpty());
    QString text;
    for (const test::PdfPage &page : pages)
        for (const test::PdfLine &line : page.lines)
            text += line.text.normalized(QString::NormalizationForm_KC) + u'\n';
    QVERIFY2(text.contains(QStringLiteral("Lettrino Test Symbol")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Lettrino Test Wide")));
    // The private font setup has glyphs for 测试 only; the rest of the name is not
    // printable there.
    QVERIFY2(text.contains(QStringLiteral("测试")), qPrintable(text));
    checkStillWorking();
}

void TestPrintingFaults::initMain()
{
    // Before any thread starts: a mount namespace belongs to the threads that share it.
    g_privateMounts = unshare(CLONE_NEWNS) == 0
        && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

void TestPrintingFaults::writeFaults_data()
{
    QTest::addColumn<int>("room"); // bytes left on the small disk
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("queue"); // a queue whose spool is on the disk, else a PDF file

    QTest::newRow("no room, new file") << 0 << false << false;
    QTest::newRow("room for part of the document, new file") << 4096 << false << false;
    QTest::newRow("no room, existing file kept") << 0 << true << false;
    QTest::newRow("room for part of the document, existing file kept") << 4096 << true << false;
    QTest::newRow("queue's spool in a temporary folder with no room") << 0 << false << true;
    QTest::newRow("queue's spool in a full temporary folder") << 4096 << false << true;
}

void TestPrintingFaults::writeFaults()
{
    QFETCH(int, room);
    QFETCH(bool, existing);
    QFETCH(bool, queue);
    if (queue && qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        LETTRINO_SKIP_WITHOUT_PRINT_SERVER();
    if (!g_privateMounts)
        QSKIP("no mount namespace of its own (needs CAP_SYS_ADMIN) for a disk that fills up");

    const QString disk = dir.filePath(QStringLiteral("small-disk"));
    QVERIFY(QDir().mkpath(disk));
    QVERIFY2(mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=256k") == 0,
             std::strerror(errno));
    const auto unmount = qScopeGuard([&] { umount2(QFile::encodeName(disk).constData(), 0); });

    const QString target = QDir(disk).filePath(QStringLiteral("样张.pdf"));
    const QByteArray earlier("an earlier document, to be kept");
    if (existing) {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        QCOMPARE(old.write(earlier), qint64(earlier.size()));
    }
    // Fill the disk, then give back the room the row leaves.
    QFile filler(QDir(disk).filePath(QStringLiteral("filler")));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) { }
    filler.close();
    QVERIFY(filler.resize(qMax<qint64>(0, filler.size() - room)));

    // Enough fonts for a document larger than the room left.
    selectFonts({QStringLiteral("Lettrino Test Sans"), QStringLiteral("Lettrino Test Wide"),
                 QStringLiteral("测试黑体")});
    PrinterChoice choice = pdfChoice(target);
    if (queue) {
        choice = PrinterChoice();
        choice.printerName = QStringLiteral("LettrinoPDF");
    }
    window->printDestination().setChoice(choice);
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(disk));
    const QStringList messages = printAndAnswer();
    qputenv("TMPDIR", tmpdir);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(QStringLiteral("磁盘已满")), qPrintable(messages.first()));
    QVERIFY2(messages.first().contains(queue ? disk : target), qPrintable(messages.first()));

    QStringList expected {QStringLiteral("filler")};
    if (existing)
        expected.append(QStringLiteral("样张.pdf"));
    QCOMPARE(QDir(disk).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), expected);
    if (existing)
        QCOMPARE(test::fileContents(target), earlier);

    // Room again: the same target prints.
    QVERIFY(filler.remove());
    qputenv("TMPDIR", QFile::encodeName(disk));
    const QStringList again = printAndAnswer();
    qputenv("TMPDIR", tmpdir);
    QVERIFY2(again.isEmpty(), qPrintable(again.join(u'\n')));
    if (!queue)
        QVERIFY(!test::readPdfLayout(target).isEmpty());
    checkStillWorking();
}

void TestPrintingFaults::nonRegularTargetRefused_data()
{
    QTest::addColumn<QString>("target");
    // A node of the test's own, like /dev/null: a fault must not cost the system its device.
    QTest::newRow("device node") << "null";
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("folder") << "folder";
}

void TestPrintingFaults::nonRegularTargetRefused()
{
    QFETCH(QString, target);
    if (target == QLatin1String("null")) {
        target = dir.filePath(target);
        if (mknod(QFile::encodeName(target).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("making a device node needs CAP_MKNOD");
    } else if (target == QLatin1String("fifo")) {
        target = dir.filePath(target);
        QVERIFY(mkfifo(QFile::encodeName(target).constData(), 0600) == 0);
    } else if (target == QLatin1String("folder")) {
        target = dir.filePath(target);
        QVERIFY(QDir().mkpath(target));
    }
    struct stat before = {};
    QVERIFY(stat(QFile::encodeName(target).constData(), &before) == 0);

    selectFonts({QStringLiteral("Lettrino Test Sans")});
    window->printDestination().setChoice(pdfChoice(target));
    const QStringList messages = printAndAnswer();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(QStringLiteral("不是普通文件")),
             qPrintable(messages.first()));

    struct stat after = {};
    QVERIFY(stat(QFile::encodeName(target).constData(), &after) == 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_rdev, before.st_rdev);
    checkStillWorking();
}

void TestPrintingFaults::targetsThatPrint_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("link");

    QTest::newRow("symbolic link writes the file it names") << "linked.pdf" << true;
    // As long as a name may be; the spool beside it must fit as well.
    QTest::newRow("longest file name") << QString(251, u'a') + ".pdf" << false;
}

void TestPrintingFaults::targetsThatPrint()
{
    QFETCH(QString, name);
    QFETCH(bool, link);

    const QString file = dir.filePath(name);
    QString target = file;
    if (link) {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an earlier document");
        old.close();
        target = dir.filePath(QStringLiteral("link.pdf"));
        QVERIFY(QFile::link(file, target));
    }

    selectFonts({QStringLiteral("Lettrino Test Sans")});
    window->printDestination().setChoice(pdfChoice(target));
    const QStringList messages = printAndAnswer();
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    QCOMPARE(QFileInfo(target).isSymLink(), link);
    QVERIFY(test::fileContents(file).startsWith("%PDF-"));
    QCOMPARE(test::readPdfLayout(file).size(), 1);
    QCOMPARE(
        QDir(dir.path()).entryList({QStringLiteral(".lettrino-*")}, QDir::Files | QDir::Hidden),
        QStringList());
    checkStillWorking();
}

QTEST_MAIN(TestPrintingFaults)
#include "test_printing_faults.moc"
