/*
 * Finds the system information program through the registry and starts it. StartSysInfo wraps
 * startFromRegistry and turns its exceptions into false, so a caller sees one kind of failure. The
 * registry, file test and program start are held by reference and must outlive the launcher.
 */
#include "sysinfolauncher.h"

#include "about/aboutlog.h"
#include "about/filetest.h"
#include "about/getkeyvalue.h"
#include "about/programstart.h"

#include <exception>

namespace lettrino {

SysInfoLauncher::SysInfoLauncher(Registry &registry, FileTest &files, ProgramStart &programs)
    : m_registry(registry), m_files(files), m_programs(programs)
{ }

bool SysInfoLauncher::StartSysInfo()
{
    try {
        return startFromRegistry();
    } catch (const std::exception &error) {
        // A registry layer that throws ends here too; the user hears only that there is
        // no program.
        qCDebug(lcAbout) << "system information program not started:" << error.what();
        return false;
    }
}

bool SysInfoLauncher::startFromRegistry()
{
    std::string path;
    if (!GetKeyValue(m_registry, kHkeyLocalMachine, kMsinfoKey, kMsinfoPathValue, path)) {
        qCDebug(lcAbout, "%s value %s not read", kMsinfoKey, kMsinfoPathValue);
        if (!GetKeyValue(m_registry, kHkeyLocalMachine, kMsinfoLocationKey, kMsinfoLocationValue,
                         path)) {
            qCDebug(lcAbout, "%s value %s not read", kMsinfoLocationKey, kMsinfoLocationValue);
            return false;
        }
        // The value holds only a folder, so C:\Shared becomes C:\Shared\MSINFO32.EXE.
        path += kMsinfoProgramFile;
        if (!m_files.isNormalFile(path)) {
            qCDebug(lcAbout) << "not a normal file:" << QString::fromLocal8Bit(path);
            return false;
        }
    }
    // start reports failure by throwing, so the return below is reached only once the program has
    // started.
    m_programs.start(path);
    return true;
}

} // namespace lettrino
