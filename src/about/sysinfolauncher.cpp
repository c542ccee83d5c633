/*
 * Finds a program path through the registry and starts it, trying a value with the full path
 * before one with only the folder. StartSysInfo turns both a false result and an exception into
 * the same message.
 */
#include "sysinfolauncher.h"

#include "about/filetest.h"
#include "about/getkeyvalue.h"
#include "about/messagedisplay.h"
#include "about/programstart.h"

#include <exception>

namespace lettrino {

SysInfoLauncher::SysInfoLauncher(Registry &registry, FileTest &files, ProgramStart &programs,
                                 MessageDisplay &messages)
    : m_registry(registry), m_files(files), m_programs(programs), m_messages(messages)
{ }

void SysInfoLauncher::StartSysInfo()
{
    bool started = false;
    try {
        started = startFromRegistry();
    } catch (const std::exception &) {
        // Every failure on the way, including one starting the program, ends in the
        // one message below.
        started = false;
    }
    if (!started)
        m_messages.showMessage(kSysInfoUnavailable);
}

bool SysInfoLauncher::startFromRegistry()
{
    std::string path;
    if (!GetKeyValue(m_registry, kHkeyLocalMachine, kMsinfoKey, kMsinfoPathValue, path)) {
        if (!GetKeyValue(m_registry, kHkeyLocalMachine, kMsinfoLocationKey, kMsinfoLocationValue,
                         path))
            return false;
        // The fallback value is a folder: "C:\Info" becomes "C:\Info\MSINFO32.EXE". Only this
        // composed path is tested here; a path from the first key goes straight to start.
        path += kMsinfoProgramFile;
        if (!m_files.isNormalFile(path))
            return false;
    }
    m_programs.start(path);
    return true;
}

} // namespace lettrino
