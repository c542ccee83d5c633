// Stands in for the system information program: creates "started" in its own folder; if
// "hold" is there too, waits (up to 20 seconds) for "release"; then creates "done". Linked
// statically, so that a copy anywhere runs without the build's DLLs.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

namespace {

bool exists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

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
    char path[MAX_PATH * 4] = {};
    const DWORD size = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string here(path, size);
    here = here.substr(0, here.find_last_of('\\'));

    touch(here + "\\started");
    if (exists(here + "\\hold")) {
        for (int i = 0; i < 400 && !exists(here + "\\release"); ++i)
            Sleep(50);
    }
    touch(here + "\\done");
    return 0;
}
