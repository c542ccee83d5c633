/*
 * Writes the script whole and makes it executable; from then on, test and script talk only through
 * marker files beside it.
 */
#include "fakesysinfo.h"

#include <QDir>
#include <QFile>

namespace lettrino::test {

QString writeFakeSysInfo(const QString &directory, const QString &name)
{
    QDir().mkpath(directory);
    const QString path = QDir(directory).filePath(name);
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    // PATH is set inside because a caller may have narrowed it to a directory without sleep. The
    // loop's 400 rounds of 0.05 seconds make the 20 second limit.
    script.write("#!/bin/sh\n"
                 "PATH=/usr/bin:/bin\n"
                 "here=${0%/*}\n"
                 ": > \"$here/started\"\n"
                 "n=0\n"
                 "while [ -d \"$here\" ] && [ ! -e \"$here/release\" ] && [ \"$n\" -lt 400 ]; do\n"
                 "    sleep 0.05\n"
                 "    n=$((n + 1))\n"
                 "done\n"
                 ": > \"$here/done\" 2>/dev/null\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    return path;
}

} // namespace lettrino::test
