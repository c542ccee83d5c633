#include "recordingdevice.h"
#include "testsupport.h"

#include "common/failure.h"
#include "printing/modalprintsetupdialog.h"
#include "printing/module1.h"
#include "printing/printersetup.h"
#include "printing/printersetupdialog.h"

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
using lettrino::PrinterOffer;
using lettrino::PrinterSetupDialog;
using lettrino::PrintSetupDialog;
using lettrino::test::RecordingDevice;
using Outcome = PrintSetupDialog::Outcome;

Q_DECLARE_METATYPE(PrintSetupDialog::Outcome)
Q_DECLARE_METATYPE(lettrino::PrinterChoice)

namespace {

PrinterChoice printerChoice(const QString &name, QPageSize::PageSizeId size = QPageSize::A4)
{
    PrinterChoice choice;
    choice.printerName = name;
    choice.pageSize = QPageSize(size);
    return choice;
}

// The printer the device prints on: choosing Letter gives the device a letter page.
class FakeTarget : public lettrino::PrinterTarget
{
public:
    explicit FakeTarget(RecordingDevice &device) : m_device(device) { }

    PrinterChoice choice() const override { return current; }
    void setChoice(const PrinterChoice &choice) override
    {
        ++changes;
        current = choice;
        const bool letter = choice.pageSize.id() == QPageSize::Letter;
        m_device.page_width = letter ? 12240 : 11906;
        m_device.page_height = letter ? 15840 : 16838;
    }

    PrinterChoice current = printerChoice(QStringLiteral("Office"));
    int changes = 0;

private:
    RecordingDevice &m_device;
};

class FakeDialog : public PrintSetupDialog
{
public:
    Outcome ShowPrinter(PrinterChoice &choice) override
    {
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

QList<PrinterOffer> offers()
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

void TestPrinterSetup::decisions_data()
{
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<bool>("throws");
    QTest::addColumn<int>("answerSize");
    QTest::addColumn<int>("changes");
    QTest::addColumn<int>("paperWidth");

    // Metrics were read for A4 (11906); the system then switched to Letter behind the
    // program's back, so any re-read shows 12240 unless the dialog chose otherwise.
    QTest::newRow("cancel changes nothing")
        << Outcome::Cancelled << false << int(QPageSize::Letter) << 0 << 11906;
    QTest::newRow("confirmed choice is used and read")
        << Outcome::Confirmed << false << int(QPageSize::A4) << 1 << 11906;
    QTest::newRow("confirmed letter is read at once")
        << Outcome::Confirmed << false << int(QPageSize::Letter) << 1 << 12240;
    QTest::newRow("failed dialog still reads the metrics")
        << Outcome::Failed << false << int(QPageSize::A4) << 0 << 12240;
    QTest::newRow("throwing dialog still reads the metrics")
        << Outcome::Confirmed << true << int(QPageSize::A4) << 0 << 12240;
}

void TestPrinterSetup::decisions()
{
    QFETCH(Outcome, outcome);
    QFETCH(bool, throws);
    QFETCH(int, answerSize);
    QFETCH(int, changes);
    QFETCH(int, paperWidth);

    RecordingDevice device;
    device.page_width = 11906;
    Module1 module(device);
    module.GetPrinterMetrics();
    device.page_width = 12240;

    FakeTarget target(device);
    FakeDialog dialog;
    dialog.outcome = outcome;
    dialog.throws = throws;
    dialog.answer = printerChoice(QStringLiteral("Label"), QPageSize::PageSizeId(answerSize));

    lettrino::PrinterSetup(module, target, dialog);

    QCOMPARE(dialog.shownWith, printerChoice(QStringLiteral("Office")));
    QCOMPARE(target.changes, changes);
    if (changes)
        QCOMPARE(target.current, dialog.answer);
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
    pdf.pdfFileName = QFileInfo(QStringLiteral("/tmp/样张.pdf")).absoluteFilePath();
    pdf.pageSize = QPageSize(QPageSize::A4);
    pdf.orientation = QPageLayout::Landscape;

    QTest::newRow("current printer kept")
        << printerChoice("Office", QPageSize::Letter) << 0 << QString() << false << true
        << printerChoice("Office", QPageSize::Letter);
    QTest::newRow("paper kept where the new printer has it")
        << printerChoice("Office", QPageSize::Letter) << 1 << QString() << false << true
        << printerChoice("Label", QPageSize::Letter);
    QTest::newRow("paper falls back to the new printer's default")
        << printerChoice("Office", QPageSize::A4) << 1 << QString() << false << true
        << printerChoice("Label", QPageSize::Letter);
    QTest::newRow("unknown printer starts on the first")
        << printerChoice("Gone") << 0 << QString() << false << true << printerChoice("Office");
    QTest::newRow("pdf file needs a name")
        << printerChoice("Office") << -1 << QString() << false << false << PrinterChoice();
    QTest::newRow("pdf file with its name, landscape")
        << printerChoice("Office") << -1 << pdf.pdfFileName << true << true << pdf;
    QTest::newRow("pdf choice shown again") << pdf << -1 << pdf.pdfFileName << true << true << pdf;
}

void TestPrinterSetup::dialogChoices()
{
    QFETCH(PrinterChoice, initial);
    QFETCH(int, entry);
    QFETCH(QString, file);
    QFETCH(bool, landscape);
    QFETCH(bool, canConfirm);
    QFETCH(PrinterChoice, expected);

    PrinterSetupDialog dialog(offers(), initial);
    auto *printers = child<QComboBox>(dialog, "printerBox");
    QCOMPARE(printers->count(), 3);
    QCOMPARE(printers->itemText(2), QStringLiteral("输出到 PDF 文件"));
    printers->setCurrentIndex(entry < 0 ? 2 : entry);
    auto *fileEdit = child<QLineEdit>(dialog, "pdfFileEdit");
    QCOMPARE(fileEdit->isEnabled(), entry < 0);
    if (entry < 0)
        fileEdit->setText(file);
    if (landscape)
        child<QRadioButton>(dialog, "landscapeButton")->setChecked(true);

    QCOMPARE(child<QPushButton>(dialog, "okButton")->isEnabled(), canConfirm);
    if (canConfirm)
        QCOMPARE(dialog.choice(), expected);
}

void TestPrinterSetup::dialogWithoutPrinters()
{
    PrinterSetupDialog dialog({}, PrinterChoice());
    auto *printers = child<QComboBox>(dialog, "printerBox");
    QCOMPARE(printers->count(), 1);
    QCOMPARE(printers->currentText(), QStringLiteral("输出到 PDF 文件"));
    auto *ok = child<QPushButton>(dialog, "okButton");
    QVERIFY(!ok->isEnabled());
    child<QLineEdit>(dialog, "pdfFileEdit")->setText(QStringLiteral("out.pdf"));
    QVERIFY(ok->isEnabled());
    QCOMPARE(dialog.choice().output, PrinterChoice::Output::PdfFile);
    QVERIFY(QFileInfo(dialog.choice().pdfFileName).isAbsolute());
}

void TestPrinterSetup::dialogIsAccessible()
{
    PrinterSetupDialog dialog(offers(), printerChoice(QStringLiteral("Office")));
    for (QWidget *widget : dialog.findChildren<QWidget *>()) {
        if (widget->focusPolicy() == Qt::NoFocus)
            continue;
        const auto *button = qobject_cast<QAbstractButton *>(widget);
        QVERIFY2(!widget->accessibleName().isEmpty() || (button && !button->text().isEmpty()),
                 widget->metaObject()->className());
    }
    // Each field is reached from its label's access key.
    for (QLabel *label : dialog.findChildren<QLabel *>())
        QVERIFY2(label->buddy(), qPrintable(label->text()));
}

void TestPrinterSetup::modalOutcomes()
{
    lettrino::ModalPrintSetupDialog cdl1;
    const PrinterChoice start = printerChoice(QStringLiteral("Office"));

    PrinterChoice choice = start;
    {
        lettrino::test::ModalAnswerer cancel([](QWidget *modal) {
            QTest::mouseClick(child<QPushButton>(*modal, "cancelButton"), Qt::LeftButton);
        });
        QCOMPARE(cdl1.ShowPrinter(choice), Outcome::Cancelled);
        QCOMPARE(choice, start);
    }
    {
        const QString file = QDir::temp().filePath(QStringLiteral("lettrino-setup.pdf"));
        lettrino::test::ModalAnswerer confirm([&](QWidget *modal) {
            auto *printers = child<QComboBox>(*modal, "printerBox");
            printers->setCurrentIndex(printers->count() - 1);
            child<QLineEdit>(*modal, "pdfFileEdit")->setText(file);
            QTest::mouseClick(child<QPushButton>(*modal, "okButton"), Qt::LeftButton);
        });
        QCOMPARE(cdl1.ShowPrinter(choice), Outcome::Confirmed);
        QCOMPARE(choice.output, PrinterChoice::Output::PdfFile);
        QCOMPARE(choice.pdfFileName, file);
    }
}

QTEST_MAIN(TestPrinterSetup)
#include "test_printersetup.moc"
