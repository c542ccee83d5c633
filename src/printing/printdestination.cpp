#include "printdestination.h"

#include "pdffilesink.h"
#ifdef Q_OS_WIN
#include "windowsprintersink.h"
#else
#include "cupsqueuesink.h"
#endif

#include "common/failure.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace lettrino {

namespace {

QString printerUnavailable(const QString &name)
{
    return QStringLiteral("打印机“%1”不可用。").arg(name);
}

// Output to a PDF file gets the margins Qt gives a PDF page of its own.
QMarginsF pdfMargins()
{
    static const QMarginsF margins = [] {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        return printer.pageLayout().margins(QPageLayout::Point);
    }();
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
    if (info.isNull()) {
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        if (!printers.isEmpty())
            info = printers.first();
    }
    if (info.isNull())
        return choice;
    choice.printerName = info.printerName();
    const QPageSize size = info.defaultPageSize();
    if (size.isValid())
        choice.pageSize = size;
    return choice;
}

void PrintDestination::setChoice(const PrinterChoice &choice)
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
    const QPrinterInfo info = QPrinterInfo::printerInfo(choice.printerName);
    if (info.isNull()) {
        m_layout = QPageLayout(choice.pageSize, choice.orientation, QMarginsF());
        m_unavailable = printerUnavailable(choice.printerName);
        return;
    }
    // The printer's own printable area for this paper and orientation. The orientation goes
    // first: Qt's Windows engine takes the margins for the orientation it has when the
    // paper is set, and keeps them when the page turns, which the printer then refuses as
    // a layout (and prints its default page instead).
    QPrinter probe(info, QPrinter::HighResolution);
    probe.setPageOrientation(choice.orientation);
    probe.setPageSize(choice.pageSize);
    m_layout = probe.pageLayout();
}

std::unique_ptr<DocumentSink> PrintDestination::makeSink() const
{
    if (m_choice.output == PrinterChoice::Output::PdfFile)
        return std::make_unique<PdfFileSink>(m_choice.pdfFileName);
    // The printer may have gone since it was chosen.
    if (QPrinterInfo::printerInfo(m_choice.printerName).isNull())
        throw Failure(printerUnavailable(m_choice.printerName).toStdString());
#ifdef Q_OS_WIN
    return std::make_unique<WindowsPrinterSink>(m_choice.printerName);
#else
    return std::make_unique<CupsQueueSink>(m_choice.printerName, m_choice.pageSize);
#endif
}

} // namespace lettrino
