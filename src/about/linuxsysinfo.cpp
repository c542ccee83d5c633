#include "linuxsysinfo.h"

#include "about/aboutlog.h"
#include "about/sysinfo.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace lettrino {

QString sysInfoProgram(const QString &searchPath)
{
    QStringList folders;
    for (const QString &entry : searchPath.split(QLatin1Char(':'))) {
        if (QDir::isAbsolutePath(entry))
            folders << entry;
        else
            qCDebug(lcAbout) << "PATH entry skipped, not an absolute folder:" << entry;
    }
    // Given no folders, findExecutable would search PATH itself, relative entries and all.
    if (folders.isEmpty())
        return {};
    for (const char *name : {"hardinfo2", "hardinfo", "kinfocenter", "lshw-gtk"}) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name), folders);
        if (!program.isEmpty())
            return program;
    }
    return {};
}

bool startSysInfo()
{
    const QString program = sysInfoProgram(qEnvironmentVariable("PATH"));
    if (program.isEmpty()) {
        qCDebug(lcAbout) << "no system information program on PATH";
        return false;
    }
    // By its path alone: no shell reads it and it gets no arguments. Detached, so that
    // nothing waits for it and it outlives this program.
    QProcess process;
    process.setProgram(program);
    if (!process.startDetached()) {
        qCDebug(lcAbout) << "system information program not started:" << program
                         << process.errorString();
        return false;
    }
    return true;
}

} // namespace lettrino
