/*
 * Lets the dialog edit a copy of the destination's choice, hands a confirmed copy back, then has
 * the module measure the page.
 */
#include "printersetup.h"

#include "printdestination.h"
#include "printersetupdialog.h"
#include "printinglog.h"
#include "printmodule.h"
#include "printplatform.h"

#include "common/skiplog.h"

#include <exception>
#include <memory>

namespace lettrino {

void PrinterSetup(Module1 &module, PrintDestination &destination, PrinterSetupDialog &cdl1)
{
    // A cancelled or failed dialog can alter only this copy, never the destination's own choice.
    PrinterChoice choice = destination.choice();
    PrinterSetupDialog::Outcome outcome = PrinterSetupDialog::Outcome::Failed;
    try {
        outcome = cdl1.ShowPrinter(choice);
    } catch (const std::exception &error) {
        logSkipped(lcPrinting(), "PrinterSetup: showing the dialog", error);
        outcome = PrinterSetupDialog::Outcome::Failed;
    }
    if (outcome == PrinterSetupDialog::Outcome::Cancelled)
        return;
    // Even an unchanged choice goes through setChoice: it raises the generation, so a
    // default-printer look-up still under way cannot replace what the user confirmed.
    if (outcome == PrinterSetupDialog::Outcome::Confirmed)
        destination.setChoice(choice);
    module.GetPrinterMetrics();
}

void PrinterSetupCommand(Module1 &module, PrintDestination &destination, QWidget *owner)
{
    const std::unique_ptr<PrinterSetupDialog> cdl1
        = makePrinterSetupDialog(destination.choice(), owner);
    PrinterSetup(module, destination, *cdl1);
}

} // namespace lettrino
