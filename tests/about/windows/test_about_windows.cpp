// The About core's cases against the Windows registry, file attributes and CreateProcess,
// run under Wine by run_wine_tests.sh. Prints one line a case and returns the number of
// failed cases.

#include "cases/launchcases.h"
#include "cases/readercases.h"

#include "about/sysinfolauncher.h"
#include "about/windowsfiletest.h"
#include "about/windowsprogramstart.h"
#include "about/windowsregistry.h"
#include "common/failure.h"

#include "about/windowsapi.h"
#include "windowspaths.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace lettrino;
using namespace lettrino::test;

namespace {

using lettrino::test::exists;
using lettrino::test::ownDirectory;

// Shared by all groups through report; failed also becomes the exit code.
int passed = 0;
int failed = 0;

// An empty text of differences means the case passed. The flush after each line keeps the results
// so far visible even if a later case ends the program abruptly.
void report(const char *group, const std::string &tag, const std::string &differences)
{
    if (differences.empty()) {
        ++passed;
        std::printf("PASS   : %s(%s)\n", group, tag.c_str());
    } else {
        ++failed;
        std::printf("FAIL!  : %s(%s) %s\n", group, tag.c_str(), differences.c_str());
    }
    std::fflush(stdout);
}

// Gives nothing when the check holds and otherwise the text with "; " behind it, so several
// results can be joined with += and the sum is still empty if all of them held.
std::string check(bool ok, const std::string &what)
{
    return ok ? std::string() : what + "; ";
}

// Looks every 50 ms, so the default of 10000 allows 200 looks. The one after the loop catches a
// file that appears during the last sleep.
bool waitFor(const std::string &path, int milliseconds = 10000)
{
    for (int waited = 0; waited < milliseconds; waited += 50) {
        if (exists(path))
            return true;
        Sleep(50);
    }
    return exists(path);
}

void touch(const std::string &path)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
}

// Writes the bytes as they are, without translating line ends, so a batch file's text has to bring
// its own \r\n.
void writeFile(const std::string &path, const std::string &text)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr);
    CloseHandle(file);
}

// Creates the key if it is not there yet. Exactly data.size() bytes are stored and no NUL is added
// here, so the caller decides whether the value has one. The key is closed before the status is
// looked at, so the throw does not leave it open.
void setValue(HKEY root, const std::string &key, const std::string &name, std::uint32_t type,
              const std::string &data)
{
    HKEY opened = nullptr;
    if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr)
        != ERROR_SUCCESS)
        throw Failure("cannot create " + key);
    const LONG status
        = RegSetValueExA(opened, name.c_str(), 0, type, reinterpret_cast<const BYTE *>(data.data()),
                         DWORD(data.size()));
    RegCloseKey(opened);
    if (status != ERROR_SUCCESS)
        throw Failure("cannot set " + key + "\\" + name);
}

// A key that cannot be opened is passed over in silence: a value that was never there needs no
// removal.
void removeValue(HKEY root, const std::string &key, const std::string &name)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_SET_VALUE, &opened) != ERROR_SUCCESS)
        return;
    RegDeleteValueA(opened, name.c_str());
    RegCloseKey(opened);
}

const char kTestKey[] = "SOFTWARE\\Lettrino Tests";

class SystemStore : public ValueStore
{
public:
    RegistryRoot root() const override { return kHkeyLocalMachine; }
    std::string keyName() const override { return kTestKey; }
    void removeKey() override { RegDeleteKeyA(HKEY_LOCAL_MACHINE, kTestKey); }
    // The :: in the body is needed: inside the class the plain name finds this member, which hides
    // the free function.
    void setValue(const std::string &name, std::uint32_t type, const std::string &data) override
    {
        ::setValue(HKEY_LOCAL_MACHINE, kTestKey, name, type, data);
    }
};

// Builds the launch cases from real files and registry values. The programs are copies of the
// helper, which leaves its marker files in the directory it runs from, so each copy reports
// separately.
class SystemWorld : public LaunchWorld
{
public:
    SystemWorld(std::string work, std::string helper)
        : m_work(std::move(work)), m_helper(std::move(helper))
    { }

    Registry &registry() override { return m_registry; }
    FileTest &fileTest() override { return m_files; }
    ProgramStart &programStart() override { return m_programs; }

    // One world serves the whole launch table, so values left by one case would still be there for
    // the next unless they are taken out.
    void removeValues() override
    {
        removeValue(HKEY_LOCAL_MACHINE, kMsinfoKey, kMsinfoPathValue);
        removeValue(HKEY_LOCAL_MACHINE, kMsinfoLocationKey, kMsinfoLocationValue);
    }
    void setValue(const std::string &key, const std::string &name, std::uint32_t type,
                  const std::string &data) override
    {
        ::setValue(HKEY_LOCAL_MACHINE, key, name, type, data);
    }
    std::string program() override
    {
        const std::string directory = newDirectory();
        const std::string path = directory + "\\sysinfo.exe";
        CopyFileA(m_helper.c_str(), path.c_str(), FALSE);
        return path;
    }
    // The directory does exist; only the file in it is missing.
    std::string missingFile() override { return newDirectory() + "\\absent.exe"; }
    // Returns the directory and not the program in it; the name MSINFO32.EXE is what the launcher
    // has to find there. The attributes are set after the copy, on the finished file. With None
    // the directory stays empty, and with Directory a folder bears the program's name.
    std::string directory(ProgramEntry msinfo32) override
    {
        const std::string directory = newDirectory();
        const std::string path = directory + "\\MSINFO32.EXE";
        switch (msinfo32) {
        case ProgramEntry::None:
            break;
        case ProgramEntry::NormalFile:
            CopyFileA(m_helper.c_str(), path.c_str(), FALSE);
            break;
        case ProgramEntry::HiddenFile:
            CopyFileA(m_helper.c_str(), path.c_str(), FALSE);
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
            break;
        case ProgramEntry::SystemFile:
            CopyFileA(m_helper.c_str(), path.c_str(), FALSE);
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_SYSTEM);
            break;
        case ProgramEntry::Directory:
            CreateDirectoryA(path.c_str(), nullptr);
            break;
        }
        return directory;
    }

private:
    // The counter makes the name new within a run: "launch 1", "launch 2". The blank in it means
    // that the programs made by this world have a path with a space, so launching has to cope with
    // one.
    std::string newDirectory()
    {
        const std::string path = m_work + "\\launch " + std::to_string(++m_directories);
        CreateDirectoryA(path.c_str(), nullptr);
        return path;
    }

    WindowsRegistry m_registry;
    WindowsFileTest m_files;
    WindowsProgramStart m_programs;
    std::string m_work;
    std::string m_helper;
    int m_directories = 0;
};

void readerTable()
{
    SystemStore store;
    WindowsRegistry registry;
    for (const ReaderCase &c : readerCases())
        report("readsValue", c.tag, runReaderCase(c, store, registry));
    // Takes the test key out of the machine's registry again once the last case is done.
    store.removeKey();
}

void launchTable(const std::string &work, const std::string &helper)
{
    SystemWorld world(work, helper);
    for (const LaunchCase &c : launchCases())
        report("startsInOrder", c.tag, runLaunchCase(c, world));
    world.removeValues();
}

// Gives each case a file of its own, "MSINFO32 1.EXE" to "MSINFO32 8.EXE", so that no attribute
// carries over. Hidden or system is enough to rule a file out, alone or together, while read-only
// and archive do not matter.
void normalFiles(const std::string &work)
{
    const std::string directory = work + "\\files";
    CreateDirectoryA(directory.c_str(), nullptr);
    const struct
    {
        const char *tag;
        DWORD attributes; // 0: none made
        bool normal;
    } cases[] = {
        {"plain file", FILE_ATTRIBUTE_NORMAL, true},
        {"archive file", FILE_ATTRIBUTE_ARCHIVE, true},
        {"read-only file", FILE_ATTRIBUTE_READONLY, true},
        {"hidden file", FILE_ATTRIBUTE_HIDDEN, false},
        {"system file", FILE_ATTRIBUTE_SYSTEM, false},
        {"hidden system file", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, false},
        {"directory", FILE_ATTRIBUTE_DIRECTORY, false},
        {"missing", 0, false},
    };
    WindowsFileTest files;
    int n = 0;
    for (const auto &c : cases) {
        const std::string path = directory + "\\MSINFO32 " + std::to_string(++n) + ".EXE";
        // A directory cannot be made by setting an attribute on a file, so it is created as one. A
        // case with 0 creates nothing and its path stays missing.
        if (c.attributes == FILE_ATTRIBUTE_DIRECTORY) {
            CreateDirectoryA(path.c_str(), nullptr);
        } else if (c.attributes != 0) {
            touch(path);
            SetFileAttributesA(path.c_str(), c.attributes);
        }
        report("normalFiles", c.tag,
               check(files.isNormalFile(path) == c.normal,
                     c.normal ? "not counted as a normal file" : "counted as a normal file"));
    }
    report("normalFiles", "empty path", check(!files.isNormalFile(""), "empty path counted"));
}

// Shows that start returns while the program is still running, and that the path is taken
// literally. The hold file keeps the helper from creating "done" until "release" appears, so a
// "done" seen right after start would mean that start had waited. In the second case %OS%, & and ^
// are part of the directory's name and must reach the system unexpanded.
void startsExactFileWithoutWaiting(const std::string &work, const std::string &helper)
{
    const struct
    {
        const char *tag;
        const char *directory;
        const char *name;
    } cases[] = {
        {"plain path", "start", "sysinfo.exe"},
        {"spaces and shell characters", "sys info & (x) ^%OS%! ;,=", "a b&c (1).exe"},
    };
    WindowsProgramStart programs;
    for (const auto &c : cases) {
        const std::string directory = work + "\\" + c.directory;
        CreateDirectoryA(directory.c_str(), nullptr);
        const std::string program = directory + "\\" + c.name;
        CopyFileA(helper.c_str(), program.c_str(), FALSE);
        // Has to be there before the start, since the helper looks for it only once. It gives up
        // waiting after 400 looks 50 ms apart, 20 seconds, which leaves time for the two checks
        // below.
        touch(directory + "\\hold");
        std::string differences;
        try {
            programs.start(program);
            // Still held, so start did not wait for it to end.
            differences += check(!exists(directory + "\\done"), "start waited for the program");
            differences += check(waitFor(directory + "\\started"), "the program did not run");
        } catch (const std::exception &error) {
            differences += std::string("start failed: ") + error.what() + "; ";
        }
        // Lets the helper go on; the wait for "done" then makes sure it has finished its work
        // before the next case.
        touch(directory + "\\release");
        differences += check(waitFor(directory + "\\done"), "the program did not end");
        report("startsExactFileWithoutWaiting", c.tag, differences);
    }
}

// Passes start values that are not simply the path of a program and expects a Failure for each. A
// case also fails if something ran all the same, which shows as a "started" file from the helper
// or a "pwned" file from a command.
void hostileValuesRunNothing(const std::string &work, const std::string &helper)
{
    const std::string directory = work + "\\hostile";
    CreateDirectoryA(directory.c_str(), nullptr);
    const std::string program = directory + "\\sysinfo.exe";
    CopyFileA(helper.c_str(), program.c_str(), FALSE);
    const std::string batch = directory + "\\run.bat";
    // %~dp0 is the batch file's own directory, so the marker lands beside it whatever the current
    // directory is.
    writeFile(batch, "@echo off\r\necho x > \"%~dp0pwned\"\r\n");
    const std::string shell = "C:\\windows\\system32\\cmd.exe";
    const struct
    {
        const char *tag;
        // A std::string, because one value has a NUL in the middle: read as a C string it would
        // end there and name the real program.
        std::string value;
    } cases[] = {
        {"program and argument", program + " /x"},
        {"program then command", program + " & " + shell},
        {"quoted program", '"' + program + '"'},
        {"name without extension", program.substr(0, program.size() - 4)},
        {"name cut by nul", program + std::string(1, '\0') + "junk"},
        {"shell with command", shell + " /c echo x > \"" + directory + "\\pwned\""},
        {"batch file", batch},
        {"batch file with trailing dot", batch + "."},
        {"directory", directory},
        {"empty", ""},
    };
    WindowsProgramStart programs;
    for (const auto &c : cases) {
        std::string differences;
        try {
            programs.start(c.value);
            differences += "start succeeded; ";
        } catch (const Failure &) { }
        // Gives a program started by mistake time to leave its marker before the checks look for
        // it.
        Sleep(100);
        differences += check(!exists(directory + "\\started"), "the program ran");
        differences += check(!exists(directory + "\\pwned"), "a command ran");
        // Removes both markers, so each case is judged by its own traces alone.
        DeleteFileA((directory + "\\started").c_str());
        DeleteFileA((directory + "\\pwned").c_str());
        report("hostileValuesRunNothing", c.tag, differences);
    }
}

} // namespace

int main()
{
    const std::string here = ownDirectory();
    const std::string helper = here + "\\sysinfo_helper.exe";
    const std::string work = here + "\\work";
    CreateDirectoryA(work.c_str(), nullptr);
    // Relative names used from here on, by the tests or by a program they start, resolve inside
    // the work directory.
    SetCurrentDirectoryA(work.c_str());
    std::printf("********* Start testing of the About core on Windows *********\n");

    readerTable();
    launchTable(work, helper);
    normalFiles(work);
    startsExactFileWithoutWaiting(work, helper);
    hostileValuesRunNothing(work, helper);

    std::printf("Totals: %d passed, %d failed\n", passed, failed);
    return failed;
}
