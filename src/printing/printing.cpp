/*
 * Runs the two printer commands on one shared device and module, choosing the setup dialog by
 * platform.
 */
#include "printing.h"

#include "modalprintsetupdialog.h"
#include "printersetup.h"
#include "printsamples.h"
#ifdef Q_OS_WIN
#include "windowsprintsetupdialog.h"
#endif

namespace lettrino {

Printing::Printing() = default;

Printing::Printing(const PrinterChoice &choice) : m_printer(choice) { }

void Printing::printSampleSheets(PrintingWindow &window, QWidget *messageParent)
{
    PrintSampleCommand(m_module1, window, messageParent);
}

void Printing::PrinterSetup(QWidget *dialogParent)
{
#ifdef Q_OS_WIN
    WindowsPrintSetupDialog cdl1(dialogParent);
#else
    ModalPrintSetupDialog cdl1(dialogParent);
#endif
    // Unqualified, the name would find this member function, which hides the free function of the
    // namespace.
    lettrino::PrinterSetup(m_module1, m_printer, cdl1);
}

} // namespace lettrino
