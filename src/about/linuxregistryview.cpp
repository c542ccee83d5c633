/*
 * Answers registry calls with the result of a search along PATH. openKey recognises a single key
 * and gives out a constant handle, which queryValue checks before it runs findSystemInfoProgram.
 * Nothing is kept between calls, so each query searches afresh and closeKey has nothing to
 * release.
 */
#include "linuxregistryview.h"

#include "about/sysinfolauncher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace lettrino {

namespace {

// Must differ from 0, which means no key.
constexpr RegistryKey kMsinfoKeyHandle = 1;

// Registry names compare without regard to case.
bool sameName(const std::string &a, const char *b)
{
    const std::size_t size = std::strlen(b);
    if (a.size() != size)
        return false;
    for (std::size_t i = 0; i < size; ++i) {
        // Folds ASCII letters only, so the result does not depend on the locale.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Directories can carry the execute permission too, so the regular file test is needed beside
// access. stat follows links, so a link to a program counts.
bool isExecutableFile(const std::string &path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)
        && ::access(path.c_str(), X_OK) == 0;
}

std::string currentDirectory()
{
    std::vector<char> buffer(256);
    // ERANGE means the buffer is too small, so it grows from 256 to 512 and on; any other error
    // gives an empty result.
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

} // namespace

std::int32_t LinuxRegistryView::openKey(RegistryRoot root, const std::string &subKey,
                                        RegistryKey &key)
{
    if (root == kHkeyLocalMachine && sameName(subKey, kMsinfoKey)) {
        key = kMsinfoKeyHandle;
        return kRegistrySuccess;
    }
    key = 0;
    return kRegistryNotFound;
}

std::int32_t LinuxRegistryView::queryValue(RegistryKey key, const std::string &valueName,
                                           std::uint32_t &type, unsigned char *data,
                                           std::uint32_t &length)
{
    if (key != kMsinfoKeyHandle)
        return kRegistryInvalidHandle;
    if (!sameName(valueName, kMsinfoPathValue))
        return kRegistryNotFound;
    const std::string program = findSystemInfoProgram();
    if (program.empty())
        return kRegistryNotFound;

    // Stored as a string value is: with its terminating NUL.
    const std::size_t needed = program.size() + 1;
    type = kRegistryString;
    // Nothing is copied unless the NUL fits as well: "/usr/bin/hardinfo" has 17 characters and
    // needs 18 bytes. The caller learns the required size from length.
    if (needed > length) {
        length = std::uint32_t(needed);
        return kRegistryMoreData;
    }
    std::memcpy(data, program.c_str(), needed);
    length = std::uint32_t(needed);
    return kRegistrySuccess;
}

void LinuxRegistryView::closeKey(RegistryKey) noexcept { }

std::string LinuxRegistryView::findSystemInfoProgram()
{
    const char *searchPath = std::getenv("PATH");
    if (!searchPath)
        return {};
    std::vector<std::string> directories;
    const std::string all(searchPath);
    std::size_t begin = 0;
    // Splits at each colon and keeps empty entries: "/bin::/opt" gives three, and a trailing colon
    // gives a last empty one.
    while (true) {
        const std::size_t end = all.find(':', begin);
        std::string directory = all.substr(begin, end == std::string::npos ? end : end - begin);
        // An empty entry is the current directory and a relative one lies below it; the
        // value names the program by its absolute path all the same.
        if (directory.empty())
            directory = currentDirectory();
        else if (directory.front() != '/')
            directory = currentDirectory() + '/' + directory;
        directories.push_back(directory);
        if (end == std::string::npos)
            break;
        begin = end + 1;
    }

    // The order of names outranks the order of directories: hardinfo in the last directory wins
    // over kinfocenter in the first.
    for (const char *name : {"hardinfo2", "hardinfo", "kinfocenter", "lshw-gtk"}) {
        for (const std::string &directory : directories) {
            const std::string candidate = directory + '/' + name;
            if (isExecutableFile(candidate))
                return candidate;
        }
    }
    return {};
}

} // namespace lettrino
