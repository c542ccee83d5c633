/*
 * Supplies the launcher with the Linux registry view and the POSIX services, newly made and owned
 * by the caller.
 */
#include "about/linuxregistryview.h"
#include "about/posixfiletest.h"
#include "about/posixprogramstart.h"
#include "about/sysinfoplatform.h"

namespace lettrino {

SysInfoPlatform systemSysInfoPlatform()
{
    return {std::make_unique<LinuxRegistryView>(), std::make_unique<PosixFileTest>(),
            std::make_unique<PosixProgramStart>()};
}

} // namespace lettrino
