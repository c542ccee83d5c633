// The registry reader and the launcher against the system's registry, file attributes and
// CreateProcess (run under Wine). The programs started are copies of sysinfo_helper.

#include "about/getkeyvalue.h"
#include "about/sysinfolauncher.h"
#include "common/windowsapi.h"
#include "about/windowsfiletest.h"
#include "about/windowsprogramstart.h"
#include "about/windowsregistry.h"
#include "common/failure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <stdexcept>

using namespace lettrino;

namespace {

// Scratch key below HKEY_LOCAL_MACHINE for the reader tests. init and cleanup both delete it, so a
// row that wants no key has nothing to set up.
const char kTestKey[] = "SOFTWARE\\Lettrino Tests";
const char kValueName[] = "Value";

bool exists(const QString &path)
{
    return QFileInfo::exists(path);
}

// The narrow-string Windows calls and the launcher take backslashes and the local 8-bit encoding,
// so "C:/t/folder 1" becomes "C:\t\folder 1".
std::string native(const QString &path)
{
    return QDir::toNativeSeparators(path).toLocal8Bit().toStdString();
}

// Creates the key when it is missing and stores exactly data.size() bytes. No NUL is added, so a
// row decides through withNul whether the stored text has one. Gives false when either the key or
// the value cannot be written.
bool setValue(const std::string &key, const std::string &name, DWORD type, const QByteArray &data)
{
    HKEY opened = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &opened, nullptr)
        != ERROR_SUCCESS)
        return false;
    const LONG status
        = RegSetValueExA(opened, name.c_str(), 0, type,
                         reinterpret_cast<const BYTE *>(data.constData()), DWORD(data.size()));
    // Closed before the status is looked at, so a failed write leaves no key open either.
    RegCloseKey(opened);
    return status == ERROR_SUCCESS;
}

// A missing key or value is no error, which lets this run before anything was stored. Only the
// value goes; the key stays.
void removeValue(const std::string &key, const std::string &name)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_SET_VALUE, &opened) != ERROR_SUCCESS)
        return;
    RegDeleteValueA(opened, name.c_str());
    RegCloseKey(opened);
}

// Clears both values the launcher reads. A PATH left over from one row would decide the outcome of
// the next, since it is looked at before the folder.
void removeLauncherValues()
{
    removeValue(kMsinfoKey, kMsinfoPathValue);
    removeValue(kMsinfoLocationKey, kMsinfoLocationValue);
}

// Lays the number out lowest byte first, as Windows stores a REG_DWORD: 1234 is 0x4D2 and gives
// the bytes D2 04 00 00.
QByteArray number(std::uint32_t n)
{
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes += char((n >> (8 * i)) & 0xff);
    return bytes;
}

// QByteArray does not count its own terminator in size(), so the NUL has to be added as data to
// reach the registry: "abc" becomes four bytes.
QByteArray withNul(const QByteArray &text)
{
    return text + '\0';
}

// Passes every call on and notes which keys were asked for and whether each key opened
// was closed again. Given a fault, it throws or claims more data than the buffer holds.
class RecordingRegistry : public Registry
{
public:
    // The faults strike at different moments: ThrowsOnOpen before a key exists, ThrowsOnQuery
    // while one is open and must still be closed, ClaimsTooMuch after a query that really ran.
    enum class Fault { None, ThrowsOnOpen, ThrowsOnQuery, ClaimsTooMuch };

    explicit RecordingRegistry(Registry &inner, Fault fault = Fault::None)
        : m_inner(inner), m_fault(fault)
    { }

    std::int32_t openKey(RegistryRoot root, const std::string &subKey, RegistryKey &key) override
    {
        // Noted before the fault and before the real call, so keys that could not be opened are
        // listed too.
        opened.push_back(subKey);
        if (m_fault == Fault::ThrowsOnOpen)
            throw std::runtime_error("open");
        const std::int32_t status = m_inner.openKey(root, subKey, key);
        // Only a successful open leaves something to close, so a failed one must not raise the
        // count.
        if (status == kRegistrySuccess)
            ++openKeys;
        return status;
    }

    std::int32_t queryValue(RegistryKey key, const std::string &valueName, std::uint32_t &type,
                            unsigned char *data, std::uint32_t &length) override
    {
        if (m_fault == Fault::ThrowsOnQuery)
            throw std::runtime_error("query");
        const std::int32_t status = m_inner.queryValue(key, valueName, type, data, length);
        // Status and data stay those of the real query and only the length is changed, to one more
        // than the buffer holds. A reader that went by the status alone would read past its
        // buffer.
        if (m_fault == Fault::ClaimsTooMuch)
            length = std::uint32_t(kKeyValueBufferSize + 1);
        return status;
    }

    void closeKey(RegistryKey key) noexcept override
    {
        // Closing key 0 is passed on but not counted. Otherwise a caller that closes a key it
        // never got would push the count below zero.
        if (key != 0)
            --openKeys;
        m_inner.closeKey(key);
    }

    std::vector<std::string> opened; // every key asked for, in order
    // A leaked key leaves it above 0 and a key closed twice leaves it below, so the tests compare
    // it with exactly 0.
    int openKeys = 0; // opened and not yet closed

private:
    // Borrowed, so the wrapped registry has to outlive this object. The tests declare it first for
    // that reason.
    Registry &m_inner;
    Fault m_fault;
};

// Any key holds one string value, handed back exactly as stored: unlike the system's
// calls, it adds no NUL to data stored without one.
class StoredString : public Registry
{
public:
    explicit StoredString(QByteArray data) : m_data(std::move(data)) { }

    std::int32_t openKey(RegistryRoot, const std::string &, RegistryKey &key) override
    {
        // Every open succeeds with the same non-zero key. Nothing is allocated for it, so closeKey
        // has nothing to do.
        key = 1;
        return kRegistrySuccess;
    }

    // On entry length is the room in data, on return the size of the stored bytes. Data that just
    // fills the buffer fits; anything longer leaves the buffer untouched and gives
    // kRegistryMoreData with the size needed.
    std::int32_t queryValue(RegistryKey, const std::string &, std::uint32_t &type,
                            unsigned char *data, std::uint32_t &length) override
    {
        type = kRegistryString;
        const auto size = std::uint32_t(m_data.size());
        const bool fits = size <= length;
        if (fits)
            std::memcpy(data, m_data.constData(), size);
        length = size;
        return fits ? kRegistrySuccess : kRegistryMoreData;
    }

    void closeKey(RegistryKey) noexcept override { }

private:
    QByteArray m_data;
};

// Passes starts on and notes the paths that started; or throws instead.
class RecordingStart : public ProgramStart
{
public:
    // A null inner makes every start throw. A non-null one is borrowed and must outlive this
    // object.
    explicit RecordingStart(ProgramStart *inner) : m_inner(inner) { }

    void start(const std::string &path) override
    {
        if (!m_inner)
            throw std::runtime_error("start");
        // Started first and noted afterwards, so a path whose start throws does not appear in the
        // list.
        m_inner->start(path);
        started.push_back(path);
    }

    std::vector<std::string> started;

private:
    ProgramStart *m_inner;
};

// Takes the file check out of play: a path such as C:\sysinfo.exe counts as present without being
// created, and a test can reach the start itself.
class AnyFile : public FileTest
{
public:
    bool isNormalFile(const std::string &) override { return true; }
};

// NoValue differs from NoKey in that the key exists and holds a value of another name.
enum class Stored { NoKey, NoValue, Value };
// What "PATH" holds.
enum class PathValue { Absent, Program, MissingFile, Expandable };
// What the folder "MSINFO" names holds under the name MSINFO32.EXE.
enum class ProgramEntry { None, NormalFile, HiddenFile, SystemFile, Directory };
// Message stands for StartSysInfo returning false with nothing started. The tests look at that
// result and not at any message shown.
enum class Outcome { StartsPath, StartsMsinfo32, Message };

} // namespace

// addColumn and QFETCH carry these types through Qt's metatype system, which needs each declared.
// The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Stored)
Q_DECLARE_METATYPE(PathValue)
Q_DECLARE_METATYPE(ProgramEntry)
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(RecordingRegistry::Fault)

class TestSysInfoLauncher : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsValue_data();
    void readsValue();
    void keepsDataWithoutNul_data();
    void keepsDataWithoutNul();
    void startsInOrder_data();
    void startsInOrder();
    void failuresGiveFalse_data();
    void failuresGiveFalse();
    void normalFiles_data();
    void normalFiles();
    void startsExactFileWithoutWaiting_data();
    void startsExactFileWithoutWaiting();
    void hostileValuesRunNothing_data();
    void hostileValuesRunNothing();

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    // A new folder below the test's, holding a copy of the helper program when name is set.
    QString folder(const QString &name, const QString &program = QString());
    void touch(const QString &file);

    // Replaced in init for every row; destroying the old object removes its folder with all copies
    // and marker files.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Counts on across rows, since one test object serves them all.
    int m_folders = 0;
};

// Qt Test runs this before each data row, so a row meets an empty folder and neither launcher
// value, even if the row before it failed half-way.
void TestSysInfoLauncher::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path()));
    removeLauncherValues();
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kTestKey);
}

void TestSysInfoLauncher::cleanup()
{
    // Undoes the filter that failuresGiveFalse sets. It is done here because a failed check leaves
    // the test function early.
    QLoggingCategory::setFilterRules(QString());
    removeLauncherValues();
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kTestKey);
    // Windows does not remove a folder that is a process's current directory, so the test moves
    // out before the temporary folder is deleted.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
}

// An empty name gives "folder 1", "folder 2" and so on, which also puts a space into the paths.
// The helper writes its marker files beside itself, so a copy in a folder of its own shows whether
// that very copy ran.
QString TestSysInfoLauncher::folder(const QString &name, const QString &program)
{
    const QString directory
        = path(name.isEmpty() ? QStringLiteral("folder %1").arg(++m_folders) : name);
    QDir().mkpath(directory);
    if (!program.isEmpty())
        QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/sysinfo_helper.exe"),
                    QDir(directory).filePath(program));
    return directory;
}

// The file is closed when f goes out of scope. A failed check leaves only this function, not the
// test that called it.
void TestSysInfoLauncher::touch(const QString &file)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// Each row gives the text held before the call as well as the stored bytes, because the reader can
// replace it, clear it or leave it alone, and the rows tell these apart.
void TestSysInfoLauncher::readsValue_data()
{
    QTest::addColumn<Stored>("stored");
    QTest::addColumn<quint32>("type");
    QTest::addColumn<QByteArray>("data"); // the bytes stored
    QTest::addColumn<QByteArray>("before"); // KeyVal on entry
    QTest::addColumn<bool>("result");
    QTest::addColumn<QByteArray>("after"); // KeyVal afterwards

    const QByteArray chars1023(1023, 'x');
    const QByteArray chars1024(1024, 'y');
    const auto value = [](const char *tag, quint32 type, const QByteArray &data,
                          const QByteArray &before, bool result, const QByteArray &after) {
        QTest::newRow(tag) << Stored::Value << type << data << before << result << after;
    };
    value("string with nul", kRegistryString, withNul("abc"), "", true, "abc");
    value("string without nul", kRegistryString, "abc", "", true, "abc");
    value("string replaces old text", kRegistryString, withNul("C:\\x"), "old", true, "C:\\x");
    value("empty string", kRegistryString, withNul(""), "old", true, "");
    value("zero-length string", kRegistryString, "", "old", true, "");
    value("string with spaces and symbols", kRegistryString,
          withNul("C:\\Program Files\\a & b\\c.exe"), "", true, "C:\\Program Files\\a & b\\c.exe");
    // The boundary of the buffer: 1023 characters and their NUL make 1024 bytes and fit, while the
    // next row needs 1025 bytes and fails.
    value("1023 characters fit", kRegistryString, withNul(chars1023), "", true, chars1023);
    value("1024 characters too long", kRegistryString, withNul(chars1024), "old", false, "");
    // These 1024 bytes fail when read through the system, although keepsDataWithoutNul reads the
    // same number of bytes through StoredString.
    value("1024 characters without nul too long", kRegistryString, chars1024, "old", false, "");
    value("number", kRegistryNumber, number(1234), "", true, "1234");
    value("number zero", kRegistryNumber, number(0), "old", true, "0");
    // Numbers are read as unsigned: 0x80000001 must give 2147483649, where a signed reading would
    // give -2147483647.
    value("number with top bit", kRegistryNumber, number(0x80000001u), "", true, "2147483649");
    value("largest number", kRegistryNumber, number(0xffffffffu), "", true, "4294967295");
    // A type that is neither string nor number counts as read, yet leaves the caller's text as it
    // was. Nothing is expanded or copied.
    value("expandable string keeps text", kRegistryExpandString, withNul("%SystemRoot%\\x.exe"),
          "old", true, "old");
    value("binary keeps text", kRegistryBinary, "\x01\x02", "old", true, "old");
    // A failed read clears the text, unlike an unhandled type, so "old" must be gone.
    QTest::newRow("missing value")
        << Stored::NoValue << 0u << QByteArray() << QByteArray("old") << false << QByteArray();
    QTest::newRow("missing key") << Stored::NoKey << 0u << QByteArray() << QByteArray("old")
                                 << false << QByteArray();
}

void TestSysInfoLauncher::readsValue()
{
    QFETCH(Stored, stored);
    QFETCH(quint32, type);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, before);
    QFETCH(bool, result);
    QFETCH(QByteArray, after);
    // Storing under another name creates the key, so that only the value is missing. For NoKey
    // nothing is stored, as init has already deleted the key.
    if (stored == Stored::NoValue)
        QVERIFY(setValue(kTestKey, "Another value", kRegistryString, withNul("other")));
    else if (stored == Stored::Value)
        QVERIFY(setValue(kTestKey, kValueName, type, data));

    WindowsRegistry system;
    RecordingRegistry registry(system);
    std::string value = before.toStdString();
    QCOMPARE(GetKeyValue(registry, kHkeyLocalMachine, kTestKey, kValueName, value), result);
    QCOMPARE(QByteArray::fromStdString(value), after);
    // Holds for the failing rows too: whatever the result, the key that was opened has been
    // closed.
    QCOMPARE(registry.openKeys, 0);
}

void TestSysInfoLauncher::keepsDataWithoutNul_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("read");
    QTest::newRow("short") << QByteArray("abc") << QByteArray("abc");
    QTest::newRow("fills the buffer") << QByteArray(1024, 'y') << QByteArray(1024, 'y');
    // The lengths are given because a QByteArray built from a plain literal would end at the first
    // NUL. Of the two NULs at the end one is taken as terminator and the other stays: five bytes
    // in, four out.
    QTest::newRow("only the last nul dropped")
        << QByteArray("abc\0\0", 5) << QByteArray("abc\0", 4);
}

void TestSysInfoLauncher::keepsDataWithoutNul()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, read);
    StoredString registry(stored);
    std::string value;
    QVERIFY(GetKeyValue(registry, kHkeyLocalMachine, kTestKey, kValueName, value));
    QCOMPARE(QByteArray::fromStdString(value), read);
}

// readsLocation tells whether the launcher went on to the second key. The rows show that it does
// so only when PATH is absent, not when PATH is there but of no use.
void TestSysInfoLauncher::startsInOrder_data()
{
    QTest::addColumn<PathValue>("pathValue");
    QTest::addColumn<bool>("location"); // "MSINFO" names a folder
    QTest::addColumn<ProgramEntry>("msinfo32");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<bool>("readsLocation");

    using P = PathValue;
    using E = ProgramEntry;
    using O = Outcome;
    QTest::newRow("path starts") << P::Program << true << E::NormalFile << O::StartsPath << false;
    QTest::newRow("path absent, folder holds program")
        << P::Absent << true << E::NormalFile << O::StartsMsinfo32 << true;
    QTest::newRow("path absent, folder without program")
        << P::Absent << true << E::None << O::Message << true;
    QTest::newRow("both absent") << P::Absent << false << E::None << O::Message << true;
    // GetKeyValue gives true for an expandable string without handing over its text. The launcher
    // therefore does not go on to the folder, and has nothing it can start.
    QTest::newRow("path of another type")
        << P::Expandable << true << E::NormalFile << O::Message << false;
    // A PATH that names nothing is no reason to fall back: the good program in the folder must
    // stay unstarted.
    QTest::newRow("path names missing file")
        << P::MissingFile << true << E::NormalFile << O::Message << false;
    QTest::newRow("hidden program not counted")
        << P::Absent << true << E::HiddenFile << O::Message << true;
    QTest::newRow("system program not counted")
        << P::Absent << true << E::SystemFile << O::Message << true;
    QTest::newRow("folder of that name not counted")
        << P::Absent << true << E::Directory << O::Message << true;
}

void TestSysInfoLauncher::startsInOrder()
{
    QFETCH(PathValue, pathValue);
    QFETCH(bool, location);
    QFETCH(ProgramEntry, msinfo32);
    QFETCH(Outcome, outcome);
    QFETCH(bool, readsLocation);

    QString programFolder;
    std::string path;
    if (pathValue == PathValue::MissingFile) {
        // The folder exists and only the file in it is missing, so the row fails on the file
        // alone.
        path = native(folder(QString()) + QStringLiteral("/absent.exe"));
    } else if (pathValue != PathValue::Absent) {
        // The expandable row gets a real program as well. Only the type of the value can then keep
        // it from starting.
        programFolder = folder(QString(), QStringLiteral("sysinfo.exe"));
        path = native(programFolder + QStringLiteral("/sysinfo.exe"));
    }
    if (pathValue != PathValue::Absent)
        QVERIFY(
            setValue(kMsinfoKey, kMsinfoPathValue,
                     pathValue == PathValue::Expandable ? kRegistryExpandString : kRegistryString,
                     withNul(QByteArray::fromStdString(path))));

    QString msinfoFolder;
    if (location) {
        const QString program = QStringLiteral("MSINFO32.EXE");
        // For a directory entry the name has to stay free, since the folder of that name is made
        // further down.
        msinfoFolder = folder(QString(),
                              msinfo32 == ProgramEntry::None || msinfo32 == ProgramEntry::Directory
                                  ? QString()
                                  : program);
        const std::string file = native(QDir(msinfoFolder).filePath(program));
        if (msinfo32 == ProgramEntry::Directory)
            QVERIFY(QDir().mkpath(QDir(msinfoFolder).filePath(program)));
        else if (msinfo32 == ProgramEntry::HiddenFile)
            QVERIFY(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
        else if (msinfo32 == ProgramEntry::SystemFile)
            QVERIFY(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_SYSTEM));
        QVERIFY(setValue(kMsinfoLocationKey, kMsinfoLocationValue, kRegistryString,
                         withNul(QByteArray::fromStdString(native(msinfoFolder)))));
    }

    WindowsRegistry system;
    RecordingRegistry registry(system);
    WindowsFileTest files;
    WindowsProgramStart start;
    RecordingStart programs(&start);
    const bool started = SysInfoLauncher(registry, files, programs).StartSysInfo();

    // Stays empty for Message. The folder's program is the folder followed directly by
    // kMsinfoProgramFile, with no separator put in between here.
    std::vector<std::string> expected;
    if (outcome == Outcome::StartsPath)
        expected = {path};
    else if (outcome == Outcome::StartsMsinfo32)
        expected = {native(msinfoFolder) + kMsinfoProgramFile};
    QCOMPARE(started, outcome != Outcome::Message);
    QCOMPARE(programs.started, expected);
    std::vector<std::string> opened = {kMsinfoKey};
    if (readsLocation)
        opened.push_back(kMsinfoLocationKey);
    // Compares the exact list in order, so an extra read of the second key fails the test even
    // when the right program starts.
    QCOMPARE(registry.opened, opened);
    QCOMPARE(registry.openKeys, 0);

    // The copy of the helper that was started ran; the other one did not.
    const QString ran = outcome == Outcome::StartsPath ? programFolder
        : outcome == Outcome::StartsMsinfo32           ? msinfoFolder
                                                       : QString();
    for (const QString &candidate : {programFolder, msinfoFolder}) {
        if (candidate.isEmpty())
            continue;
        const QString done = QDir(candidate).filePath(QStringLiteral("done"));
        // The helper is a process of its own, so its last file has to be waited for. Waiting for
        // "done" rather than "started" also lets it finish its work before the folder is cleaned
        // up.
        if (candidate == ran)
            QTRY_VERIFY(exists(done));
        else
            QVERIFY(!exists(QDir(candidate).filePath(QStringLiteral("started"))));
    }
}

void TestSysInfoLauncher::failuresGiveFalse_data()
{
    QTest::addColumn<RecordingRegistry::Fault>("fault");
    QTest::addColumn<QString>("logged");
    QTest::newRow("open throws") << RecordingRegistry::Fault::ThrowsOnOpen << "not started: open";
    QTest::newRow("query throws") << RecordingRegistry::Fault::ThrowsOnQuery
                                  << "not started: query";
    QTest::newRow("length past the buffer")
        << RecordingRegistry::Fault::ClaimsTooMuch << "MSINFO value PATH not read";
    // The registry works in this row; the failure comes from RecordingStart, which has no inner
    // start.
    QTest::newRow("start throws") << RecordingRegistry::Fault::None << "not started: start";
}

// Whatever fails, the launcher says that nothing started, every opened key is closed, and
// a developer who turns the log on reads why.
void TestSysInfoLauncher::failuresGiveFalse()
{
    QFETCH(RecordingRegistry::Fault, fault);
    QFETCH(QString, logged);
    QLoggingCategory::setFilterRules(QStringLiteral("lettrino.about.debug=true"));
    // Has to be set up before the call. Qt Test fails the row if no debug message matches, so this
    // line is the check on the log.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(logged));
    // With PATH readable the launcher has something to start, which the "start throws" row needs
    // to get as far as the start.
    QVERIFY(setValue(kMsinfoKey, kMsinfoPathValue, kRegistryString, withNul("C:\\sysinfo.exe")));
    WindowsRegistry system;
    RecordingRegistry registry(system, fault);
    AnyFile files;
    RecordingStart programs(nullptr);
    QVERIFY(!SysInfoLauncher(registry, files, programs).StartSysInfo());
    QVERIFY(programs.started.empty());
    QCOMPARE(registry.openKeys, 0);
}

// Read-only and archive files count as normal; hidden, system and folder do not, and one excluding
// attribute is enough.
void TestSysInfoLauncher::normalFiles_data()
{
    QTest::addColumn<quint32>("attributes"); // 0: nothing there
    QTest::addColumn<bool>("normal");
    QTest::newRow("plain file") << quint32(FILE_ATTRIBUTE_NORMAL) << true;
    QTest::newRow("archive file") << quint32(FILE_ATTRIBUTE_ARCHIVE) << true;
    QTest::newRow("read-only file") << quint32(FILE_ATTRIBUTE_READONLY) << true;
    QTest::newRow("hidden file") << quint32(FILE_ATTRIBUTE_HIDDEN) << false;
    QTest::newRow("system file") << quint32(FILE_ATTRIBUTE_SYSTEM) << false;
    QTest::newRow("hidden system file")
        << quint32(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM) << false;
    QTest::newRow("folder") << quint32(FILE_ATTRIBUTE_DIRECTORY) << false;
    QTest::newRow("missing") << 0u << false;
}

void TestSysInfoLauncher::normalFiles()
{
    QFETCH(quint32, attributes);
    QFETCH(bool, normal);
    const QString file = path("MSINFO32.EXE");
    // The attribute call cannot turn a file into a folder, so this case creates one instead.
    if (attributes == FILE_ATTRIBUTE_DIRECTORY) {
        QVERIFY(QDir().mkpath(file));
    } else if (attributes != 0) {
        touch(file);
        QVERIFY(SetFileAttributesA(native(file).c_str(), attributes));
    }
    WindowsFileTest files;
    QCOMPARE(files.isNormalFile(native(file)), normal);
    // The empty path names no file and must give false whatever lies in the current folder.
    QVERIFY(!files.isNormalFile(""));
}

void TestSysInfoLauncher::startsExactFileWithoutWaiting_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain path") << "start"
                                << "sysinfo.exe";
    // These characters are legal in Windows names but mean something to the command interpreter.
    // %OS% would be replaced by a variable's value if the path passed through it.
    QTest::newRow("spaces and shell characters") << "sys info & (x) ^%OS%! ;,="
                                                 << "a b&c (1).exe";
}

void TestSysInfoLauncher::startsExactFileWithoutWaiting()
{
    QFETCH(QString, directory);
    QFETCH(QString, name);
    const QDir here(folder(directory, name));
    // Must exist before the start, since the helper looks for it just once, right after creating
    // "started".
    touch(here.filePath(QStringLiteral("hold")));

    WindowsProgramStart().start(native(here.filePath(name)));
    // Still held, so the start did not wait for it to end.
    QVERIFY(!exists(here.filePath(QStringLiteral("done"))));
    QTRY_VERIFY(exists(here.filePath(QStringLiteral("started"))));
    // Lets the helper end. The wait for "done" that follows matters because Windows does not
    // delete a program file while it runs.
    touch(here.filePath(QStringLiteral("release")));
    QTRY_VERIFY(exists(here.filePath(QStringLiteral("done"))));
}

void TestSysInfoLauncher::hostileValuesRunNothing_data()
{
    // {program} is a program that exists, in {dir} beside run.bat; {shell} is cmd.exe.
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("program and argument") << QByteArray("{program} /x");
    QTest::newRow("program then command") << QByteArray("{program} & {shell}");
    QTest::newRow("quoted program") << QByteArray("\"{program}\"");
    // The file is sysinfo.exe, so this starts nothing unless an extension is added to the name.
    QTest::newRow("name without extension") << QByteArray("{dir}\\sysinfo");
    // The length keeps what follows the NUL: nine characters of "{program}", the NUL and four of
    // "junk" make 14. A start that stopped at the NUL would run the real program.
    QTest::newRow("name cut by nul") << QByteArray("{program}\0junk", 14);
    QTest::newRow("shell with command") << QByteArray("{shell} /c echo x > \"{dir}\\pwned\"");
    QTest::newRow("batch file") << QByteArray("{dir}\\run.bat");
    // Windows drops a trailing dot from a file name, so this reaches run.bat although the text
    // does not end in .bat.
    QTest::newRow("batch file with trailing dot") << QByteArray("{dir}\\run.bat.");
    QTest::newRow("folder") << QByteArray("{dir}");
    QTest::newRow("empty") << QByteArray();
}

// Each value names no program that may start, so the start fails and nothing runs: not
// the program it begins with, and no command the command interpreter would see in it.
void TestSysInfoLauncher::hostileValuesRunNothing()
{
    QFETCH(QByteArray, value);
    const QDir here(folder(QStringLiteral("hostile"), QStringLiteral("sysinfo.exe")));
    QFile batch(here.filePath(QStringLiteral("run.bat")));
    QVERIFY(batch.open(QIODevice::WriteOnly));
    // %~dp0 is the folder of the batch file itself, so "pwned" would appear in {dir} whatever the
    // current directory is.
    batch.write("@echo off\r\necho x > \"%~dp0pwned\"\r\n");
    batch.close();
    // Filled in here because the folder is new for each row and its path is unknown when the table
    // is built. The replacement leaves an embedded NUL alone.
    value.replace("{program}", QByteArray::fromStdString(native(here.filePath("sysinfo.exe"))));
    value.replace("{dir}", QByteArray::fromStdString(native(here.path())));
    value.replace("{shell}", "C:\\windows\\system32\\cmd.exe");

    QVERIFY_THROWS_EXCEPTION(Failure, WindowsProgramStart().start(value.toStdString()));
    // A program started by mistake needs a moment to leave its marker; checked at once, both files
    // could be missing just because it was too early.
    QTest::qWait(100);
    QVERIFY(!exists(here.filePath(QStringLiteral("started"))));
    QVERIFY(!exists(here.filePath(QStringLiteral("pwned"))));
}

// Needs a core application for applicationDirPath and for the waits, but no windows.
QTEST_GUILESS_MAIN(TestSysInfoLauncher)
#include "test_sysinfolauncher.moc"
