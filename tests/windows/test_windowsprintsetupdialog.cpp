// The system's print setup dialog with its answers chosen through the seam around
// PrintDlgW: what it is asked, and what each way of closing it leaves behind.

#include "printing/windowsprintsetupdialog.h"

#include <QTest>
#include <QWidget>

#include <cwchar>
#include <string>

using lettrino::PrintDlgApi;
using lettrino::PrinterChoice;
using lettrino::PrinterSetupDialog;
using lettrino::WindowsPrintSetupDialog;
using Outcome = PrinterSetupDialog::Outcome;

Q_DECLARE_METATYPE(PrinterSetupDialog::Outcome)
Q_DECLARE_METATYPE(lettrino::PrinterChoice)

namespace {

// Leaves the output kind and the PDF file name at their defaults, so a whole-value comparison with
// the result also checks those members.
PrinterChoice choiceOf(const QString &printer, QPageSize::PageSizeId size,
                       QPageLayout::Orientation orientation = QPageLayout::Portrait)
{
    PrinterChoice choice;
    choice.printerName = printer;
    choice.pageSize = QPageSize(size);
    choice.orientation = orientation;
    return choice;
}

// The offsets in DEVNAMES count wchar_t units from the start of the block, not bytes, hence the
// cast before the addition. The QString copies the text, so it outlives the unlock.
QString deviceName(HGLOBAL devNames)
{
    const auto *names = static_cast<const DEVNAMES *>(GlobalLock(devNames));
    const QString name
        = QString::fromWCharArray(reinterpret_cast<const wchar_t *>(names) + names->wDeviceOffset);
    GlobalUnlock(devNames);
    return name;
}

// Answers like PrintDlgW: records what it was shown, and on a confirmed answer replaces the
// handles with the chosen printer's, as the system does.
class ScriptedPrintDlg : public PrintDlgApi
{
public:
    BOOL printDlg(PRINTDLGW &dialog) override
    {
        // Recorded before the outcome is decided, so refused and cancelled calls leave their
        // traces too. A second call overwrites the first one's values, except for the count.
        ++shown;
        flags = dialog.Flags;
        owner = dialog.hwndOwner;
        shownPrinter = dialog.hDevNames ? deviceName(dialog.hDevNames) : QString();
        if (dialog.hDevMode) {
            const auto *mode = static_cast<const DEVMODEW *>(GlobalLock(dialog.hDevMode));
            shownPaper = mode->dmPaperSize;
            shownOrientation = mode->dmOrientation;
            GlobalUnlock(dialog.hDevMode);
        }
        // Fails only while a printer is named, so a retry with a null hDevNames gets through to
        // the scripted answer.
        if (printerGone && dialog.hDevNames) {
            error = PDERR_PRINTERNOTFOUND;
            return FALSE;
        }
        // Also resets the error a vanished printer left on an earlier call. On FALSE the handles
        // stay as the caller passed them.
        error = failWith;
        if (!confirm)
            return FALSE;
        replace(dialog);
        return TRUE;
    }
    DWORD commDlgExtendedError() override { return error; }
    // Only notes the name and reports success, so a test can tell whether the default was changed,
    // and to what.
    BOOL setDefaultPrinter(const wchar_t *printerName) override
    {
        defaults.append(QString::fromWCharArray(printerName));
        return TRUE;
    }

    // The scripted answer. As it stands, with confirm false and no error, the dialog is cancelled.
    bool confirm = false;
    DWORD failWith = 0;
    bool printerGone = false;
    std::wstring answerPrinter = L"Plotter";
    short answerPaper = DMPAPER_A5;
    short answerOrientation = DMORIENT_LANDSCAPE;

    int shown = 0;
    DWORD flags = 0;
    HWND owner = nullptr;
    QString shownPrinter;
    short shownPaper = 0;
    short shownOrientation = 0;
    QStringList defaults;

private:
    // Frees the blocks that came in and leaves new ones in their place, which then belong to the
    // caller. A handle the caller kept from before the call is dangling after it.
    void replace(PRINTDLGW &dialog) const
    {
        if (dialog.hDevNames)
            GlobalFree(dialog.hDevNames);
        if (dialog.hDevMode)
            GlobalFree(dialog.hDevMode);
        const std::size_t header = sizeof(DEVNAMES) / sizeof(wchar_t);
        // Room for the header, the name and three terminators. For "Plotter" the header is 4
        // units, so the block has 4 + 7 + 3 = 14: the device name starts at 4 and ends with the
        // zero at 11, and the driver and output names are empty strings at 12 and 13.
        // GMEM_ZEROINIT supplies the three zeros, as only the letters are copied.
        dialog.hDevNames = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT,
                                       (header + answerPrinter.size() + 3) * sizeof(wchar_t));
        auto *names = static_cast<DEVNAMES *>(GlobalLock(dialog.hDevNames));
        names->wDriverOffset = static_cast<WORD>(header + answerPrinter.size() + 1);
        names->wDeviceOffset = static_cast<WORD>(header);
        names->wOutputOffset = static_cast<WORD>(header + answerPrinter.size() + 2);
        std::wmemcpy(reinterpret_cast<wchar_t *>(names) + header, answerPrinter.c_str(),
                     answerPrinter.size());
        GlobalUnlock(dialog.hDevNames);

        dialog.hDevMode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEW));
        auto *mode = static_cast<DEVMODEW *>(GlobalLock(dialog.hDevMode));
        mode->dmSize = sizeof(DEVMODEW);
        // These bits mark which members of the DEVMODEW hold values; paper and orientation are the
        // two filled in here.
        mode->dmFields = DM_PAPERSIZE | DM_ORIENTATION;
        mode->dmPaperSize = answerPaper;
        mode->dmOrientation = answerOrientation;
        GlobalUnlock(dialog.hDevMode);
    }

    // Kept from printDlg for the commDlgExtendedError call that follows it.
    DWORD error = 0;
};

} // namespace

class TestWindowsPrintSetupDialog : public QObject
{
    Q_OBJECT

private slots:
    void askedForThePrintSetupVariant();
    void outcomes_data();
    void outcomes();
    void confirmedPaperAndOrientation_data();
    void confirmedPaperAndOrientation();
    void vanishedPrinterOpensOnTheDefault();
};

void TestWindowsPrintSetupDialog::askedForThePrintSetupVariant()
{
    QWidget mainWindow;
    // Asking for the id makes Qt create the native window, so there is a handle to own the dialog
    // before it is shown.
    mainWindow.winId();
    QWidget child(&mainWindow);
    ScriptedPrintDlg api;
    WindowsPrintSetupDialog cdl1(&child, &api);
    PrinterChoice choice = choiceOf(QStringLiteral("Office"), QPageSize::Letter,
                                    QPageLayout::Landscape);
    // The script is left at its cancelling default: only what the dialog was shown matters here.
    cdl1.ShowPrinter(choice);

    QCOMPARE(api.flags, DWORD(64));
    // Owned by the main window, so that it is modal there.
    QCOMPARE(api.owner, reinterpret_cast<HWND>(mainWindow.winId()));
    QCOMPARE(api.shownPrinter, QStringLiteral("Office"));
    QCOMPARE(api.shownPaper, short(DMPAPER_LETTER));
    QCOMPARE(api.shownOrientation, short(DMORIENT_LANDSCAPE));
}

void TestWindowsPrintSetupDialog::outcomes_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<DWORD>("error");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<bool>("becomesDefault");

    // PrintDlgW returns FALSE both for a cancel and for a failure; the extended error tells them
    // apart, zero meaning the user closed the dialog.
    QTest::newRow("confirmed") << true << DWORD(0) << Outcome::Confirmed << true;
    QTest::newRow("cancel: no extended error") << false << DWORD(0) << Outcome::Cancelled << false;
    QTest::newRow("no printer installed")
        << false << DWORD(PDERR_NODEFAULTPRN) << Outcome::Failed << false;
    QTest::newRow("dialog could not start")
        << false << DWORD(CDERR_INITIALIZATION) << Outcome::Failed << false;
}

void TestWindowsPrintSetupDialog::outcomes()
{
    QFETCH(bool, confirm);
    QFETCH(DWORD, error);
    QFETCH(Outcome, outcome);
    QFETCH(bool, becomesDefault);

    ScriptedPrintDlg api;
    api.confirm = confirm;
    api.failWith = error;
    WindowsPrintSetupDialog cdl1(nullptr, &api);
    const PrinterChoice before = choiceOf(QStringLiteral("Office"), QPageSize::A4);
    PrinterChoice choice = before;
    QCOMPARE(cdl1.ShowPrinter(choice), outcome);

    if (becomesDefault) {
        QCOMPARE(api.defaults, QStringList {QStringLiteral("Plotter")});
        QCOMPARE(choice, choiceOf(QStringLiteral("Plotter"), QPageSize::A5, QPageLayout::Landscape));
    } else {
        QVERIFY(api.defaults.isEmpty());
        // Neither a cancel nor a failure may leave a half-changed choice behind.
        QCOMPARE(choice, before);
    }
}

void TestWindowsPrintSetupDialog::confirmedPaperAndOrientation_data()
{
    QTest::addColumn<short>("paper");
    QTest::addColumn<short>("orientation");
    QTest::addColumn<PrinterChoice>("expected");

    QTest::newRow("letter portrait")
        << short(DMPAPER_LETTER) << short(DMORIENT_PORTRAIT)
        << choiceOf(QStringLiteral("Plotter"), QPageSize::Letter, QPageLayout::Portrait);
    QTest::newRow("A3 landscape")
        << short(DMPAPER_A3) << short(DMORIENT_LANDSCAPE)
        << choiceOf(QStringLiteral("Plotter"), QPageSize::A3, QPageLayout::Landscape);
    // A paper code Qt does not know keeps the page the device had.
    QTest::newRow("unknown paper")
        << short(30000) << short(DMORIENT_PORTRAIT)
        << choiceOf(QStringLiteral("Plotter"), QPageSize::B5, QPageLayout::Portrait);
}

void TestWindowsPrintSetupDialog::confirmedPaperAndOrientation()
{
    QFETCH(short, paper);
    QFETCH(short, orientation);
    QFETCH(PrinterChoice, expected);

    ScriptedPrintDlg api;
    api.confirm = true;
    api.answerPaper = paper;
    api.answerOrientation = orientation;
    WindowsPrintSetupDialog cdl1(nullptr, &api);
    // Starts from B5, a size no known-paper row answers with, so the unknown code 30000 shows that
    // the old page was kept while the orientation and printer were still taken over.
    PrinterChoice choice = choiceOf(QStringLiteral("Office"), QPageSize::B5);
    choice.output = PrinterChoice::Output::PdfFile;
    choice.pdfFileName = QStringLiteral("sheets.pdf");
    QCOMPARE(cdl1.ShowPrinter(choice), Outcome::Confirmed);
    // The system's dialog chooses a printer: PDF output ends with it.
    QCOMPARE(choice.output, PrinterChoice::Output::Printer);
    // The expected values carry no file name, so it is cleared to keep it out of the comparison.
    choice.pdfFileName.clear();
    QCOMPARE(choice, expected);
}

void TestWindowsPrintSetupDialog::vanishedPrinterOpensOnTheDefault()
{
    ScriptedPrintDlg api;
    api.printerGone = true;
    api.confirm = true;
    WindowsPrintSetupDialog cdl1(nullptr, &api);
    PrinterChoice choice = choiceOf(QStringLiteral("Removed"), QPageSize::A4);
    QCOMPARE(cdl1.ShowPrinter(choice), Outcome::Confirmed);
    // The first call names "Removed" and fails with PDERR_PRINTERNOTFOUND; the second comes
    // without a printer name and is confirmed. The empty shownPrinter below is that of the second
    // call.
    QCOMPARE(api.shown, 2);
    QVERIFY(api.shownPrinter.isEmpty());
    QCOMPARE(choice.printerName, QStringLiteral("Plotter"));
}

QTEST_MAIN(TestWindowsPrintSetupDialog)
#include "test_windowsprintsetupdialog.moc"
