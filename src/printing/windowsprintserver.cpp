#include "printserver.h"

#include <QPrinter>

namespace lettrino {

// The system's printers answer through its own spooler, which does not hold up a caller
// the way a silent print server does.
void runOnPrintServerThread(std::function<void()> job)
{
    job();
}

std::unique_ptr<QPrinter> makePdfPrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    return printer;
}

} // namespace lettrino
