#include "mainwindowfixture.h"
#include "pdflayout.h"
#include "testsupport.h"

#include "app/fontlistbox.h"
#include "app/mainwindow.h"
#include "charmap/fontviewwindow.h"
#include "printing/printdestination.h"
#include "printing/printserver.h"
#include "printing/spoolsignals.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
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
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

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
    void typedNames_data();
    void typedNames();
    void replacedFileKeepsItsMode();
    void silentPrintServer();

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
    QTest::newRow("read-only file system") << "read-only/out.pdf"
                                           << "文件系统只能读取";
    // The run processes events once its document is open; the folder goes then.
    QTest::newRow("folder removed during the run") << "removed/out.pdf"
                                                   << "已不存在";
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
    const QString folder = QFileInfo(path).path();
    QTimer midRun;
    if (path.contains(QStringLiteral("/read-only/"))) {
        if (!g_privateMounts)
            QSKIP("no mount namespace of its own (needs CAP_SYS_ADMIN) for a read-only disk");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY2(
            mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_RDONLY, "size=64k")
                == 0,
            std::strerror(errno));
    } else if (path.contains(QStringLiteral("/removed/"))) {
        QVERIFY(QDir().mkpath(folder));
        midRun.setSingleShot(true);
        connect(&midRun, &QTimer::timeout, [&] { QDir(folder).removeRecursively(); });
        midRun.start(0);
    }
    const auto unmount = qScopeGuard([&] {
        if (path.contains(QStringLiteral("/read-only/")))
            umount2(QFile::encodeName(folder).constData(), 0);
    });

    selectFonts({QStringLiteral("Lettrino Test Sans")});
    window->printDestination().setChoice(pdfChoice(path));
    const QStringList messages = printAndAnswer();
    QCOMPARE(messages.size(), 1);
    // In Chinese alone: the file name is the only Latin text.
    QVERIFY2(!QString(messages.first())
                  .remove(QDir::toNativeSeparators(path))
                  .remove(QStringLiteral("PDF"))
                  .contains(QRegularExpression(QStringLiteral("[A-Za-z]{3}"))),
             qPrintable(messages.first()));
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
    // The server is there and says the queue is not.
    QTest::newRow("queue removed during the run") << "removed mid-run"
                                                  << "没有这台打印机";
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
        connect(&midRun, &QTimer::timeout, [&] {
            if (fault == QLatin1String("removed mid-run"))
                QVERIFY(run("lpadmin", {"-x", queue}));
            else
                cupsSetServer(stopped.constData());
        });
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
    // As the program's main() does: among others, a write past the file-size limit fails.
    removeSpoolsWhenSignalled();
}

void TestPrintingFaults::writeFaults_data()
{
    QTest::addColumn<int>("room"); // bytes left on the small disk
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("queue"); // a queue whose spool is on the disk, else a PDF file
    QTest::addColumn<bool>("sizeLimit"); // room left by the file-size limit, not the disk

    QTest::newRow("no room, new file") << 0 << false << false << false;
    QTest::newRow("room for part of the document, new file") << 4096 << false << false << false;
    QTest::newRow("no room, existing file kept") << 0 << true << false << false;
    QTest::newRow("room for part of the document, existing file kept")
        << 4096 << true << false << false;
    QTest::newRow("queue's spool in a temporary folder with no room")
        << 0 << false << true << false;
    QTest::newRow("queue's spool in a full temporary folder") << 4096 << false << true << false;
    QTest::newRow("file-size limit, existing file kept") << 4096 << true << false << true;
    QTest::newRow("file-size limit, queue's spool") << 4096 << false << true << true;
}

void TestPrintingFaults::writeFaults()
{
    QFETCH(int, room);
    QFETCH(bool, existing);
    QFETCH(bool, queue);
    QFETCH(bool, sizeLimit);
    if (queue && qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        LETTRINO_SKIP_WITHOUT_PRINT_SERVER();
    if (!g_privateMounts && !sizeLimit)
        QSKIP("no mount namespace of its own (needs CAP_SYS_ADMIN) for a disk that fills up");

    const QTemporaryDir rowDir; // a size limit's folder is not unmounted after the row
    const QString disk = rowDir.filePath(QStringLiteral("small-disk"));
    QVERIFY(QDir().mkpath(disk));
    if (!sizeLimit)
        QVERIFY2(mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=256k") == 0,
                 std::strerror(errno));
    const auto unmount = qScopeGuard([&] {
        if (!sizeLimit)
            umount2(QFile::encodeName(disk).constData(), 0);
    });

    const QString target = QDir(disk).filePath(QStringLiteral("样张.pdf"));
    const QByteArray earlier("an earlier document, to be kept");
    if (existing) {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        QCOMPARE(old.write(earlier), qint64(earlier.size()));
    }
    // Fill the disk, then give back the room the row leaves.
    QFile filler(QDir(disk).filePath(QStringLiteral("filler")));
    if (!sizeLimit) {
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) { }
        filler.close();
        QVERIFY(filler.resize(qMax<qint64>(0, filler.size() - room)));
    }

    // Enough fonts and pages for a document larger than the room left, and larger than the
    // PDF writer's buffer, so that a write fails during the run and not only at its end.
    selectFonts({QStringLiteral("Lettrino Test Sans"), QStringLiteral("Lettrino Test Wide"),
                 QStringLiteral("测试黑体")});
    window->fontList()->selectAll();
    PrinterChoice choice = pdfChoice(target);
    if (queue) {
        choice = PrinterChoice();
        choice.printerName = QStringLiteral("LettrinoPDF");
    }
    choice.pageSize = QPageSize(QPageSize::A6);
    choice.orientation = QPageLayout::Landscape;
    window->printDestination().setChoice(choice);
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(disk));
    struct rlimit unlimited = {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    if (sizeLimit) {
        struct rlimit limited = unlimited;
        limited.rlim_cur = rlim_t(room);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    const QStringList messages = printAndAnswer();
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &unlimited), 0);
    qputenv("TMPDIR", tmpdir);
    QCOMPARE(messages.size(), 1);
    const QString cause
        = sizeLimit ? QStringLiteral("文件超出了允许的大小") : QStringLiteral("磁盘已满");
    QVERIFY2(messages.first().contains(cause), qPrintable(messages.first()));
    QVERIFY2(messages.first().contains(queue ? disk : target), qPrintable(messages.first()));

    QStringList expected;
    if (!sizeLimit)
        expected.append(QStringLiteral("filler"));
    if (existing)
        expected.append(QStringLiteral("样张.pdf"));
    QCOMPARE(QDir(disk).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), expected);
    if (existing)
        QCOMPARE(test::fileContents(target), earlier);

    // Room again: the same target prints, through the same window and printer.
    if (!sizeLimit)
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
    QTest::newRow("symbolic link loop") << "loopa.pdf";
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
    } else if (target == QLatin1String("loopa.pdf")) {
        target = dir.filePath(target);
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("loopb.pdf")), target));
        QVERIFY(QFile::link(target, dir.filePath(QStringLiteral("loopb.pdf"))));
    }
    struct stat before = {};
    QVERIFY(lstat(QFile::encodeName(target).constData(), &before) == 0);

    selectFonts({QStringLiteral("Lettrino Test Sans")});
    window->printDestination().setChoice(pdfChoice(target));
    const QStringList messages = printAndAnswer();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(QStringLiteral("不是普通文件")),
             qPrintable(messages.first()));

    struct stat after = {};
    QVERIFY(lstat(QFile::encodeName(target).constData(), &after) == 0);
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

void TestPrintingFaults::typedNames_data()
{
    QTest::addColumn<QString>("typed"); // in the test's folder unless it starts with a space
    QTest::addColumn<QString>("written"); // the file written, empty when refused
    QTest::addColumn<QString>("cause");

    // A space at either end belongs to the name: a.pdf, which exists, is left alone.
    QTest::newRow("trailing space") << "a.pdf "
                                    << "a.pdf "
                                    << "";
    QTest::newRow("leading space") << " a.pdf"
                                   << " a.pdf"
                                   << "";
    // A space before a whole path makes it a name in the current folder, whose folder " "
    // does not exist.
    QTest::newRow("space before the path") << " /a.pdf"
                                           << ""
                                           << "已不存在";
    QTest::newRow("symbolic link loop") << "loopa.pdf"
                                        << ""
                                        << "循环的符号链接";
}

void TestPrintingFaults::typedNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QString, cause);
    const QTemporaryDir dir; // of this row alone
    const QByteArray earlier("an earlier document, to be kept");
    const QString existing = dir.filePath(QStringLiteral("a.pdf"));
    QFile old(existing);
    QVERIFY(old.open(QIODevice::WriteOnly));
    QCOMPARE(old.write(earlier), qint64(earlier.size()));
    old.close();
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("loopb.pdf")),
                        dir.filePath(QStringLiteral("loopa.pdf"))));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("loopa.pdf")),
                        dir.filePath(QStringLiteral("loopb.pdf"))));
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QStringList before = QDir(dir.path()).entryList(all, QDir::Name);
    // " /a.pdf" stands for a space before the whole path of a.pdf.
    const QString name = typed.startsWith(QStringLiteral(" /")) ? u' ' + dir.filePath(typed.mid(2))
                                                                : dir.filePath(typed);

    // Typed into the setup dialog, character for character.
    {
        const test::ModalAnswerer answer([&](QWidget *dialog) {
            auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printerBox"));
            printers->setCurrentIndex(printers->count() - 1);
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("pdfFileEdit"));
            edit->clear();
            QTest::keyClicks(edit, name);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")),
                              Qt::LeftButton);
        });
        window->findChild<QAction *>(QStringLiteral("mnSetupPrinter"))->trigger();
        QCOMPARE(answer.answered(), 1);
    }
    QCOMPARE(window->printDestination().choice().output, PrinterChoice::Output::PdfFile);

    selectFonts({QStringLiteral("Lettrino Test Sans")});
    const QStringList messages = printAndAnswer();
    QCOMPARE(test::fileContents(existing), earlier);
    if (written.isEmpty()) {
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(cause), qPrintable(messages.first()));
    } else {
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
        QVERIFY(!test::readPdfLayout(dir.filePath(written)).isEmpty());
        before.append(written);
        before.sort();
    }
    QCOMPARE(QDir(dir.path()).entryList(all, QDir::Name), before);
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("loopa.pdf"))).isSymLink());
    checkStillWorking();
}

void TestPrintingFaults::replacedFileKeepsItsMode()
{
    const mode_t mask = umask(077);
    const auto restore = qScopeGuard([&] { umask(mask); });
    const QString target = dir.filePath(QStringLiteral("shared.pdf"));
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    QCOMPARE(old.write("an earlier document"), qint64(19));
    old.close();
    QCOMPARE(chmod(QFile::encodeName(target).constData(), 0640), 0);
    // Another owner and group, where the test may give them (as root).
    const bool ownerSet = chown(QFile::encodeName(target).constData(), 4242, 4343) == 0;
    const uid_t owner = ownerSet ? 4242 : getuid();
    const QString other = dir.filePath(QStringLiteral("other-link.pdf"));
    QCOMPARE(link(QFile::encodeName(target).constData(), QFile::encodeName(other).constData()), 0);
    const QString fresh = dir.filePath(QStringLiteral("fresh.pdf"));

    selectFonts({QStringLiteral("Lettrino Test Sans")});
    for (const QString &file : {target, fresh}) {
        window->printDestination().setChoice(pdfChoice(file));
        const QStringList messages = printAndAnswer();
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }
    struct stat replaced = {};
    QCOMPARE(stat(QFile::encodeName(target).constData(), &replaced), 0);
    QCOMPARE(replaced.st_mode & 07777, mode_t(0640));
    QCOMPARE(replaced.st_uid, owner);
    if (ownerSet)
        QCOMPARE(replaced.st_gid, gid_t(4343));
    QVERIFY(test::fileContents(target).startsWith("%PDF-"));
    // The replacement is a new file: another link to the old one keeps the old document.
    QCOMPARE(replaced.st_nlink, nlink_t(1));
    QCOMPARE(test::fileContents(other), QByteArray("an earlier document"));
    // A new file gets what the umask leaves.
    struct stat created = {};
    QCOMPARE(stat(QFile::encodeName(fresh).constData(), &created), 0);
    QCOMPARE(created.st_mode & 07777, mode_t(0600));
}

// A print server that takes connections and never answers (hung, or a network server gone
// dark): the window comes up, the setup dialog opens and a PDF file prints in their usual
// time, and within a few seconds the user is told that the server does not answer.
void TestPrintingFaults::silentPrintServer()
{
    const QByteArray socketName = QFile::encodeName(dir.filePath(QStringLiteral("silent.sock")));
    const int silent = socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(silent >= 0);
    const auto closeSocket = qScopeGuard([&] { ::close(silent); });
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    QVERIFY(size_t(socketName.size()) < sizeof address.sun_path);
    std::memcpy(address.sun_path, socketName.constData(), size_t(socketName.size()));
    QCOMPARE(bind(silent, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    QCOMPARE(listen(silent, 64), 0); // connections wait in the backlog, never read

    window.reset();
    cupsSetServer(socketName.constData());
    QElapsedTimer clock;
    clock.start();
    window = std::make_unique<fmMain>();
    window->Form_Load();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY2(clock.elapsed() < kPrintServerWaitMs / 2,
             qPrintable(QString::number(clock.elapsed())));
    QTRY_COMPARE_WITH_TIMEOUT(window->printDestination().unavailable(), printServerSilent(),
                              2 * kPrintServerWaitMs);

    // The setup dialog opens at once, says so in time, and offers the PDF file.
    const QString file = dir.filePath(QStringLiteral("without-server.pdf"));
    qint64 opened = -1;
    QString said;
    {
        clock.restart();
        const test::ModalAnswerer answer([&](QWidget *dialog) {
            opened = clock.elapsed();
            auto *status = dialog->findChild<QLabel *>(QStringLiteral("printServerStatus"));
            QTRY_COMPARE_WITH_TIMEOUT(status->text(), printServerSilent(), 2 * kPrintServerWaitMs);
            said = status->text();
            auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printerBox"));
            printers->setCurrentIndex(printers->count() - 1);
            dialog->findChild<QLineEdit *>(QStringLiteral("pdfFileEdit"))->setText(file);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")),
                              Qt::LeftButton);
        });
        window->findChild<QAction *>(QStringLiteral("mnSetupPrinter"))->trigger();
        QCOMPARE(answer.answered(), 1);
    }
    QVERIFY2(opened >= 0 && opened < kPrintServerWaitMs / 2, qPrintable(QString::number(opened)));
    QCOMPARE(said, printServerSilent());

    selectFonts({QStringLiteral("Lettrino Test Sans")});
    clock.restart();
    const QStringList printed = printAndAnswer();
    QVERIFY2(printed.isEmpty(), qPrintable(printed.join(u'\n')));
    QVERIFY(!test::readPdfLayout(file).isEmpty());
    QVERIFY2(clock.elapsed() < kPrintServerWaitMs / 2,
             qPrintable(QString::number(clock.elapsed())));

    // A queue: the choice and the print command each wait no longer than their bound.
    PrinterChoice queue;
    queue.printerName = QStringLiteral("LettrinoPDF");
    clock.restart();
    window->printDestination().setChoice(queue);
    const QStringList refused = printAndAnswer();
    QVERIFY2(clock.elapsed() < 2 * kPrintServerWaitMs + 1000,
             qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(refused.size(), 1);
    QVERIFY2(refused.first().contains(QStringLiteral("没有应答")), qPrintable(refused.first()));
    QVERIFY(window->isEnabled());
}

QTEST_MAIN(TestPrintingFaults)
#include "test_printing_faults.moc"
