#pragma once

namespace lettrino {

class Module1;
class PrinterTarget;
class PrintSetupDialog;

// The printer setup command: unless the user cancels the dialog, a confirmed choice
// becomes the printer the next run prints on, and the page metrics are read again (also
// after a dialog that failed). Nothing is reported.
void PrinterSetup(Module1 &module, PrinterTarget &printer, PrintSetupDialog &cdl1);

} // namespace lettrino
