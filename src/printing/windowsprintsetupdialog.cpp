#include "windowsprintsetupdialog.h"

#include <winspool.h>

#include <QPageSize>
#include <QWidget>

#include <cstring>
#include <cwchar>
#include <string>

namespace lettrino {

namespace {

// The print setup variant of the printer dialog: printer, paper and orientation.
constexpr DWORD kPrintSetup = PD_PRINTSETUP;
static_assert(kPrintSetup == 64);

// The handles the dialog takes and gives back; it may replace them, and they are ours to
// free.
struct DialogHandles
{
    PRINTDLGW &dialog;
    ~DialogHandles() { release(); }
    void release()
    {
        if (dialog.hDevMode)
            GlobalFree(dialog.hDevMode);
        if (dialog.hDevNames)
            GlobalFree(dialog.hDevNames);
        dialog.hDevMode = nullptr;
        dialog.hDevNames = nullptr;
    }
};

// DEVNAMES naming only the printer: the dialog looks up its driver and port itself.
HGLOBAL devNamesFor(const std::wstring &printer)
{
    const std::size_t header = sizeof(DEVNAMES) / sizeof(wchar_t);
    const std::size_t chars = header + 1 + printer.size() + 1 + 1;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, chars * sizeof(wchar_t));
    if (!memory)
        return nullptr;
    auto *names = static_cast<DEVNAMES *>(GlobalLock(memory));
    auto *text = reinterpret_cast<wchar_t *>(names);
    names->wDriverOffset = static_cast<WORD>(header);
    names->wDeviceOffset = static_cast<WORD>(header + 1);
    names->wOutputOffset = static_cast<WORD>(header + 1 + printer.size() + 1);
    std::wmemcpy(text + names->wDeviceOffset, printer.c_str(), printer.size());
    GlobalUnlock(memory);
    return memory;
}

HGLOBAL devModeFor(const std::wstring &printer, const PrinterChoice &choice)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEW));
    if (!memory)
        return nullptr;
    auto *mode = static_cast<DEVMODEW *>(GlobalLock(memory));
    mode->dmSize = sizeof(DEVMODEW);
    std::wcsncpy(mode->dmDeviceName, printer.c_str(), CCHDEVICENAME - 1);
    mode->dmFields = DM_ORIENTATION;
    mode->dmOrientation = choice.orientation == QPageLayout::Landscape ? DMORIENT_LANDSCAPE
                                                                       : DMORIENT_PORTRAIT;
    if (const int paper = choice.pageSize.windowsId(); paper > 0) {
        mode->dmFields |= DM_PAPERSIZE;
        mode->dmPaperSize = static_cast<short>(paper);
    }
    GlobalUnlock(memory);
    return memory;
}

QString printerNameOf(HGLOBAL devNames)
{
    const auto *names = devNames ? static_cast<const DEVNAMES *>(GlobalLock(devNames)) : nullptr;
    if (!names)
        return {};
    const auto *text = reinterpret_cast<const wchar_t *>(names);
    const QString name = QString::fromWCharArray(text + names->wDeviceOffset);
    GlobalUnlock(devNames);
    return name;
}

// The paper and orientation of the chosen printer's settings; what they leave out stays.
void readPage(HGLOBAL devMode, PrinterChoice &choice)
{
    const auto *mode = devMode ? static_cast<const DEVMODEW *>(GlobalLock(devMode)) : nullptr;
    if (!mode)
        return;
    if (mode->dmFields & DM_ORIENTATION)
        choice.orientation = mode->dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait;
    const QPageSize::PageSizeId id
        = (mode->dmFields & DM_PAPERSIZE) ? QPageSize::id(mode->dmPaperSize) : QPageSize::Custom;
    if (id != QPageSize::Custom)
        choice.pageSize = QPageSize(id);
    else if ((mode->dmFields & DM_PAPERWIDTH) && (mode->dmFields & DM_PAPERLENGTH)
             && mode->dmPaperWidth > 0 && mode->dmPaperLength > 0)
        // Tenths of a millimetre.
        choice.pageSize = QPageSize(QSizeF(mode->dmPaperWidth / 10.0, mode->dmPaperLength / 10.0),
                                    QPageSize::Millimeter);
    GlobalUnlock(devMode);
}

} // namespace

BOOL SystemPrintDlgApi::printDlg(PRINTDLGW &dialog)
{
    return PrintDlgW(&dialog);
}

DWORD SystemPrintDlgApi::commDlgExtendedError()
{
    return CommDlgExtendedError();
}

BOOL SystemPrintDlgApi::setDefaultPrinter(const wchar_t *printerName)
{
    return SetDefaultPrinterW(printerName);
}

WindowsPrintSetupDialog::WindowsPrintSetupDialog(QWidget *owner, PrintDlgApi *api)
    : m_owner(owner), m_api(api ? api : &m_system)
{
}

PrinterSetupDialog::Outcome WindowsPrintSetupDialog::ShowPrinter(PrinterChoice &choice)
{
    PRINTDLGW dialog = {};
    dialog.lStructSize = sizeof dialog;
    // Modal on the main window: the owner takes no input while the dialog is open.
    dialog.hwndOwner = m_owner ? reinterpret_cast<HWND>(m_owner->window()->winId()) : nullptr;
    dialog.Flags = kPrintSetup;
    DialogHandles handles {dialog};
    if (choice.output == PrinterChoice::Output::Printer && !choice.printerName.isEmpty()) {
        const std::wstring printer = choice.printerName.toStdWString();
        dialog.hDevNames = devNamesFor(printer);
        dialog.hDevMode = devModeFor(printer, choice);
    }

    BOOL confirmed = m_api->printDlg(dialog);
    DWORD error = confirmed ? 0 : m_api->commDlgExtendedError();
    if (error == PDERR_PRINTERNOTFOUND && dialog.hDevNames) {
        // The printer chosen last is gone: the dialog opens on the system's default instead.
        handles.release();
        confirmed = m_api->printDlg(dialog);
        error = confirmed ? 0 : m_api->commDlgExtendedError();
    }
    if (!confirmed)
        return error == 0 ? Outcome::Cancelled : Outcome::Failed;

    PrinterChoice chosen = choice;
    chosen.output = PrinterChoice::Output::Printer;
    chosen.printerName = printerNameOf(dialog.hDevNames);
    if (chosen.printerName.isEmpty())
        return Outcome::Failed;
    readPage(dialog.hDevMode, chosen);
    // The choice is the system's default printer from now on; the device prints with it
    // even where the system keeps its old default.
    m_api->setDefaultPrinter(reinterpret_cast<const wchar_t *>(chosen.printerName.utf16()));
    choice = chosen;
    return Outcome::Confirmed;
}

} // namespace lettrino
