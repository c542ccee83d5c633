#include "cupsqueuesink.h"

#include "pdfspool.h"
#include "spoolsignals.h"

#include "common/failure.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <cups/cups.h>

namespace lettrino {

CupsQueueSink::CupsQueueSink(QString queue, QPageSize pageSize)
    : m_queue(std::move(queue)), m_pageSize(std::move(pageSize))
{ }

CupsQueueSink::~CupsQueueSink()
{
    removeSpool();
}

void CupsQueueSink::begin(QPrinter &printer)
{
    // The queue may have gone since it was chosen.
    if (QPrinterInfo::printerInfo(m_queue).isNull())
        throw Failure(QStringLiteral("打印机“%1”不可用。").arg(m_queue).toStdString());
    auto spool = std::make_unique<QTemporaryFile>(
        QDir::temp().filePath(QStringLiteral("lettrino-XXXXXX.pdf")));
    if (!spool->open())
        throw Failure(
            QStringLiteral("无法建立打印缓存文件：%1").arg(spool->errorString()).toStdString());
    // The printer opens the spool by its name.
    spool->close();
    m_spoolRegistration = std::make_unique<SpoolRegistration>(spool->fileName());
    m_spool = std::move(spool);
    m_jobTitle = printer.docName();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_spool->fileName());
}

void CupsQueueSink::end()
{
    // A spool cut short, as on a full temporary folder, would print a broken job.
    const QString fault = spoolFault(m_spool->fileName());
    if (!fault.isEmpty())
        throw Failure(QStringLiteral("%1，无法写入打印缓存文件“%2”。")
                          .arg(fault, QDir::toNativeSeparators(m_spool->fileName()))
                          .toStdString());
    cups_option_t *options = nullptr;
    int optionCount = 0;
    const QByteArray media = m_pageSize.key().toUtf8();
    if (!media.isEmpty())
        optionCount = cupsAddOption("media", media.constData(), optionCount, &options);
    const int job = cupsPrintFile(m_queue.toUtf8().constData(),
                                  QFile::encodeName(m_spool->fileName()).constData(),
                                  m_jobTitle.toUtf8().constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (job == 0)
        throw Failure(QStringLiteral("打印机“%1”没有接受打印作业：%2")
                          .arg(m_queue, QString::fromUtf8(cupsLastErrorString()))
                          .toStdString());
    // The print system has its own copy of the job now.
    removeSpool();
}

void CupsQueueSink::abandon() noexcept
{
    removeSpool();
}

void CupsQueueSink::removeSpool() noexcept
{
    // The file goes before its registration, so that a signal never misses it.
    m_spool.reset();
    m_spoolRegistration.reset();
}

} // namespace lettrino
