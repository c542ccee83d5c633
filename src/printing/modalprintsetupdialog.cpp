/*
 * Offers the system's printers in a modal dialog and changes the caller's choice only when the
 * dialog is accepted.
 */
#include "modalprintsetupdialog.h"

#include "printersetupdialog.h"

#include <QPrinterInfo>

namespace lettrino {

ModalPrintSetupDialog::ModalPrintSetupDialog(QWidget *parent) : m_parent(parent) { }

QList<PrinterOffer> ModalPrintSetupDialog::systemPrinters()
{
    QList<PrinterOffer> offers;
    // The braces fill PrinterOffer by position, so the order here must follow the order of its
    // members.
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters())
        offers.append({info.printerName(), info.description(), info.supportedPageSizes(),
                       info.defaultPageSize()});
    return offers;
}

PrintSetupDialog::Outcome ModalPrintSetupDialog::ShowPrinter(PrinterChoice &choice)
{
    PrinterSetupDialog dialog(systemPrinters(), choice, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return Outcome::Cancelled;
    choice = dialog.choice();
    return Outcome::Confirmed;
}

} // namespace lettrino
