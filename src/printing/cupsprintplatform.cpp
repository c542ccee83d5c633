#include "printplatform.h"

#include "cupsqueuesink.h"
#include "printerchoice.h"
#include "qtprintersetupdialog.h"

#include <QFile>

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace lettrino {

namespace {

mode_t currentUmask()
{
    // Read where the system shows it: setting it to read it back is not safe while another
    // thread may create a file.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
        }
    }
    const mode_t mask = ::umask(0077);
    ::umask(mask);
    return mask;
}

} // namespace

std::unique_ptr<DocumentSink> makePrinterSink(const PrinterChoice &choice)
{
    return std::make_unique<CupsQueueSink>(choice.printerName, choice.pageSize);
}

std::unique_ptr<PrinterSetupDialog> makePrinterSetupDialog(const PrinterChoice &, QWidget *owner)
{
    return std::make_unique<QtPrinterSetupDialog>(owner);
}

int replaceFile(const QString &from, const QString &to)
{
    // rename(2) replaces an existing file in one step, where QFile::rename refuses to.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return errno;
    return 0;
}

int syncToDisk(const QString &fileName)
{
    QFile file(fileName);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return errno ? errno : EIO; // ENOENT: the file or its folder was removed
    return ::fsync(file.handle()) == 0 ? 0 : errno;
}

int syncToDisk(std::FILE *file)
{
    return ::fsync(fileno(file)) == 0 ? 0 : errno;
}

QString fileNameProblem(const QString &)
{
    return QString();
}

void takeOverAttributes(const QString &spool, const QString &target)
{
    const QByteArray spoolName = QFile::encodeName(spool);
    struct stat old = {};
    if (::stat(QFile::encodeName(target).constData(), &old) == 0) {
        // Owner and group first: changing them may clear the set-id bits of the mode.
        if (::chown(spoolName.constData(), old.st_uid, old.st_gid) != 0)
            (void)!::chown(spoolName.constData(), uid_t(-1), old.st_gid);
        ::chmod(spoolName.constData(), old.st_mode & 07777);
    } else {
        ::chmod(spoolName.constData(), 0666 & ~currentUmask());
    }
}

} // namespace lettrino
