// Stands in for the system information program: creates "started" in its own directory;
// if "hold" is there too, waits (up to 20 seconds) for "release"; then creates "done".

#include "about/windowsapi.h"
#include "windowspaths.h"

#include <string>

namespace {

using lettrino::test::exists;
using lettrino::test::ownDirectory;

void touch(const std::string &path)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
}

} // namespace

int main()
{
    const std::string here = ownDirectory();
    touch(here + "\\started");
    if (exists(here + "\\hold")) {
        for (int i = 0; i < 400 && !exists(here + "\\release"); ++i)
            Sleep(50);
    }
    touch(here + "\\done");
    return 0;
}
