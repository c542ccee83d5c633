/*
 * Gives the Windows test programs the folder they run from, where they keep helper and marker
 * files, and a check whether a path exists, directories included.
 */
#pragma once

#include "about/windowsapi.h"

#include <string>

namespace lettrino::test {

// The folder of the running program.
inline std::string ownDirectory()
{
    char path[MAX_PATH * 4] = {};
    const DWORD size = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string directory(path, size);
    return directory.substr(0, directory.find_last_of('\\'));
}

inline bool exists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace lettrino::test
