#include "printdestination.h"

#include "pdffilesink.h"
#include "printplatform.h"
#include "printserver.h"

#include "common/failure.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>

namespace lettrino {

namespace {

QString printerUnavailable(const QString &name)
{
    return QStringLiteral("打印机“%1”不可用。").arg(name);
}

// Output to a PDF file gets the margins Qt gives a PDF page of its own.
QMarginsF pdfMargins()
{
    static const QMarginsF margins
        = [] { return makePdfPrinter()->pageLayout().margins(QPageLayout::Point); }();
    return margins;
}

} // namespace

PrintDestination::PrintDestination() : PrintDestination(systemDefault()) { }

PrintDestination::PrintDestination(const PrinterChoice &choice)
{
    setChoice(choice);
}

PrinterChoice PrintDestination::systemDefault()
{
    PrinterChoice choice;
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // With no default printer the first one listed stands in; if there is none either, the name
    // stays empty, which setChoice() reports as no printer.
    if (info.isNull()) {
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        if (!printers.isEmpty())
            info = printers.first();
    }
    if (info.isNull())
        return choice;
    choice.printerName = info.printerName();
    const QPageSize size = info.defaultPageSize();
    // An invalid default size leaves the A4 that PrinterChoice starts with.
    if (size.isValid())
        choice.pageSize = size;
    return choice;
}

void PrintDestination::setChoice(const PrinterChoice &choice)
{
    ++m_generation;
    m_lookingUp = false;
    std::optional<QPageLayout> layout;
    bool answered = true;
    if (choice.output == PrinterChoice::Output::Printer && !choice.printerName.isEmpty()) {
        const std::optional<std::optional<QPageLayout>> answer
            = askPrintServer<std::optional<QPageLayout>>(
                [choice] { return printerLayout(choice); });
        answered = answer.has_value();
        if (answered)
            layout = *answer;
    }
    take(choice, layout);
    if (!answered)
        m_unavailable = printServerSilent();
}

void PrintDestination::take(const PrinterChoice &choice,
                            const std::optional<QPageLayout> &printerLayout)
{
    m_choice = choice;
    m_unavailable.clear();
    if (choice.output == PrinterChoice::Output::PdfFile) {
        m_layout
            = QPageLayout(choice.pageSize, choice.orientation, pdfMargins(), QPageLayout::Point);
        if (choice.pdfFileName.isEmpty())
            m_unavailable = QStringLiteral("没有选择 PDF 文件。");
        return;
    }
    if (choice.printerName.isEmpty()) {
        m_layout = QPageLayout(choice.pageSize, choice.orientation, QMarginsF());
        m_unavailable = QStringLiteral("没有可用的打印机。请用“设置打印机”选择打印机，"
                                       "或选择输出到 PDF 文件。");
        return;
    }
    if (!printerLayout) {
        m_layout = QPageLayout(choice.pageSize, choice.orientation, QMarginsF());
        m_unavailable = printerUnavailable(choice.printerName);
        return;
    }
    m_layout = *printerLayout;
}

std::optional<QPageLayout> PrintDestination::printerLayout(const PrinterChoice &choice)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(choice.printerName);
    if (info.isNull())
        return std::nullopt;
    // The printer's own printable area for this paper and orientation. The orientation goes
    // first: Qt's Windows engine takes the margins for the orientation it has when the
    // paper is set, and keeps them when the page turns, which the printer then refuses as
    // a layout (and prints its default page instead).
    QPrinter probe(info, QPrinter::HighResolution);
    probe.setPageOrientation(choice.orientation);
    probe.setPageSize(choice.pageSize);
    return probe.pageLayout();
}

void PrintDestination::lookUpSystemDefault(std::function<void()> found, const Start &start)
{
    const int generation = ++m_generation;
    m_unavailable = QStringLiteral("正在连接打印服务，请稍候。");
    const std::weak_ptr<bool> alive = m_alive;
    m_lookingUp = true;
    auto ask = [this, alive, generation, found] {
        if (!alive.expired())
            askForSystemDefault(alive, generation, found);
    };
    if (start)
        start(std::move(ask));
    else
        ask();
}

void PrintDestination::askForSystemDefault(const std::weak_ptr<bool> &alive, int generation,
                                           const std::function<void()> &found)
{
    // Nothing to ask where a choice was made while the question waited to go out.
    if (generation != m_generation)
        return;
    runOnPrintServerThread([this, alive, generation, found] {
        PrinterChoice choice = systemDefault();
        const std::optional<QPageLayout> layout
            = choice.printerName.isEmpty() ? std::nullopt : printerLayout(choice);
        // Back on the window's thread; dropped when a choice was made meanwhile.
        QMetaObject::invokeMethod(
            qApp,
            [this, alive, generation, found, choice, layout] {
                if (alive.expired() || generation != m_generation)
                    return;
                m_lookingUp = false;
                take(choice, layout);
                found();
            },
            Qt::QueuedConnection);
    });
    // A server that has not answered by then is said to be silent; its answer still counts.
    QTimer::singleShot(kPrintServerWaitMs, qApp, [this, alive, generation] {
        if (!alive.expired() && generation == m_generation && m_lookingUp)
            m_unavailable = printServerSilent();
    });
}

std::unique_ptr<DocumentSink> PrintDestination::makeSink() const
{
    if (m_choice.output == PrinterChoice::Output::PdfFile)
        return std::make_unique<PdfFileSink>(m_choice.pdfFileName);
    // The printer may have gone since it was chosen.
    const QString name = m_choice.printerName;
    const std::optional<bool> gone
        = askPrintServer<bool>([name] { return QPrinterInfo::printerInfo(name).isNull(); });
    if (!gone)
        throw Failure(printServerSilent().toStdString());
    if (*gone)
        throw Failure(printerUnavailable(m_choice.printerName).toStdString());
    return makePrinterSink(m_choice);
}

} // namespace lettrino
