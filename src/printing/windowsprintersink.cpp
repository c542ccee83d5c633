#include "windowsprintersink.h"

#include "common/failure.h"

#include <QPrinter>

namespace lettrino {

WindowsPrinterSink::WindowsPrinterSink(QString printerName) : m_printerName(std::move(printerName))
{ }

void WindowsPrinterSink::begin(QPrinter &printer)
{
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(m_printerName);
    if (printer.printerName() != m_printerName)
        throw Failure(QStringLiteral("打印机“%1”不可用。").arg(m_printerName).toStdString());
    m_printer = &printer;
}

void WindowsPrinterSink::end()
{
    // The engine ends the job when the painter ends; a job the printer refused on the way
    // leaves the printer in its error state.
    if (m_printer && m_printer->printerState() == QPrinter::Error)
        throw Failure(QStringLiteral("打印机“%1”没有完成打印作业。").arg(m_printerName).toStdString());
    m_printer = nullptr;
}

void WindowsPrinterSink::abandon() noexcept
{
    m_printer = nullptr;
}

} // namespace lettrino
