#pragma once

class QWidget;

namespace lettrino {

class Module1;
class PrintDestination;
class PrinterSetupDialog;

// The printer setup command: unless the user cancels the dialog, a confirmed choice
// becomes the printer the next run prints on, and the page metrics are read again (also
// after a dialog that failed). Nothing is reported.
void PrinterSetup(Module1 &module, PrintDestination &destination, PrinterSetupDialog &cdl1);

// The same with the platform's dialog, modal to owner.
void PrinterSetupCommand(Module1 &module, PrintDestination &destination, QWidget *owner);

} // namespace lettrino
