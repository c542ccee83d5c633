/*
 * Judges from a single attribute query whether a path names a normal file.
 */
#include "windowsfiletest.h"

#include "common/windowsapi.h"

namespace lettrino {

bool WindowsFileTest::isNormalFile(const std::string &path)
{
    // c_str() would end at an embedded NUL, and a shorter path would be tested.
    if (path.empty() || path.find('\0') != std::string::npos)
        return false;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
        == 0;
}

} // namespace lettrino
