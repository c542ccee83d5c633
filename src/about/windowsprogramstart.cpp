#include "windowsprogramstart.h"

#include "common/failure.h"

#include "common/windowsapi.h"

#include <vector>

namespace lettrino {

namespace {

[[noreturn]] void fail(const std::string &path, unsigned long error)
{
    throw Failure("无法启动程序 " + path + "（错误 " + std::to_string(error) + "）");
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The system drops trailing dots and spaces from a file name, so "x.bat. " is a batch
// file too.
bool isBatchFile(const std::string &path)
{
    std::size_t end = path.find_last_not_of(". ");
    if (end == std::string::npos || end < 3)
        return false;
    std::string extension;
    for (std::size_t i = end - 3; i <= end; ++i)
        extension += lower(path[i]);
    return extension == ".bat" || extension == ".cmd";
}

} // namespace

void WindowsProgramStart::start(const std::string &path)
{
    // A NUL would cut the name short; a quote cannot be part of a Windows file name and
    // would end the quoted command line early.
    if (path.empty() || path.find('\0') != std::string::npos || path.find('"') != std::string::npos)
        fail(path, ERROR_FILE_NOT_FOUND);
    if (isBatchFile(path))
        fail(path, ERROR_BAD_EXE_FORMAT);

    // The command line only tells the program its own name, as a shortcut would.
    const std::string quoted = '"' + path + '"';
    std::vector<char> commandLine(quoted.begin(), quoted.end());
    commandLine.push_back('\0');

    STARTUPINFOA startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process {};
    if (!CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        fail(path, GetLastError());
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

} // namespace lettrino
