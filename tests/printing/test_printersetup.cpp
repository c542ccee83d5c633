/*
 * Tests choosing a printer at two levels. First a scripted dialog answers PrinterSetup, and the
 * tests compare the destination's choice and the module's paper width afterwards. Then the Qt
 * dialog itself is driven through its widgets, found by object name: filled by offer without being
 * shown, left without printers, or run modally and answered by a callback. The data rows depend on
 * the printers and papers in offers, so a change there changes the expected results.
 */
#include "testsupport.h"

#include "common/failure.h"
#include "printing/printdestination.h"
#include "printing/printersetup.h"
#include "printing/printmodule.h"
#include "printing/qtprinterdevice.h"
#include "printing/qtprintersetupdialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using lettrino::Module1;
using lettrino::PrinterChoice;
using lettrino::PrinterSetupDialog;
using lettrino::QtPrinterSetupDialog;
using Outcome = PrinterSetupDialog::Outcome;
using Printer = QtPrinterSetupDialog::Printer;

// QTest passes column values through QVariant, which needs both types known to the meta-type
// system.
Q_DECLARE_METATYPE(PrinterSetupDialog::Outcome)
Q_DECLARE_METATYPE(lettrino::PrinterChoice)

namespace {

PrinterChoice printerChoice(const QString &name, QPageSize::PageSizeId size = QPageSize::A4)
{
    PrinterChoice choice;
    choice.printerName = name;
    choice.pageSize = QPageSize(size);
    return choice;
}

// The file name is the same on each call, so two of these choices differ only in paper size, and
// equal sizes compare equal.
PrinterChoice pdfChoice(QPageSize::PageSizeId size)
{
    PrinterChoice choice;
    choice.output = PrinterChoice::Output::PdfFile;
    choice.pdfFileName = QDir::temp().filePath(QStringLiteral("lettrino-setup.pdf"));
    choice.pageSize = QPageSize(size);
    return choice;
}

// Answers at once with what the test has set. A throw comes before the outcome is looked at, and
// only a confirmed outcome writes to the caller's choice.
class FakeDialog : public PrinterSetupDialog
{
public:
    Outcome ShowPrinter(PrinterChoice &choice) override
    {
        // Stored ahead of the throw, so the test can check what the dialog was given in the
        // throwing row too.
        shownWith = choice;
        if (throws)
            throw lettrino::Failure("对话框故障");
        if (outcome == Outcome::Confirmed)
            choice = answer;
        return outcome;
    }

    Outcome outcome = Outcome::Cancelled;
    bool throws = false;
    PrinterChoice answer;
    PrinterChoice shownWith;
};

// Office takes A4 and Letter and defaults to A4, while Label takes Letter alone. The paper rows of
// dialogChoices rest on this difference.
QList<Printer> offers()
{
    return {{QStringLiteral("Office"),
             QStringLiteral("Office laser"),
             {QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter)},
             QPageSize(QPageSize::A4)},
            {QStringLiteral("Label"),
             QString(),
             {QPageSize(QPageSize::Letter)},
             QPageSize(QPageSize::Letter)}};
}

// Ends the whole test program when the widget is not found, so callers can use the result without
// a null check. QVERIFY would not do here, as it returns without a value.
template<typename T> T *child(QWidget &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no %s in the dialog", name);
    return widget;
}

} // namespace

class TestPrinterSetup : public QObject
{
    Q_OBJECT

private slots:
    void decisions_data();
    void decisions();
    void dialogChoices_data();
    void dialogChoices();
    void dialogWithoutPrinters();
    void dialogIsAccessible();
    void modalOutcomes();
};

// Widths are whole points times 20 twips: A4 is 595 * 20 = 11900 and Letter 612 * 20 = 12240. Of
// these rows only the cancelled one leaves the width at the 0 that decisions sets beforehand.
void TestPrinterSetup::decisions_data()
{
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<bool>("throws");
    QTest::addColumn<int>("answerSize");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<int>("paperWidth"); // 0: not read again

    // The destination starts on an A4 PDF file (11900 twips wide), a letter page is 12240.
    QTest::newRow("cancel changes nothing")
        << Outcome::Cancelled << false << int(QPageSize::Letter) << false << 0;
    QTest::newRow("confirmed without a change reads the same")
        << Outcome::Confirmed << false << int(QPageSize::A4) << true << 11900;
    QTest::newRow("confirmed letter is read at once")
        << Outcome::Confirmed << false << int(QPageSize::Letter) << true << 12240;
    QTest::newRow("failed dialog still reads the metrics")
        << Outcome::Failed << false << int(QPageSize::Letter) << false << 11900;
    // The outcome is Confirmed here, yet the throw comes first, so the Letter answer must not
    // reach the destination.
    QTest::newRow("throwing dialog still reads the metrics")
        << Outcome::Confirmed << true << int(QPageSize::Letter) << false << 11900;
}

void TestPrinterSetup::decisions()
{
    QFETCH(Outcome, outcome);
    QFETCH(bool, throws);
    QFETCH(int, answerSize);
    QFETCH(bool, chosen);
    QFETCH(int, paperWidth);

    const PrinterChoice start = pdfChoice(QPageSize::A4);
    lettrino::PrintDestination destination(start);
    lettrino::QtPrinterDevice device(destination);
    Module1 module(device);
    module.PaperWidth = 0; // shows whether the metrics are read

    FakeDialog dialog;
    dialog.outcome = outcome;
    dialog.throws = throws;
    // Set in each row, even where it must be ignored; there it is Letter, so taking it by mistake
    // would show against the A4 start.
    dialog.answer = pdfChoice(QPageSize::PageSizeId(answerSize));

    // Nothing here catches, so the throwing row also requires that PrinterSetup keeps the dialog's
    // Failure from escaping.
    lettrino::PrinterSetup(module, destination, dialog);

    QCOMPARE(dialog.shownWith, start);
    QCOMPARE(destination.choice(), chosen ? dialog.answer : start);
    QCOMPARE(module.PaperWidth, paperWidth);
}

void TestPrinterSetup::dialogChoices_data()
{
    QTest::addColumn<PrinterChoice>("initial");
    QTest::addColumn<int>("entry"); // -1: output to a PDF file
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<bool>("canConfirm");
    QTest::addColumn<PrinterChoice>("expected");

    PrinterChoice pdf;
    pdf.output = PrinterChoice::Output::PdfFile;
    // On Windows this adds the drive, so that the expected name matches the absolute one the
    // dialog gives back.
    pdf.pdfFileName = QFileInfo(QStringLiteral("/tmp/样张.pdf")).absoluteFilePath();
    pdf.pageSize = QPageSize(QPageSize::A4);
    pdf.orientation = QPageLayout::Landscape;

    QTest::newRow("current printer kept")
        << printerChoice("Office", QPageSize::Letter) << 0 << QString() << false << true
        << printerChoice("Office", QPageSize::Letter);
    QTest::newRow("new printer brings its default paper")
        << printerChoice("Office", QPageSize::Letter) << 1 << QString() << false << true
        << printerChoice("Label", QPageSize::Letter);
    QTest::newRow("new printer's default paper over one it lacks")
        << printerChoice("Office", QPageSize::A4) << 1 << QString() << false << true
        << printerChoice("Label", QPageSize::Letter);
    // Office offers Letter as well, but changing printers must still switch to its default, A4.
    QTest::newRow("new printer's default paper over the paper it also has")
        << printerChoice("Label", QPageSize::Letter) << 0 << QString() << false << true
        << printerChoice("Office", QPageSize::A4);
    QTest::newRow("unknown printer starts on the first")
        << printerChoice("Gone") << 0 << QString() << false << true << printerChoice("Office");
    // The last column is a filler: dialogChoices does not compare the choice when confirming is
    // not possible.
    QTest::newRow("pdf file needs a name")
        << printerChoice("Office") << -1 << QString() << false << false << PrinterChoice();
    QTest::newRow("pdf file with its name, landscape")
        << printerChoice("Office") << -1 << pdf.pdfFileName << true << true << pdf;
    QTest::newRow("pdf choice shown again") << pdf << -1 << pdf.pdfFileName << true << true << pdf;
    // Typed as the system writes paths (backslashes on Windows).
    QTest::newRow("pdf file with native separators")
        << printerChoice("Office") << -1 << QDir::toNativeSeparators(pdf.pdfFileName) << true
        << true << pdf;
}

void TestPrinterSetup::dialogChoices()
{
    QFETCH(PrinterChoice, initial);
    QFETCH(int, entry);
    QFETCH(QString, file);
    QFETCH(bool, landscape);
    QFETCH(bool, canConfirm);
    QFETCH(PrinterChoice, expected);

    QtPrinterSetupDialog dialog;
    dialog.offer(offers(), initial);
    auto *printers = child<QComboBox>(dialog, "printerBox");
    // The two offered printers plus the PDF entry, which comes last at index 2; a row's entry of
    // -1 is mapped to it below.
    QCOMPARE(printers->count(), 3);
    QCOMPARE(printers->itemText(2), QStringLiteral("输出到 PDF 文件"));
    // Setting the index that is already current emits no change signal, so the first row keeps
    // Letter although Office defaults to A4.
    printers->setCurrentIndex(entry < 0 ? 2 : entry);
    auto *fileEdit = child<QLineEdit>(dialog, "pdfFileEdit");
    QCOMPARE(fileEdit->isEnabled(), entry < 0);
    // A file chosen before shows as the system writes paths.
    QCOMPARE(fileEdit->text(), QDir::toNativeSeparators(initial.pdfFileName));
    // Done after the check above, which needs the name the dialog took from the initial choice.
    if (entry < 0)
        fileEdit->setText(file);
    if (landscape)
        child<QRadioButton>(dialog, "landscapeButton")->setChecked(true);

    QCOMPARE(child<QPushButton>(dialog, "okButton")->isEnabled(), canConfirm);
    if (canConfirm)
        QCOMPARE(dialog.choice(), expected);
}

// Without a call to offer, the PDF entry must already be there and selected, so printing to a file
// works on a system with no printers.
void TestPrinterSetup::dialogWithoutPrinters()
{
    QtPrinterSetupDialog dialog;
    auto *printers = child<QComboBox>(dialog, "printerBox");
    QCOMPARE(printers->count(), 1);
    QCOMPARE(printers->currentText(), QStringLiteral("输出到 PDF 文件"));
    auto *ok = child<QPushButton>(dialog, "okButton");
    QVERIFY(!ok->isEnabled());
    // A relative name, to show that the dialog's choice turns it into an absolute path.
    child<QLineEdit>(dialog, "pdfFileEdit")->setText(QStringLiteral("out.pdf"));
    QVERIFY(ok->isEnabled());
    QCOMPARE(dialog.choice().output, PrinterChoice::Output::PdfFile);
    QVERIFY(QFileInfo(dialog.choice().pdfFileName).isAbsolute());
}

void TestPrinterSetup::dialogIsAccessible()
{
    QtPrinterSetupDialog dialog;
    dialog.offer(offers(), printerChoice(QStringLiteral("Office")));
    for (QWidget *widget : dialog.findChildren<QWidget *>()) {
        // Widgets that cannot take the focus, such as plain containers, need no name of their own.
        if (widget->focusPolicy() == Qt::NoFocus)
            continue;
        // A button's visible text serves as its name, so a button passes without an explicit
        // accessible name.
        const auto *button = qobject_cast<QAbstractButton *>(widget);
        QVERIFY2(!widget->accessibleName().isEmpty() || (button && !button->text().isEmpty()),
                 widget->metaObject()->className());
    }
    // Each field is reached from its label's access key.
    for (QLabel *label : dialog.findChildren<QLabel *>())
        QVERIFY2(label->buddy(), qPrintable(label->text()));
}

// ShowPrinter returns only once the dialog is closed, so the answerer that clicks in it has to
// exist before the call. Each block's scope ends its answerer before the next begins. The same
// dialog object serves both runs, so a cancelled run must leave it usable.
void TestPrinterSetup::modalOutcomes()
{
    QtPrinterSetupDialog cdl1;
    const PrinterChoice start = printerChoice(QStringLiteral("Office"));

    PrinterChoice choice = start;
    {
        lettrino::test::ModalAnswerer cancel([](QWidget *modal) {
            QTest::mouseClick(child<QPushButton>(*modal, "cancelButton"), Qt::LeftButton);
        });
        QCOMPARE(cdl1.ShowPrinter(choice), Outcome::Cancelled);
        // Cancelling must leave the caller's choice untouched; the second block starts from it.
        QCOMPARE(choice, start);
    }
    {
        const QString file = QDir::temp().filePath(QStringLiteral("lettrino-setup.pdf"));
        lettrino::test::ModalAnswerer confirm([&](QWidget *modal) {
            auto *printers = child<QComboBox>(*modal, "printerBox");
            // The PDF entry is last however many printers the machine has, so the index is counted
            // from the end.
            printers->setCurrentIndex(printers->count() - 1);
            // The name must be entered before the click: OK stays disabled while a PDF file has no
            // name, and a disabled button ignores clicks.
            child<QLineEdit>(*modal, "pdfFileEdit")->setText(file);
            QTest::mouseClick(child<QPushButton>(*modal, "okButton"), Qt::LeftButton);
        });
        QCOMPARE(cdl1.ShowPrinter(choice), Outcome::Confirmed);
        QCOMPARE(choice.output, PrinterChoice::Output::PdfFile);
        QCOMPARE(choice.pdfFileName, file);
    }
}

// Creates the application object that the widgets need. The moc output is included below because
// the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestPrinterSetup)
#include "test_printersetup.moc"
