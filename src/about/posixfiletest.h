#pragma once

#include "about/filetest.h"

namespace lettrino {

// A normal file on a POSIX system: a regular file (or a link to one) whose name does not
// start with a dot, which is what hides a file there.
class PosixFileTest : public FileTest
{
public:
    bool isNormalFile(const std::string &path) override;
};

} // namespace lettrino
