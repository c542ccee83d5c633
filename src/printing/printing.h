#pragma once

#include "module1.h"
#include "qtprinterdevice.h"

class QWidget;

namespace lettrino {

class PrintingWindow;

// The printing subsystem as the main window holds it: the printer it prints on, the
// printing module over it, and the two printer commands.
class Printing
{
public:
    Printing(); // on the system's default printer
    explicit Printing(const PrinterChoice &choice);

    Module1 &module1() { return m_module1; }
    QtPrinterDevice &printer() { return m_printer; }

    // The print command: "打印样张(&P)".
    void printSampleSheets(PrintingWindow &window, QWidget *messageParent);
    // The printer setup command: "设置打印机(&S)".
    void PrinterSetup(QWidget *dialogParent);

private:
    QtPrinterDevice m_printer;
    Module1 m_module1 {m_printer};
};

} // namespace lettrino
