#pragma once

#include "about/filetest.h"
#include "about/programstart.h"
#include "about/registry.h"

#include <memory>

namespace lettrino {

// What the launcher needs of the platform it runs on.
struct SysInfoPlatform
{
    std::unique_ptr<Registry> registry;
    std::unique_ptr<FileTest> files;
    std::unique_ptr<ProgramStart> programs;
};

// The registry, file test and program start of the system the program was built for.
SysInfoPlatform systemSysInfoPlatform();

} // namespace lettrino
