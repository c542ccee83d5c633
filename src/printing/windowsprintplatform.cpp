#include "printplatform.h"

#include "printerchoice.h"
#include "qtprintersetupdialog.h"
#include "spoolsignals.h"
#include "windowsprintersink.h"
#include "windowsprintsetupdialog.h"

#include "common/windowsapi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>

#include <cerrno>

namespace lettrino {

std::unique_ptr<DocumentSink> makePrinterSink(const PrinterChoice &choice)
{
    return std::make_unique<WindowsPrinterSink>(choice.printerName);
}

std::unique_ptr<PrinterSetupDialog> makePrinterSetupDialog(const PrinterChoice &choice,
                                                           QWidget *owner)
{
    // The system's print setup dialog, which knows only the system's printers. Output to a
    // PDF file is chosen in the program's own dialog, which is offered when the system has
    // no printer and while a PDF file is the choice (it lists the printers too).
    if (!QPrinterInfo::availablePrinterNames().isEmpty()
        && choice.output == PrinterChoice::Output::Printer)
        return std::make_unique<WindowsPrintSetupDialog>(owner);
    return std::make_unique<QtPrinterSetupDialog>(owner);
}

int replaceFile(const QString &from, const QString &to)
{
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                    reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
                    MOVEFILE_REPLACE_EXISTING))
        return 0;
    const DWORD error = GetLastError();
    return error == ERROR_ACCESS_DENIED ? EACCES : error == ERROR_DISK_FULL ? ENOSPC : EIO;
}

int syncToDisk(const QString &)
{
    return 0;
}

int syncToDisk(std::FILE *)
{
    return 0;
}

QString fileNameProblem(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    if (name.endsWith(u' ') || name.endsWith(u'.'))
        return QStringLiteral("Windows 的文件名不能以空格或句点结尾");
    return QString();
}

// Windows keeps no Unix mode to take over: the replacement is an ordinary writable file.
void takeOverAttributes(const QString &spool, const QString &)
{
    QFile::setPermissions(
        spool, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

// A spool left behind by a program ended from outside stays: Windows has no signals that a
// program could catch for that.
void removeSpoolsWhenSignalled() { }

SpoolRegistration::SpoolRegistration(const QString &) { }

SpoolRegistration::~SpoolRegistration() = default;

} // namespace lettrino
