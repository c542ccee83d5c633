#include "printersetup.h"

#include "printdestination.h"
#include "printersetupdialog.h"
#include "printmodule.h"
#include "qtprintersetupdialog.h"
#ifdef Q_OS_WIN
#include "windowsprintsetupdialog.h"

#include <QPrinterInfo>
#endif

#include <exception>

namespace lettrino {

void PrinterSetup(Module1 &module, PrintDestination &destination, PrinterSetupDialog &cdl1)
{
    PrinterChoice choice = destination.choice();
    PrinterSetupDialog::Outcome outcome = PrinterSetupDialog::Outcome::Failed;
    try {
        outcome = cdl1.ShowPrinter(choice);
    } catch (const std::exception &) {
        outcome = PrinterSetupDialog::Outcome::Failed;
    }
    if (outcome == PrinterSetupDialog::Outcome::Cancelled)
        return;
    if (outcome == PrinterSetupDialog::Outcome::Confirmed)
        destination.setChoice(choice);
    module.GetPrinterMetrics();
}

void PrinterSetupCommand(Module1 &module, PrintDestination &destination, QWidget *owner)
{
#ifdef Q_OS_WIN
    // The system's print setup dialog, which knows only the system's printers. Output to a
    // PDF file is chosen in the program's own dialog, which is offered when the system has
    // no printer and while a PDF file is the choice (it lists the printers too).
    if (!QPrinterInfo::availablePrinterNames().isEmpty()
        && destination.choice().output == PrinterChoice::Output::Printer) {
        WindowsPrintSetupDialog cdl1(owner);
        PrinterSetup(module, destination, cdl1);
        return;
    }
#endif
    QtPrinterSetupDialog cdl1(owner);
    PrinterSetup(module, destination, cdl1);
}

} // namespace lettrino
