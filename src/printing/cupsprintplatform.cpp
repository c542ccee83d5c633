#include "printplatform.h"

#include "cupsqueuesink.h"
#include "printerchoice.h"
#include "qtprintersetupdialog.h"

#include <QFile>

#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace lettrino {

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
    if (!file.open(QIODevice::ReadOnly))
        return EIO;
    return ::fsync(file.handle()) == 0 ? 0 : errno;
}

int syncToDisk(std::FILE *file)
{
    return ::fsync(fileno(file)) == 0 ? 0 : errno;
}

} // namespace lettrino
