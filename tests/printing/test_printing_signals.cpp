/*
 * Runs the print driver program as a child process, cuts its run short and judges the outcome from
 * outside: how the child ended, what it wrote and which files remain. Both tests first put an
 * earlier document at the target path in a folder of their own, so a target left alone can be told
 * from a rewritten one. One test sends a signal once the child says it is printing; the other
 * lowers the child's file-size limit before the driver starts.
 */
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>

// A print run ended by a signal: the program ends by that signal, removes its spool and
// leaves the target as it was.
class TestPrintingSignals : public QObject
{
    Q_OBJECT

private slots:
    void endedMidRun_data();
    void endedMidRun();
    void fileSizeLimit();
};

void TestPrintingSignals::endedMidRun_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("queue"); // a queue's spool in the temporary folder, else a PDF file

    for (const auto &[name, signal] : {std::pair {"SIGTERM", SIGTERM}, std::pair {"SIGHUP", SIGHUP},
                                       std::pair {"SIGINT", SIGINT}}) {
        QTest::addRow("%s, existing PDF file", name) << signal << false;
        QTest::addRow("%s, print queue", name) << signal << true;
    }
}

void TestPrintingSignals::endedMidRun()
{
    QFETCH(int, signal);
    QFETCH(bool, queue);
    // Only the queue rows need a server; the PDF rows run without CUPS_SERVER.
    if (queue && qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        LETTRINO_SKIP_WITHOUT_PRINT_SERVER();

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("样张.pdf"));
    const QByteArray earlier("an earlier document, to be kept");
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    QCOMPARE(old.write(earlier), qint64(earlier.size()));
    old.close();
    // A private TMPDIR keeps other programs' files out of the spool count below, which has to be
    // exactly 1.
    const QString temp = dir.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(temp));

    QProcess printing;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temp);
    printing.setProcessEnvironment(environment);
    printing.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    printing.start(QStringLiteral(LETTRINO_PRINT_DRIVER),
                   {queue ? QStringLiteral("queue") : QStringLiteral("pdf"),
                    queue ? QStringLiteral("LettrinoPDF") : target});
    QVERIFY(printing.waitForStarted());
    // The child's first line is the sign that the run is under way. A signal sent earlier could
    // arrive before there is a spool to remove.
    while (!printing.canReadLine())
        QVERIFY2(printing.waitForReadyRead(30000), "the run did not start printing");
    QCOMPARE(printing.readLine().trimmed(), QByteArray("printing"));

    // The spool the run writes, which the signal must take away.
    const QDir spoolDir(queue ? temp : dir.path());
    const QStringList pattern {queue ? QStringLiteral("lettrino-*")
                                     : QStringLiteral(".lettrino-*")};
    // Hidden is needed for the PDF spool, whose name starts with a dot.
    const QDir::Filters files = QDir::Files | QDir::Hidden | QDir::System;
    QCOMPARE(spoolDir.entryList(pattern, files).size(), 1);

    QCOMPARE(::kill(pid_t(printing.processId()), signal), 0);
    QVERIFY(printing.waitForFinished(30000));
    // QProcess reports a child killed by a signal as CrashExit, with the signal's number as exit
    // code: 15 for SIGTERM. A child that cleaned up and then called exit() would fail here.
    QCOMPARE(printing.exitStatus(), QProcess::CrashExit);
    QCOMPARE(printing.exitCode(), signal);

    QCOMPARE(spoolDir.entryList(pattern, files), QStringList());
    QCOMPARE(lettrino::test::fileContents(target), earlier);
    // The filter takes no directories, so the tmp folder made above is not listed.
    QCOMPARE(QDir(dir.path()).entryList(files), QStringList({QStringLiteral("样张.pdf")}));
    QCOMPARE(QDir(temp).entryList(files), QStringList());
}

// A write past the file-size limit fails like a write to a full disk: the run says so and
// the program goes on, with the limit's signal at its default action, which would end it.
void TestPrintingSignals::fileSizeLimit()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("样张.pdf"));
    const QByteArray earlier("an earlier document, to be kept");
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    QCOMPARE(old.write(earlier), qint64(earlier.size()));
    old.close();

    QProcess printing;
    // Runs in the child between fork and exec. The default action and the limit both carry over
    // into the driver, while the test process keeps its own.
    printing.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_DFL);
        struct rlimit limit = {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit drops, to 65536 bytes; the hard limit stays as read.
        limit.rlim_cur = 64 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    printing.start(QStringLiteral(LETTRINO_PRINT_DRIVER),
                   {QStringLiteral("pdf"), target, QStringLiteral("3000")});
    QVERIFY(printing.waitForFinished(120000));
    const QString errors = QString::fromUtf8(printing.readAllStandardError());
    // NormalExit with code 1 shows that the driver outlived the failed write and returned by
    // itself.
    QCOMPARE(printing.exitStatus(), QProcess::NormalExit);
    QCOMPARE(printing.exitCode(), 1);
    QVERIFY2(errors.contains(QStringLiteral("文件超出了允许的大小")), qPrintable(errors));
    QCOMPARE(lettrino::test::fileContents(target), earlier);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList({QStringLiteral("样张.pdf")}));
}

QTEST_GUILESS_MAIN(TestPrintingSignals)
#include "testsupport.h"
#include "test_printing_signals.moc"
