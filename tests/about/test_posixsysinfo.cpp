/*
 * Checks the parts that find and start a system information program on a POSIX system, first one
 * by one and then joined in the launcher. The lookup tests place fake programs, point PATH at them
 * and read the value through GetKeyValue. The start tests watch marker files to learn whether a
 * program ran, whether it was waited for, and whether a shell took part. Each data row gets a new
 * temporary directory as its working directory, so files of one row cannot affect the next.
 */
#include "fakesysinfo.h"

#include "about/getkeyvalue.h"
#include "about/linuxregistryview.h"
#include "about/messagedisplay.h"
#include "about/posixfiletest.h"
#include "about/posixprogramstart.h"
#include "about/sysinfolauncher.h"
#include "common/failure.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>

#include <cerrno>

using namespace lettrino;

namespace {

// Directory and file names of a system information program, a directory holding a
// program of that name, or a file of that name that is not executable.
enum class Entry { Program, NotExecutable, Directory };

// One thing to create before a lookup; the directory is relative to the test's own, and empty for
// that directory itself.
struct Placed
{
    QString directory;
    QString name;
    Entry entry;
};

bool exists(const QString &path)
{
    return QFileInfo::exists(path);
}

} // namespace

// Both the struct and the list of it need declaring, since the list is the type of the table's
// column.
Q_DECLARE_METATYPE(Placed)
Q_DECLARE_METATYPE(QList<Placed>)

class TestPosixSysInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void findsProgramOnPath_data();
    void findsProgramOnPath();
    void answersNothingElse_data();
    void answersNothingElse();
    void normalFiles_data();
    void normalFiles();
    void startsExactFileWithoutWaiting_data();
    void startsExactFileWithoutWaiting();
    void hostileValuesRunNothing_data();
    void hostileValuesRunNothing();
    void launcherStartsFoundProgram();

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_savedCwd;
    QByteArray m_savedPath;
};

void TestPosixSysInfo::initTestCase()
{
    // Tests change both for the whole process, so the values from outside are kept for
    // cleanupTestCase.
    m_savedCwd = QDir::currentPath();
    m_savedPath = qgetenv("PATH");
}

void TestPosixSysInfo::cleanupTestCase()
{
    QDir::setCurrent(m_savedCwd);
    qputenv("PATH", m_savedPath);
}

void TestPosixSysInfo::init()
{
    // A fresh working directory for each case: whatever a shell would have created from a
    // hostile value would appear here.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void TestPosixSysInfo::findsProgramOnPath_data()
{
    QTest::addColumn<QList<Placed>>("placed");
    QTest::addColumn<QString>("searchPath"); // directories below the test's, ':'-separated
    QTest::addColumn<QString>("found"); // relative to the test's directory; empty for none

    // Most rows place working programs, so the kind is only given where it differs.
    const auto p = [](const char *directory, const char *name, Entry entry = Entry::Program) {
        return Placed {QString::fromLatin1(directory), QString::fromLatin1(name), entry};
    };
    // The name counts before the PATH order: hardinfo2 wins although its directory comes second.
    QTest::newRow("hardinfo2 before hardinfo")
        << QList<Placed> {p("a", "hardinfo"), p("b", "hardinfo2")} << "a:b"
        << "b/hardinfo2";
    // With the same name in both places, the PATH order decides.
    QTest::newRow("earlier path entry")
        << QList<Placed> {p("a", "hardinfo"), p("b", "hardinfo")} << "a:b"
        << "a/hardinfo";
    // kinfocenter is preferred to lshw-gtk, again against the PATH order.
    QTest::newRow("kinfocenter") << QList<Placed> {p("b", "kinfocenter"), p("a", "lshw-gtk")}
                                 << "a:b"
                                 << "b/kinfocenter";
    QTest::newRow("lshw-gtk") << QList<Placed> {p("a", "lshw-gtk")} << "a"
                              << "a/lshw-gtk";
    // A file that cannot be run does not end the search; the next name is tried.
    QTest::newRow("not executable skipped")
        << QList<Placed> {p("a", "hardinfo2", Entry::NotExecutable), p("b", "hardinfo")} << "a:b"
        << "b/hardinfo";
    QTest::newRow("directory skipped")
        << QList<Placed> {p("a", "hardinfo2", Entry::Directory), p("a", "kinfocenter")} << "a"
        << "a/kinfocenter";
    // The program exists but its directory "c" is not in the list, so nothing may be found.
    QTest::newRow("not on path") << QList<Placed> {p("c", "hardinfo2")} << "a:b"
                                 << "";
    QTest::newRow("none") << QList<Placed> {} << "a:b"
                          << "";
    // PATH holds just "a" here, yet the expected answer is the full path.
    QTest::newRow("relative entry made absolute") << QList<Placed> {p("a", "hardinfo")} << "@a"
                                                  << "a/hardinfo";
    // What follows "@" is empty, so PATH becomes an empty string, which is to be read as the
    // current directory.
    QTest::newRow("empty entry is current directory") << QList<Placed> {p("", "hardinfo")} << "@"
                                                      << "hardinfo";
}

void TestPosixSysInfo::findsProgramOnPath()
{
    QFETCH(QList<Placed>, placed);
    QFETCH(QString, searchPath);
    QFETCH(QString, found);

    for (const Placed &entry : placed) {
        QVERIFY(QDir().mkpath(path(entry.directory)));
        const QString file = QDir(path(entry.directory)).filePath(entry.name);
        // Creates a directory under the program's name; there is no script to write.
        if (entry.entry == Entry::Directory) {
            QVERIFY(QDir().mkpath(file));
            continue;
        }
        QVERIFY(!test::writeFakeSysInfo(path(entry.directory), entry.name).isEmpty());
        // The script is written executable first, and loses that right again here.
        if (entry.entry == Entry::NotExecutable)
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    }
    // "@" starts a list of entries taken as they are, relative to the current directory.
    QStringList entries;
    if (searchPath.startsWith(QLatin1Char('@'))) {
        entries << searchPath.mid(1);
    } else {
        for (const QString &directory : searchPath.split(QLatin1Char(':')))
            entries << path(directory);
    }
    qputenv("PATH", entries.join(QLatin1Char(':')).toLocal8Bit());

    LinuxRegistryView view;
    // Starts with a text so that a failed read can be seen to empty it.
    std::string value = "old";
    const bool read = GetKeyValue(view, kHkeyLocalMachine, kMsinfoKey, kMsinfoPathValue, value);
    QCOMPARE(read, !found.isEmpty());
    // No match needs its own case: path() of an empty name is the test's directory, not an empty
    // string.
    QCOMPARE(QString::fromStdString(value), found.isEmpty() ? QString() : path(found));
}

void TestPosixSysInfo::answersNothingElse_data()
{
    QTest::addColumn<quint32>("root");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("read");
    // The table checks column types exactly, so root values must be quint32; the plain names
    // beside them are turned into QString by the table.
    const quint32 hklm = kHkeyLocalMachine;
    QTest::newRow("location absent") << hklm << kMsinfoLocationKey << kMsinfoLocationValue << false;
    QTest::newRow("other value") << hklm << kMsinfoKey << "MSINFO" << false;
    QTest::newRow("other key") << hklm << "SOFTWARE\\Microsoft" << kMsinfoPathValue << false;
    QTest::newRow("other root") << quint32(0x80000001u) << kMsinfoKey << kMsinfoPathValue << false;
    QTest::newRow("names in any case") << hklm << "software\\microsoft\\shared tools\\msinfo"
                                       << "Path" << true;
}

void TestPosixSysInfo::answersNothingElse()
{
    QFETCH(quint32, root);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, read);
    // A program is present in each row, so a false result comes from the root, key or value name
    // and not from an empty PATH.
    QVERIFY(!test::writeFakeSysInfo(path("bin"), QStringLiteral("hardinfo")).isEmpty());
    qputenv("PATH", path("bin").toLocal8Bit());

    LinuxRegistryView view;
    std::string text = "old";
    // The text is compared in a separate statement afterwards, once the read has changed it.
    QCOMPARE(GetKeyValue(view, root, key.toStdString(), value.toStdString(), text), read);
    QCOMPARE(QString::fromStdString(text), read ? path("bin/hardinfo") : QString());
}

void TestPosixSysInfo::normalFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("normal");
    QTest::newRow("regular file") << "MSINFO32.EXE" << true;
    // The link counts as the file it points to.
    QTest::newRow("link to a file") << "link" << true;
    QTest::newRow("hidden file") << ".hidden" << false;
    QTest::newRow("directory") << "dir" << false;
    QTest::newRow("missing") << "absent" << false;
    QTest::newRow("empty path") << "" << false;
}

void TestPosixSysInfo::normalFiles()
{
    QFETCH(QString, name);
    QFETCH(bool, normal);
    // The same files are made for each row; "absent" is the name that is never created.
    for (const char *file : {"MSINFO32.EXE", ".hidden"}) {
        QFile f(path(QString::fromLatin1(file)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir().mkpath(path("dir")));
    QVERIFY(QFile::link(path("MSINFO32.EXE"), path("link")));

    PosixFileTest files;
    // An empty name is passed on as an empty path, because path() would make it the existing test
    // directory and test something else.
    const std::string tested = name.isEmpty() ? std::string() : path(name).toStdString();
    QCOMPARE(files.isNormalFile(tested), normal);
}

void TestPosixSysInfo::startsExactFileWithoutWaiting_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain path") << "bin"
                                << "hardinfo2";
    // Each part would leave a trace if a shell read it: the touch commands "pwned", the
    // redirection a file "x". The file name has a space and a semicolon too, so both halves of the
    // path are covered.
    QTest::newRow("spaces and shell characters")
        << "sys info; touch pwned & $(touch pwned) `touch pwned` | 'q\" >x <y *?"
        << "a b;c";
}

void TestPosixSysInfo::startsExactFileWithoutWaiting()
{
    QFETCH(QString, directory);
    QFETCH(QString, name);
    const QString program = test::writeFakeSysInfo(path(directory), name);
    QVERIFY(!program.isEmpty());
    const QDir here(path(directory));

    PosixProgramStart().start(program.toStdString());
    // Still waiting for its release, so start did not wait for it to end; and not our
    // child, so nothing has to collect it.
    QVERIFY(!exists(here.filePath(QStringLiteral("done"))));
    // Cleared first, so that ECHILD below must come from this waitpid call.
    errno = 0;
    // Asks about any child without blocking. A running child would give 0 and an ended one its
    // process id; -1 with ECHILD means there is none at all.
    QCOMPARE(::waitpid(-1, nullptr, WNOHANG), pid_t(-1));
    QCOMPARE(errno, ECHILD);
    // The program starts on its own time, so its marker is waited for and not expected at once.
    QTRY_VERIFY(exists(here.filePath(QStringLiteral("started"))));

    QFile release(here.filePath(QStringLiteral("release")));
    QVERIFY(release.open(QIODevice::WriteOnly));
    release.close();
    // Seeing "done" proves that the script came through its wait, and that it has finished with
    // the directory before the next row deletes it.
    QTRY_VERIFY(exists(here.filePath(QStringLiteral("done"))));
    // Looks in the working directory, where a relative name in a shell command would have ended
    // up.
    QVERIFY(QDir().entryList({QStringLiteral("pwned*"), QStringLiteral("x")}).isEmpty());
}

void TestPosixSysInfo::hostileValuesRunNothing_data()
{
    // "@" stands for the path of a program that exists.
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("program and argument") << QByteArray("@ --touch pwned");
    QTest::newRow("program then command") << QByteArray("@; touch pwned");
    QTest::newRow("and list") << QByteArray("@ && touch pwned");
    QTest::newRow("pipe") << QByteArray("@ | touch pwned");
    QTest::newRow("newline") << QByteArray("@\ntouch pwned");
    QTest::newRow("command substitution") << QByteArray("$(touch pwned)");
    QTest::newRow("backquotes") << QByteArray("`touch pwned`");
    QTest::newRow("shell with command") << QByteArray("/bin/sh -c 'touch pwned'");
    // The length is given because a QByteArray made from a plain literal stops at the NUL, which
    // would leave the valid path alone. The 7 bytes are the "@", the NUL, a space and "junk".
    QTest::newRow("name cut by nul") << QByteArray("@\0 junk", 7);
    QTest::newRow("empty") << QByteArray();
    // The current directory exists, so being there is not enough to be started.
    QTest::newRow("directory") << QByteArray(".");
}

// Each value names no file, so starting it fails and nothing runs: not the program it
// begins with, and no command a shell would see in it.
void TestPosixSysInfo::hostileValuesRunNothing()
{
    QFETCH(QByteArray, value);
    // The program is real and executable, so a refusal is due to what surrounds its path in the
    // value.
    const QString program = test::writeFakeSysInfo(path("bin"), QStringLiteral("hardinfo2"));
    QVERIFY(!program.isEmpty());
    // Done at run time, as the temporary directory's path is not known when the rows are built.
    value.replace('@', program.toLocal8Bit());

    QVERIFY_THROWS_EXCEPTION(Failure, PosixProgramStart().start(value.toStdString()));
    // Absence cannot be waited for, so a process started by mistake gets 100 milliseconds to leave
    // its marker.
    QTest::qWait(100);
    QVERIFY(!exists(path("bin/started")));
    QVERIFY(!exists(path("pwned")));
}

void TestPosixSysInfo::launcherStartsFoundProgram()
{
    const QString program = test::writeFakeSysInfo(path("bin"), QStringLiteral("kinfocenter"));
    qputenv("PATH", path("bin").toLocal8Bit());
    LinuxRegistryView registry;
    PosixFileTest files;
    PosixProgramStart programs;
    // Counts messages and shows none; the launcher reports through it when it has no program to
    // start.
    struct : MessageDisplay
    {
        int shown = 0;
        void showMessage(const std::string &) override { ++shown; }
    } messages;
    // Joins the real lookup, file test and start, with only the message display replaced.
    SysInfoLauncher(registry, files, programs, messages).StartSysInfo();
    QCOMPARE(messages.shown, 0);
    QTRY_VERIFY(exists(path("bin/started")));
    QFile release(path("bin/release"));
    QVERIFY(release.open(QIODevice::WriteOnly));
    // Lets the script finish before its directory is deleted along with the test object.
    QTRY_VERIFY(exists(path("bin/done")));
}

// Runs without a GUI application, as nothing here uses widgets, so no display is needed.
QTEST_GUILESS_MAIN(TestPosixSysInfo)
#include "test_posixsysinfo.moc"
