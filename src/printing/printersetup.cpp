#include "printersetup.h"

#include "module1.h"
#include "printerchoice.h"
#include "printsetupdialog.h"

#include <exception>

namespace lettrino {

void PrinterSetup(Module1 &module, PrinterTarget &printer, PrintSetupDialog &cdl1)
{
    PrinterChoice choice = printer.choice();
    PrintSetupDialog::Outcome outcome = PrintSetupDialog::Outcome::Failed;
    try {
        outcome = cdl1.ShowPrinter(choice);
    } catch (const std::exception &) {
        outcome = PrintSetupDialog::Outcome::Failed;
    }
    if (outcome == PrintSetupDialog::Outcome::Cancelled)
        return;
    if (outcome == PrintSetupDialog::Outcome::Confirmed)
        printer.setChoice(choice);
    module.GetPrinterMetrics();
}

} // namespace lettrino
