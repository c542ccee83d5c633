/*
 * Judges a path by its text first, then by what stat finds there.
 */
#include "posixfiletest.h"

#include <sys/stat.h>

namespace lettrino {

bool PosixFileTest::isNormalFile(const std::string &path)
{
    if (path.empty() || path.find('\0') != std::string::npos)
        return false;
    const std::size_t slash = path.rfind('/');
    // Only the last component is checked for a dot, so files inside hidden directories can pass.
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (nameStart < path.size() && path[nameStart] == '.')
        return false;
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace lettrino
