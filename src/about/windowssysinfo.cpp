/*
 * Provides startSysInfo on Windows by giving SysInfoLauncher the Windows registry, file test and
 * program start for one call.
 */
#include "about/sysinfo.h"
#include "about/sysinfolauncher.h"
#include "about/windowsfiletest.h"
#include "about/windowsprogramstart.h"
#include "about/windowsregistry.h"

namespace lettrino {

bool startSysInfo()
{
    WindowsRegistry registry;
    WindowsFileTest files;
    WindowsProgramStart programs;
    return SysInfoLauncher(registry, files, programs).StartSysInfo();
}

} // namespace lettrino
