#include "cupsqueuesink.h"

#include "cupslibrary.h"

#include "pdfspool.h"
#include "printserver.h"
#include "spoolsignals.h"

#include "common/failure.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryFile>

#include <cerrno>

namespace lettrino {

namespace {

// What the print server answered, in the user's words; its own English text, when it has
// one, follows in brackets for whoever looks after the printer.
QString printServerFault(const CupsLibrary &cups)
{
    QString cause;
    switch (cups.lastError()) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        cause = QStringLiteral("打印机现在不接受打印作业");
        break;
    case IPP_STATUS_ERROR_NOT_FOUND:
        cause = QStringLiteral("打印服务中没有这台打印机");
        break;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        cause = QStringLiteral("打印服务暂时不可用");
        break;
    case IPP_STATUS_ERROR_INTERNAL: // also what libcups reports when it cannot connect
        cause = QStringLiteral("无法连接打印服务，或打印服务出错");
        break;
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        cause = QStringLiteral("没有在这台打印机上打印的权限");
        break;
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
        cause = QStringLiteral("打印机不支持 PDF 文档");
        break;
    case IPP_STATUS_ERROR_BUSY:
    case IPP_STATUS_ERROR_TOO_MANY_JOBS:
        cause = QStringLiteral("打印机正忙，请稍后再打印");
        break;
    default:
        cause = QStringLiteral("打印服务拒绝了打印作业");
        break;
    }
    const QString detail = QString::fromUtf8(cups.lastErrorString()).trimmed();
    return detail.isEmpty() ? cause : QStringLiteral("%1（%2）").arg(cause, detail);
}

// Whether the print server answers that it has no such queue; false also when it does not
// answer. Leaves the server's answer as the last error.
bool queueGone(const CupsLibrary &cups, const QByteArray &queue)
{
    ipp_t *request = cups.newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    const QByteArray resource = "/printers/" + queue;
    cups.assembleUri(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                         cups.port(), resource.constData());
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ipp_t *response = cups.doRequest(CUPS_HTTP_DEFAULT, request, "/");
    const bool gone = response && cups.lastError() == IPP_STATUS_ERROR_NOT_FOUND;
    cups.deleteIpp(response);
    return gone;
}

} // namespace

CupsQueueSink::CupsQueueSink(QString queue, QPageSize pageSize)
    : m_queue(std::move(queue)), m_pageSize(std::move(pageSize))
{ }

CupsQueueSink::~CupsQueueSink()
{
    removeSpool();
}

void CupsQueueSink::begin(QPrinter &printer)
{
    auto spool = std::make_unique<QTemporaryFile>(
        QDir::temp().filePath(QStringLiteral("lettrino-XXXXXX.pdf")));
    errno = 0;
    if (!spool->open())
        throw Failure(QStringLiteral("无法在临时文件夹“%1”中建立打印缓存文件：%2。")
                          .arg(QDir::toNativeSeparators(QDir::tempPath()), openCause(errno))
                          .toStdString());
    m_spoolRegistration = std::make_unique<SpoolRegistration>(spool->fileName());
    // The printer opens the spool by its name.
    spool->close();
    m_spool = std::move(spool);
    m_jobTitle = printer.docName();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_spool->fileName());
}

void CupsQueueSink::end()
{
    // A spool cut short, as on a full temporary folder, would print a broken job.
    const QString spoolMessage = fault();
    if (!spoolMessage.isEmpty())
        throw Failure(spoolMessage.toStdString());
    // Handed over on a thread of its own: a print server that does not answer must not
    // hold up the window. Everything the thread uses is its own copy.
    struct Handover
    {
        int job = 0;
        QString fault;
    };
    const QByteArray queue = m_queue.toUtf8();
    const QByteArray file = QFile::encodeName(m_spool->fileName());
    const QByteArray title = m_jobTitle.toUtf8();
    const QByteArray media = m_pageSize.key().toUtf8();
    const std::optional<Handover> handover = askPrintServer<Handover>([=] {
        Handover result;
        const CupsLibrary &cups = cupsLibrary();
        if (!cups.problem.isEmpty()) {
            result.fault = cups.problem;
            return result;
        }
        cups_option_t *options = nullptr;
        int optionCount = 0;
        if (!media.isEmpty())
            optionCount = cups.addOption("media", media.constData(), optionCount, &options);
        result.job = cups.printFile(queue.constData(), file.constData(), title.constData(),
                                    optionCount, options);
        cups.freeOptions(optionCount, options);
        if (result.job == 0) {
            result.fault = printServerFault(cups);
            // A queue removed since the run began comes back as an internal error with the
            // text of a missing file; asked about the queue itself, the server says what
            // happened.
            if (cups.lastError() == IPP_STATUS_ERROR_INTERNAL && queueGone(cups, queue))
                result.fault = printServerFault(cups);
        }
        return result;
    });
    if (!handover || handover->job == 0)
        throw Failure(QStringLiteral("打印机“%1”没有接受打印作业：%2")
                          .arg(m_queue, handover ? handover->fault + u'。' : printServerSilent())
                          .toStdString());
    // The print system has its own copy of the job now.
    removeSpool();
}

QString CupsQueueSink::fault() const
{
    const QString cause = m_spool ? spoolFault(m_spool->fileName()) : QString();
    return cause.isEmpty() ? QString()
                           : QStringLiteral("%1，无法写入打印缓存文件“%2”。")
                                 .arg(cause, QDir::toNativeSeparators(m_spool->fileName()));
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
