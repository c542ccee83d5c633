#pragma once

#include "printeroffer.h"
#include "printsetupdialog.h"

class QWidget;

namespace lettrino {

// The print setup dialog on this machine: PrinterSetupDialog over the system's printers,
// shown modally on the main window.
class ModalPrintSetupDialog : public PrintSetupDialog
{
public:
    explicit ModalPrintSetupDialog(QWidget *parent = nullptr);

    Outcome ShowPrinter(PrinterChoice &choice) override;

    static QList<PrinterOffer> systemPrinters();

private:
    QWidget *m_parent;
};

} // namespace lettrino
