#pragma once

#include <string>

namespace lettrino {

// Whether a path names a file with normal attributes.
class FileTest
{
public:
    virtual ~FileTest() = default;

    // False for a directory, a hidden or system file, and a path that names nothing.
    virtual bool isNormalFile(const std::string &path) = 0;
};

} // namespace lettrino
