#pragma once

#include "printing/printersetupdialog.h"

#include "common/windowsapi.h"

#include <cderr.h>
#include <commdlg.h>

class QWidget;

namespace lettrino {

// The system calls behind the print setup dialog, so that tests can choose what the
// dialog answers.
class PrintDlgApi
{
public:
    virtual ~PrintDlgApi() = default;

    virtual BOOL printDlg(PRINTDLGW &dialog) = 0;
    virtual DWORD commDlgExtendedError() = 0;
    virtual BOOL setDefaultPrinter(const wchar_t *printerName) = 0;
};

// PrintDlgW, CommDlgExtendedError and SetDefaultPrinterW themselves.
class SystemPrintDlgApi : public PrintDlgApi
{
public:
    BOOL printDlg(PRINTDLGW &dialog) override;
    DWORD commDlgExtendedError() override;
    BOOL setDefaultPrinter(const wchar_t *printerName) override;
};

// The system's print setup dialog (PrintDlgW with PD_PRINTSETUP), modal on its owner
// window and starting from the current printer, paper and orientation. A confirmed choice
// becomes the system's default printer and is what the printer device prints with; a
// cancel (no extended error) changes nothing; any other failure is Failed.
class WindowsPrintSetupDialog : public PrinterSetupDialog
{
public:
    explicit WindowsPrintSetupDialog(QWidget *owner = nullptr, PrintDlgApi *api = nullptr);

    Outcome ShowPrinter(PrinterChoice &choice) override;

private:
    QWidget *m_owner;
    SystemPrintDlgApi m_system;
    PrintDlgApi *m_api;
};

} // namespace lettrino
