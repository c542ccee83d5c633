#pragma once

#include <string>

namespace lettrino {

class FileTest;
class ProgramStart;
class Registry;

inline constexpr char kMsinfoKey[] = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
inline constexpr char kMsinfoPathValue[] = "PATH";
inline constexpr char kMsinfoLocationKey[] = "SOFTWARE\\Microsoft\\Shared Tools Location";
inline constexpr char kMsinfoLocationValue[] = "MSINFO";
inline constexpr char kMsinfoProgramFile[] = "\\MSINFO32.EXE";

// Starts the system information program that the registry names: the path in "PATH" of the
// MSINFO key, else MSINFO32.EXE in the folder that "MSINFO" of the locations key names.
class SysInfoLauncher
{
public:
    SysInfoLauncher(Registry &registry, FileTest &files, ProgramStart &programs);

    // True when a program was started. Every failure on the way, one starting the program
    // included, gives false, and the reason goes to the lettrino.about log.
    bool StartSysInfo();

private:
    // Throws Failure when the program named cannot be started.
    bool startFromRegistry();

    Registry &m_registry;
    FileTest &m_files;
    ProgramStart &m_programs;
};

} // namespace lettrino
