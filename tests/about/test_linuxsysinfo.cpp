#include "fakesysinfo.h"

#include "about/aboutlog.h"
#include "about/linuxsysinfo.h"
#include "about/sysinfo.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>

#include <cerrno>

using namespace lettrino;

namespace {

// What a folder holds under a program's name: the program, a file of that name that is not
// executable, or a folder.
enum class Entry { Program, NotExecutable, Directory };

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

void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

Q_DECLARE_METATYPE(Placed)
Q_DECLARE_METATYPE(QList<Placed>)

class TestLinuxSysInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void findsProgram_data();
    void findsProgram();
    void relativeEntriesSkipped_data();
    void relativeEntriesSkipped();
    void startsWithoutWaiting_data();
    void startsWithoutWaiting();
    void failuresLogged_data();
    void failuresLogged();

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    // Entries starting with '+' name a folder below the test's; the others are taken as
    // they are, relative to the current folder (which is the test's).
    QString searchPath(const QString &entries) const;
    // Lets a fake program that was started end.
    void release(const QString &directory);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_savedCwd;
    QByteArray m_savedPath;
};

void TestLinuxSysInfo::initTestCase()
{
    m_savedCwd = QDir::currentPath();
    m_savedPath = qgetenv("PATH");
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QVERIFY(!lcAbout().isDebugEnabled());
}

void TestLinuxSysInfo::cleanupTestCase()
{
    QDir::setCurrent(m_savedCwd);
    qputenv("PATH", m_savedPath);
}

void TestLinuxSysInfo::init()
{
    // A fresh current folder for each case: a program found through a relative PATH entry,
    // or anything a shell made of a folder's name, would show here.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void TestLinuxSysInfo::cleanup()
{
    QLoggingCategory::setFilterRules(QString());
}

QString TestLinuxSysInfo::searchPath(const QString &entries) const
{
    QStringList result;
    for (const QString &entry : entries.split(QLatin1Char(':')))
        result << (entry.startsWith(QLatin1Char('+')) ? path(entry.mid(1)) : entry);
    return result.join(QLatin1Char(':'));
}

void TestLinuxSysInfo::release(const QString &directory)
{
    touch(QDir(directory).filePath(QStringLiteral("release")));
    QTRY_VERIFY(exists(QDir(directory).filePath(QStringLiteral("done"))));
}

void TestLinuxSysInfo::findsProgram_data()
{
    QTest::addColumn<QList<Placed>>("placed");
    QTest::addColumn<QString>("entries"); // as searchPath() reads them
    QTest::addColumn<QString>("found"); // below the test's folder; empty for none

    const auto p = [](const char *directory, const char *name, Entry entry = Entry::Program) {
        return Placed {QString::fromLatin1(directory), QString::fromLatin1(name), entry};
    };
    QTest::newRow("hardinfo2 before hardinfo")
        << QList<Placed> {p("a", "hardinfo"), p("b", "hardinfo2")} << "+a:+b"
        << "b/hardinfo2";
    QTest::newRow("earlier path entry")
        << QList<Placed> {p("a", "hardinfo"), p("b", "hardinfo")} << "+a:+b"
        << "a/hardinfo";
    QTest::newRow("kinfocenter") << QList<Placed> {p("b", "kinfocenter"), p("a", "lshw-gtk")}
                                 << "+a:+b"
                                 << "b/kinfocenter";
    QTest::newRow("lshw-gtk") << QList<Placed> {p("a", "lshw-gtk")} << "+a"
                              << "a/lshw-gtk";
    QTest::newRow("not executable skipped")
        << QList<Placed> {p("a", "hardinfo2", Entry::NotExecutable), p("b", "hardinfo")} << "+a:+b"
        << "b/hardinfo";
    QTest::newRow("directory skipped")
        << QList<Placed> {p("a", "hardinfo2", Entry::Directory), p("a", "kinfocenter")} << "+a"
        << "a/kinfocenter";
    QTest::newRow("not on path") << QList<Placed> {p("c", "hardinfo2")} << "+a:+b"
                                 << "";
    QTest::newRow("none") << QList<Placed> {} << "+a:+b"
                          << "";
    QTest::newRow("empty path") << QList<Placed> {p("", "hardinfo2")} << ""
                                << "";
}

void TestLinuxSysInfo::findsProgram()
{
    QFETCH(QList<Placed>, placed);
    QFETCH(QString, entries);
    QFETCH(QString, found);

    for (const Placed &entry : placed) {
        QVERIFY(QDir().mkpath(path(entry.directory)));
        const QString file = QDir(path(entry.directory)).filePath(entry.name);
        if (entry.entry == Entry::Directory) {
            QVERIFY(QDir().mkpath(file));
            continue;
        }
        QVERIFY(!test::writeFakeSysInfo(path(entry.directory), entry.name).isEmpty());
        if (entry.entry == Entry::NotExecutable)
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    }
    QCOMPARE(sysInfoProgram(searchPath(entries)), found.isEmpty() ? QString() : path(found));
}

void TestLinuxSysInfo::relativeEntriesSkipped_data()
{
    QTest::addColumn<QString>("entries");
    QTest::addColumn<bool>("installed"); // whether an absolute entry holds a program
    QTest::newRow("trailing colon") << "+bin:" << true;
    QTest::newRow("empty entry first") << ":+bin" << true;
    QTest::newRow("empty entry between") << "+other::+bin" << true;
    QTest::newRow("dot") << ".:+bin" << true;
    QTest::newRow("relative folder") << "sub:+bin" << true;
    QTest::newRow("relative entries only") << ".:sub:" << false;
}

// A hardinfo2 in the current folder and in a folder below it, which relative entries
// name, is never started; an installed program further along PATH is, though its name
// comes later in the list of candidates.
void TestLinuxSysInfo::relativeEntriesSkipped()
{
    QFETCH(QString, entries);
    QFETCH(bool, installed);
    QVERIFY(!test::writeFakeSysInfo(path(QString()), QStringLiteral("hardinfo2")).isEmpty());
    QVERIFY(!test::writeFakeSysInfo(path("sub"), QStringLiteral("hardinfo2")).isEmpty());
    QVERIFY(QDir().mkpath(path("other")));
    if (installed)
        QVERIFY(!test::writeFakeSysInfo(path("bin"), QStringLiteral("lshw-gtk")).isEmpty());
    qputenv("PATH", searchPath(entries).toLocal8Bit());

    QCOMPARE(startSysInfo(), installed);
    if (installed) {
        QTRY_VERIFY(exists(path("bin/started")));
        release(path("bin"));
    }
    QTest::qWait(100);
    QVERIFY(!exists(path("started")));
    QVERIFY(!exists(path("sub/started")));
}

void TestLinuxSysInfo::startsWithoutWaiting_data()
{
    QTest::addColumn<QString>("directory");
    QTest::newRow("plain path") << "bin";
    QTest::newRow("spaces and shell characters")
        << "sys info; touch pwned & $(touch pwned) `touch pwned` | 'q\" >x <y *?";
}

void TestLinuxSysInfo::startsWithoutWaiting()
{
    QFETCH(QString, directory);
    QVERIFY(!test::writeFakeSysInfo(path(directory), QStringLiteral("hardinfo2")).isEmpty());
    qputenv("PATH", path(directory).toLocal8Bit());
    const QDir here(path(directory));

    QVERIFY(startSysInfo());
    // Still waiting for its release, so the start did not wait for it to end; and not our
    // child, so nothing has to collect it.
    QVERIFY(!exists(here.filePath(QStringLiteral("done"))));
    errno = 0;
    QCOMPARE(::waitpid(-1, nullptr, WNOHANG), pid_t(-1));
    QCOMPARE(errno, ECHILD);
    QTRY_VERIFY(exists(here.filePath(QStringLiteral("started"))));
    release(here.path());
    // Run as that file alone: no shell saw the folder's name.
    QVERIFY(QDir().entryList({QStringLiteral("pwned*"), QStringLiteral("x")}).isEmpty());
}

void TestLinuxSysInfo::failuresLogged_data()
{
    QTest::addColumn<QByteArray>("program"); // the contents of bin/hardinfo2; empty for none
    QTest::addColumn<QString>("logged");
    QTest::newRow("no program") << QByteArray() << "no system information program";
    QTest::newRow("interpreter missing")
        << QByteArray("#!/nonexistent/interpreter\n") << "program not started:.*hardinfo2";
    QTest::newRow("not a program") << QByteArray("\177ELF junk") << "program not started";
}

// A program that is not there or does not start gives false, and a developer who turns
// the log on reads why.
void TestLinuxSysInfo::failuresLogged()
{
    QFETCH(QByteArray, program);
    QFETCH(QString, logged);
    QVERIFY(QDir().mkpath(path("bin")));
    if (!program.isEmpty()) {
        QFile file(path("bin/hardinfo2"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(program);
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    qputenv("PATH", path("bin").toLocal8Bit());
    QLoggingCategory::setFilterRules(QStringLiteral("lettrino.about.debug=true"));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(logged));
    QVERIFY(!startSysInfo());
}

QTEST_GUILESS_MAIN(TestLinuxSysInfo)
#include "test_linuxsysinfo.moc"
