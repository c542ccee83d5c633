#pragma once

namespace lettrino {

class Module1;
class PrintDestination;
class PrinterSetupDialog;

// The printer setup command: unless the user cancels the dialog, a confirmed choice
// becomes the printer the next run prints on, and the page metrics are read again (also
// after a dialog that failed). Nothing is reported.
void PrinterSetup(Module1 &module, PrintDestination &destination, PrinterSetupDialog &cdl1);

} // namespace lettrino
