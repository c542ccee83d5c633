#pragma once

#include "printing/printerchoice.h"

namespace lettrino {

// The print setup dialog as PrinterSetup drives it: shown modally, it tells a cancel
// apart from every other way of closing it. QtPrinterSetupDialog is the one on this
// machine.
class PrinterSetupDialog
{
public:
    enum class Outcome { Confirmed, Cancelled, Failed };

    virtual ~PrinterSetupDialog() = default;

    // Shows the dialog, starting from choice; when confirmed, choice holds the user's.
    virtual Outcome ShowPrinter(PrinterChoice &choice) = 0;
};

} // namespace lettrino
