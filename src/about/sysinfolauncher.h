#pragma once

#include <string>

namespace lettrino {

class FileTest;
class MessageDisplay;
class ProgramStart;
class Registry;

inline constexpr char kMsinfoKey[] = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
inline constexpr char kMsinfoPathValue[] = "PATH";
inline constexpr char kMsinfoLocationKey[] = "SOFTWARE\\Microsoft\\Shared Tools Location";
inline constexpr char kMsinfoLocationValue[] = "MSINFO";
inline constexpr char kMsinfoProgramFile[] = "\\MSINFO32.EXE";
inline constexpr char kSysInfoUnavailable[] = "此时系统信息不可用";

// Starts the system information program that the registry names, or tells the user that
// there is none.
class SysInfoLauncher
{
public:
    SysInfoLauncher(Registry &registry, FileTest &files, ProgramStart &programs,
                    MessageDisplay &messages);

    void StartSysInfo();

private:
    // True when a program was started; false, or a failure thrown, when there is none.
    bool startFromRegistry();

    Registry &m_registry;
    FileTest &m_files;
    ProgramStart &m_programs;
    MessageDisplay &m_messages;
};

} // namespace lettrino
