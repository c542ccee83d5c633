/*
 * Checks the registry reader and the system information launcher without a real registry, disk or
 * process. The reader and launch case tables are the ones the Windows test program runs too; here
 * they meet doubles kept in memory. Each row of those two tables carries an index, the test passes
 * that case and a fresh registry or world to a runner, and the text of differences it gets back
 * must be empty. Two further tests set up their own conditions: data without a closing NUL, and
 * layers that throw or report a wrong length.
 */
#include "cases/launchcases.h"
#include "cases/readercases.h"
#include "cases/recordingregistry.h"
#include "cases/recordingstart.h"
#include "inmemoryregistry.h"

#include "about/getkeyvalue.h"
#include "about/sysinfolauncher.h"
#include "common/failure.h"

#include <QTest>

#include <map>
#include <stdexcept>

using namespace lettrino;
using namespace lettrino::test;

namespace {

const char kTestKey[] = "SOFTWARE\\Lettrino Tests";

// Writes into the registry object that is also handed to runReaderCase, so what a case stores is
// what it reads back. Only a reference is kept: the registry has to be declared before the store
// and outlive it.
class InMemoryStore : public ValueStore
{
public:
    explicit InMemoryStore(InMemoryRegistry &registry) : m_registry(registry) { }
    RegistryRoot root() const override { return kHkeyLocalMachine; }
    std::string keyName() const override { return kTestKey; }
    void removeKey() override { m_registry.removeKey(kHkeyLocalMachine, kTestKey); }
    void setValue(const std::string &name, std::uint32_t type, const std::string &data) override
    {
        m_registry.setValue(kHkeyLocalMachine, kTestKey, name, type, data);
    }

private:
    InMemoryRegistry &m_registry;
};

// Files by path, and a start that succeeds for any file there is.
class InMemoryWorld : public LaunchWorld, private FileTest, private ProgramStart
{
public:
    Registry &registry() override { return m_registry; }
    // The world is its own file test and program start, so both answer from the same m_entries.
    // The bases are private, which leaves these accessors as the way to reach them from outside.
    FileTest &fileTest() override { return *this; }
    ProgramStart &programStart() override { return *this; }

    void removeValues() override
    {
        m_registry.removeValue(kHkeyLocalMachine, kMsinfoKey, kMsinfoPathValue);
        m_registry.removeValue(kHkeyLocalMachine, kMsinfoLocationKey, kMsinfoLocationValue);
    }
    void setValue(const std::string &key, const std::string &name, std::uint32_t type,
                  const std::string &data) override
    {
        m_registry.setValue(kHkeyLocalMachine, key, name, type, data);
    }
    // The entry is made by the call itself, so the file exists only for a case that asks for it.
    std::string program() override
    {
        m_entries["/opt/sysinfo/sysinfo"] = ProgramEntry::NormalFile;
        return "/opt/sysinfo/sysinfo";
    }
    std::string missingFile() override { return "/opt/sysinfo/absent"; }
    // Each call gives a new path, /opt/case1, then /opt/case2, so nothing put into an earlier
    // directory shows up in a later one. With None the directory stays empty; otherwise
    // kMsinfoProgramFile is appended as it stands, with no separator added here.
    std::string directory(ProgramEntry msinfo32) override
    {
        const std::string path = "/opt/case" + std::to_string(++m_directories);
        m_entries[path] = ProgramEntry::Directory;
        if (msinfo32 != ProgramEntry::None)
            m_entries[path + kMsinfoProgramFile] = msinfo32;
        return path;
    }

private:
    bool isNormalFile(const std::string &path) override
    {
        const auto found = m_entries.find(path);
        return found != m_entries.end() && found->second == ProgramEntry::NormalFile;
    }
    // Hidden and system files start here like normal ones; only unknown paths and directories
    // throw. A case that wants such a file passed over therefore rests on isNormalFile, not on
    // this.
    void start(const std::string &path) override
    {
        const auto found = m_entries.find(path);
        if (found == m_entries.end() || found->second == ProgramEntry::Directory)
            throw Failure("没有这个程序");
    }

    InMemoryRegistry m_registry;
    std::map<std::string, ProgramEntry> m_entries;
    int m_directories = 0;
};

// A registry layer that fails by throwing, or that reports more data than it was given
// room for.
class BrokenRegistry : public InMemoryRegistry
{
public:
    enum class Fault { None, ThrowsOnOpen, ThrowsOnQuery, ClaimsTooMuch };
    explicit BrokenRegistry(Fault fault) : m_fault(fault) { }

    std::int32_t openKey(RegistryRoot root, const std::string &subKey, RegistryKey &key) override
    {
        if (m_fault == Fault::ThrowsOnOpen)
            throw std::runtime_error("open");
        return InMemoryRegistry::openKey(root, subKey, key);
    }
    // ThrowsOnQuery strikes after a key was opened, where a forgotten close would show.
    // ClaimsTooMuch lets the base answer first and then changes the length alone, to one more than
    // kKeyValueBufferSize: the status is still the base's own, so the caller can notice only by
    // checking the length.
    std::int32_t queryValue(RegistryKey key, const std::string &name, std::uint32_t &type,
                            unsigned char *data, std::uint32_t &length) override
    {
        if (m_fault == Fault::ThrowsOnQuery)
            throw std::runtime_error("query");
        const std::int32_t status = InMemoryRegistry::queryValue(key, name, type, data, length);
        if (m_fault == Fault::ClaimsTooMuch)
            length = std::uint32_t(kKeyValueBufferSize + 1);
        return status;
    }

private:
    Fault m_fault;
};

// Throws a plain std::runtime_error, so the launcher cannot get by with catching Failure alone.
class ThrowingStart : public ProgramStart
{
public:
    void start(const std::string &) override { throw std::runtime_error("start"); }
};

class AnyFile : public FileTest
{
public:
    bool isNormalFile(const std::string &) override { return true; }
};

} // namespace

// Lets the enum travel through QTest's typed columns and QFETCH. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(BrokenRegistry::Fault)

class TestSysInfoLauncher : public QObject
{
    Q_OBJECT

private slots:
    void readsValue_data();
    void readsValue();
    void keepsDataWithoutNul_data();
    void keepsDataWithoutNul();
    void startsInOrder_data();
    void startsInOrder();
    void failuresEndInMessage_data();
    void failuresEndInMessage();
};

void TestSysInfoLauncher::readsValue_data()
{
    // The row holds only the index. The test builds the table again to look the case up, so
    // readerCases() must give the same cases in the same order on each call.
    QTest::addColumn<int>("index");
    const std::vector<ReaderCase> cases = readerCases();
    for (std::size_t i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].tag) << int(i);
}

void TestSysInfoLauncher::readsValue()
{
    QFETCH(int, index);
    InMemoryRegistry registry;
    InMemoryStore store(registry);
    const std::string differences = runReaderCase(readerCases()[index], store, registry);
    QVERIFY2(differences.empty(), differences.c_str());
}

void TestSysInfoLauncher::keepsDataWithoutNul_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("read");
    QTest::newRow("short") << QByteArray("abc") << QByteArray("abc");
    QTest::newRow("fills the buffer") << QByteArray(1024, 'y') << QByteArray(1024, 'y');
    // The explicit lengths keep the NULs, at which a plain literal would be cut off: five bytes go
    // in, "abc" and two NULs, and four come out.
    QTest::newRow("only the last nul dropped")
        << QByteArray("abc\0\0", 5) << QByteArray("abc\0", 4);
}

// The system's calls add a NUL that is missing; another layer may not.
void TestSysInfoLauncher::keepsDataWithoutNul()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, read);
    InMemoryRegistry registry;
    registry.setAddsTerminatingNul(false);
    registry.setValue(kHkeyLocalMachine, kTestKey, "Value", kRegistryString, stored.toStdString());
    std::string value;
    QVERIFY(GetKeyValue(registry, kHkeyLocalMachine, kTestKey, "Value", value));
    QCOMPARE(QByteArray::fromStdString(value), read);
}

void TestSysInfoLauncher::startsInOrder_data()
{
    QTest::addColumn<int>("index");
    const std::vector<LaunchCase> cases = launchCases();
    for (std::size_t i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].tag) << int(i);
}

void TestSysInfoLauncher::startsInOrder()
{
    QFETCH(int, index);
    InMemoryWorld world;
    const std::string differences = runLaunchCase(launchCases()[index], world);
    QVERIFY2(differences.empty(), differences.c_str());
}

void TestSysInfoLauncher::failuresEndInMessage_data()
{
    QTest::addColumn<BrokenRegistry::Fault>("fault");
    QTest::newRow("open throws") << BrokenRegistry::Fault::ThrowsOnOpen;
    QTest::newRow("query throws") << BrokenRegistry::Fault::ThrowsOnQuery;
    QTest::newRow("length past the buffer") << BrokenRegistry::Fault::ClaimsTooMuch;
    // With no registry fault the launch gets as far as ThrowingStart, which then is what fails.
    QTest::newRow("start throws") << BrokenRegistry::Fault::None;
}

// Whatever fails, the user sees the one message and every opened key is closed again.
void TestSysInfoLauncher::failuresEndInMessage()
{
    QFETCH(BrokenRegistry::Fault, fault);
    BrokenRegistry broken(fault);
    // The 12 characters of the path and the literal's closing NUL make 13 bytes.
    broken.setValue(kHkeyLocalMachine, kMsinfoKey, kMsinfoPathValue, kRegistryString,
                    std::string("/opt/sysinfo", 13));
    RecordingRegistry registry(broken);
    AnyFile files;
    ThrowingStart throwing;
    RecordingProgramStart programs(throwing);
    RecordingMessages messages;
    SysInfoLauncher(registry, files, programs, messages).StartSysInfo();
    QCOMPARE(messages.shown, std::vector<std::string> {kSysInfoUnavailable});
    QVERIFY(programs.started.empty());
    QCOMPARE(registry.openKeys, 0);
}

QTEST_GUILESS_MAIN(TestSysInfoLauncher)
#include "test_sysinfolauncher.moc"
