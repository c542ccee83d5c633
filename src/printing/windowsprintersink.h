#pragma once

#include "printing/documentsink.h"

#include <QString>

namespace lettrino {

// Prints the document on one of the system's printers through GDI, with Qt's Windows print
// engine: the pages go to the printer's job as they are drawn, with no spool of our own. A
// failed document is stopped by the device (QPrinter::abort()), which ends the job without
// printing it.
class WindowsPrinterSink : public DocumentSink
{
public:
    explicit WindowsPrinterSink(QString printerName);

    void begin(QPrinter &printer) override;
    void end() override;
    void abandon() noexcept override;

private:
    QString m_printerName;
    QPrinter *m_printer = nullptr;
};

} // namespace lettrino
