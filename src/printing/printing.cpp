#include "printing.h"

#include "modalprintsetupdialog.h"
#include "printersetup.h"
#include "printsamples.h"

namespace lettrino {

Printing::Printing() = default;

Printing::Printing(const PrinterChoice &choice) : m_printer(choice) { }

void Printing::printSampleSheets(PrintingWindow &window, QWidget *messageParent)
{
    PrintSampleCommand(m_module1, window, messageParent);
}

void Printing::PrinterSetup(QWidget *dialogParent)
{
    ModalPrintSetupDialog cdl1(dialogParent);
    lettrino::PrinterSetup(m_module1, m_printer, cdl1);
}

} // namespace lettrino
