/*
 * Builds the platform object from newly made Windows implementations of the registry, the file
 * test and the program start.
 */
#include "about/sysinfoplatform.h"
#include "about/windowsfiletest.h"
#include "about/windowsprogramstart.h"
#include "about/windowsregistry.h"

namespace lettrino {

SysInfoPlatform systemSysInfoPlatform()
{
    return {std::make_unique<WindowsRegistry>(), std::make_unique<WindowsFileTest>(),
            std::make_unique<WindowsProgramStart>()};
}

} // namespace lettrino
