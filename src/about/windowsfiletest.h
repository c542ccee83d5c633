#pragma once

#include "about/filetest.h"

namespace lettrino {

// A normal file on Windows: one that exists and is neither a directory nor hidden nor a
// system file.
class WindowsFileTest : public FileTest
{
public:
    bool isNormalFile(const std::string &path) override;
};

} // namespace lettrino
