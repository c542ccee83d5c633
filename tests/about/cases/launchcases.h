#pragma once

#include "about/filetest.h"
#include "about/programstart.h"
#include "about/registry.h"

#include <cstdint>
#include <string>
#include <vector>

// The order in which StartSysInfo tries the registry, the file test and the start, run
// in an in-memory world and, built for Windows, with the system's registry, files and
// CreateProcess.
namespace lettrino::test {

// What a directory holds under the name MSINFO32.EXE.
enum class ProgramEntry { None, NormalFile, HiddenFile, SystemFile, Directory };

// The registry, files and program start StartSysInfo runs with, and ways to set them up.
class LaunchWorld
{
public:
    virtual ~LaunchWorld() = default;
    virtual Registry &registry() = 0;
    virtual FileTest &fileTest() = 0;
    virtual ProgramStart &programStart() = 0;

    // Removes both values the launcher reads.
    virtual void removeValues() = 0;
    // Stores data, byte for byte, under HKEY_LOCAL_MACHINE.
    virtual void setValue(const std::string &key, const std::string &name, std::uint32_t type,
                          const std::string &data)
        = 0;
    // The path of a program that starts.
    virtual std::string program() = 0;
    // A path where there is no file.
    virtual std::string missingFile() = 0;
    // A new directory that holds MSINFO32.EXE as the given kind of entry; the path is
    // given without a trailing separator.
    virtual std::string directory(ProgramEntry msinfo32) = 0;
};

struct LaunchCase
{
    const char *tag;
    enum class Path { Absent, Program, MissingFile, Expandable } path;
    bool location; // "MSINFO" names a directory
    ProgramEntry msinfo32;
    enum class Outcome { StartsPath, StartsMsinfo32, Message } outcome;
    bool readsLocation;
};

std::vector<LaunchCase> launchCases();

// Sets the world up for the case, runs StartSysInfo and describes every difference from
// the expected outcome; empty when there is none.
std::string runLaunchCase(const LaunchCase &c, LaunchWorld &world);

} // namespace lettrino::test
