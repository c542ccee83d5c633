/*
 * Runs a table of launch scenarios against SysInfoLauncher and describes in text where the result
 * departs from the row. launchCases() supplies the rows; runLaunchCase() turns one into registry
 * values and a directory in the given world, runs the launcher through recorders, then compares
 * the programs started, the messages shown and the keys opened.
 */
#include "launchcases.h"

#include "recordingregistry.h"
#include "recordingstart.h"

#include "about/sysinfolauncher.h"

namespace lettrino::test {

namespace {

// No items give {} and two give {"a", "b"}: the text has size 1 only before the first item, which
// therefore gets no comma.
std::string join(const std::vector<std::string> &items)
{
    std::string text = "{";
    for (const std::string &item : items)
        text += (text.size() > 1 ? ", " : "") + ('"' + item + '"');
    return text + "}";
}

} // namespace

std::vector<LaunchCase> launchCases()
{
    using P = LaunchCase::Path;
    using O = LaunchCase::Outcome;
    using E = ProgramEntry;
    // The last column is true only where the path value is absent. A path value of another type or
    // naming a missing file expects the message, without a look at the second key, although the
    // directory there holds a normal program.
    return {
        {"path starts", P::Program, true, E::NormalFile, O::StartsPath, false},
        {"path absent, directory holds program", P::Absent, true, E::NormalFile, O::StartsMsinfo32,
         true},
        {"path absent, directory without program", P::Absent, true, E::None, O::Message, true},
        {"both absent", P::Absent, false, E::None, O::Message, true},
        {"path of another type", P::Expandable, true, E::NormalFile, O::Message, false},
        {"path names missing file", P::MissingFile, true, E::NormalFile, O::Message, false},
        {"hidden program not counted", P::Absent, true, E::HiddenFile, O::Message, true},
        {"system program not counted", P::Absent, true, E::SystemFile, O::Message, true},
        {"directory of that name not counted", P::Absent, true, E::Directory, O::Message, true},
    };
}

std::string runLaunchCase(const LaunchCase &c, LaunchWorld &world)
{
    world.removeValues();
    std::string path;
    switch (c.path) {
    case LaunchCase::Path::Absent:
        break;
    case LaunchCase::Path::Program:
    case LaunchCase::Path::Expandable:
        path = world.program();
        break;
    case LaunchCase::Path::MissingFile:
        path = world.missingFile();
        break;
    }
    // The expandable row stores the path of a program that starts, so only the value's type can
    // make the launcher turn it down.
    if (c.path != LaunchCase::Path::Absent)
        world.setValue(kMsinfoKey, kMsinfoPathValue,
                       c.path == LaunchCase::Path::Expandable ? kRegistryExpandString
                                                              : kRegistryString,
                       path + '\0');
    std::string directory;
    if (c.location) {
        directory = world.directory(c.msinfo32);
        world.setValue(kMsinfoLocationKey, kMsinfoLocationValue, kRegistryString, directory + '\0');
    }

    RecordingRegistry registry(world.registry());
    RecordingProgramStart programs(world.programStart());
    RecordingMessages messages;
    SysInfoLauncher(registry, world.fileTest(), programs, messages).StartSysInfo();

    std::vector<std::string> started;
    std::vector<std::string> shown;
    // Only one list gets an entry, so a case expecting a start also reports any message, and the
    // reverse.
    switch (c.outcome) {
    case LaunchCase::Outcome::StartsPath:
        started = {path};
        break;
    case LaunchCase::Outcome::StartsMsinfo32:
        started = {directory + kMsinfoProgramFile};
        break;
    case LaunchCase::Outcome::Message:
        shown = {kSysInfoUnavailable};
        break;
    }
    // Whole lists are compared, so the order of the keys counts as well as which were opened.
    std::vector<std::string> opened = {kMsinfoKey};
    if (c.readsLocation)
        opened.push_back(kMsinfoLocationKey);

    std::string differences;
    if (programs.started != started)
        differences += "started " + join(programs.started) + ", expected " + join(started) + "; ";
    if (messages.shown != shown)
        differences += "messages " + join(messages.shown) + ", expected " + join(shown) + "; ";
    if (registry.opened != opened)
        differences += "keys " + join(registry.opened) + ", expected " + join(opened) + "; ";
    if (registry.openKeys != 0)
        differences += "a key was left open; ";
    return differences;
}

} // namespace lettrino::test
