// Printing on Windows through GDI, under Wine: one font's sheet on the system's default
// printer (Wine hands the job to the private print server, whose default queue writes a PDF
// that print_on_windows.sh reads back), the faces a PDF file embeds, and the faults the user
// is told about.
#include "fakewindow.h"
#include "testsupport.h"

#include "printing/printdestination.h"
#include "printing/printmodule.h"
#include "printing/printsamples.h"
#include "printing/qtprinterdevice.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace lettrino;
using lettrino::test::FakeMessages;
using lettrino::test::FakeWindow;

class TestWindowsPrinting : public QObject
{
    Q_OBJECT

private slots:
    void printsOneSheetOnTheDefaultPrinter();
    void printsLandscapeLetterOnTheChosenPrinter();
    void samplesPrintPlainInTheHeadersFallbackFace();
    void faultsAreToldAndTheWindowGoesOn_data();
    void faultsAreToldAndTheWindowGoesOn();
};

namespace {

// A host font with a glyph for every ASCII character, the one host font this test's Wine
// process is given (LETTRINO_WINE_HOST_FONTS in CMakeLists.txt).
const QString kSampleFamily = QStringLiteral("DejaVu Sans");

FakeWindow windowWith(const QString &family)
{
    FakeWindow window;
    window.items = {{QStringLiteral("Lettrino Missing Face"), false}, {family, true}};
    return window;
}

} // namespace

void TestWindowsPrinting::printsOneSheetOnTheDefaultPrinter()
{
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        LETTRINO_SKIP_WITHOUT_PRINT_SERVER();
    QVERIFY2(QFontDatabase::families().contains(kSampleFamily), qPrintable(kSampleFamily));

    // The printer the program starts with: the system's default, a GDI printer.
    PrintDestination destination;
    QCOMPARE(destination.choice().output, PrinterChoice::Output::Printer);
    QCOMPARE(destination.choice().printerName, QStringLiteral("LettrinoPDF"));
    QVERIFY2(destination.unavailable().isEmpty(), qPrintable(destination.unavailable()));

    QtPrinterDevice device(destination);
    Module1 module(device);
    module.HeaderFontName = QStringLiteral("Arial");
    module.GetPrinterMetrics();
    // The queue's A4 page, as GDI lays it out for the printer.
    QVERIFY(qAbs(module.PaperWidth - 11906) <= 20);
    QVERIFY(qAbs(module.PaperHeight - 16838) <= 20);

    FakeWindow window = windowWith(kSampleFamily);
    FakeMessages messages;
    PrintSampleCommand(module, window, messages);
    QCOMPARE(messages.errors, QStringList());
    QCOMPARE(messages.warnings, QStringList());
    QVERIFY(window.enabled);
    QVERIFY(!device.isDocumentOpen());
}

void TestWindowsPrinting::printsLandscapeLetterOnTheChosenPrinter()
{
    if (!QPrinterInfo::availablePrinterNames().contains(QStringLiteral("LettrinoLetter")))
        LETTRINO_SKIP_WITHOUT_PRINT_SERVER();

    // What the print setup dialog gives back for the Letter queue turned to landscape.
    PrinterChoice choice;
    choice.printerName = QStringLiteral("LettrinoLetter");
    choice.pageSize = QPageSize(QPageSize::Letter);
    choice.orientation = QPageLayout::Landscape;
    PrintDestination destination(choice);
    QVERIFY2(destination.unavailable().isEmpty(), qPrintable(destination.unavailable()));
    QtPrinterDevice device(destination);
    Module1 module(device);
    module.HeaderFontName = QStringLiteral("Arial");
    module.GetPrinterMetrics();
    // 11 x 8.5 inches.
    QVERIFY2(qAbs(module.PaperWidth - 15840) <= 20, qPrintable(QString::number(module.PaperWidth)));
    QVERIFY2(qAbs(module.PaperHeight - 12240) <= 20, qPrintable(QString::number(module.PaperHeight)));

    // The sheet is read back from the queue's file by print_on_windows.sh.
    FakeWindow window = windowWith(kSampleFamily);
    FakeMessages messages;
    PrintSampleCommand(module, window, messages);
    QCOMPARE(messages.errors, QStringList());
    QVERIFY(!device.isDocumentOpen());
}

void TestWindowsPrinting::samplesPrintPlainInTheHeadersFallbackFace()
{
    // The prefix's stand-in for "Arial" has the title's Chinese, which the header face
    // lacks: the title is drawn in it in the header's bold italic, which it has no face
    // for, before its own sample, which must print in the plain face.
    const QString fallback = QStringLiteral("Lettrino Wine Header");
    QVERIFY2(QFontDatabase::families().contains(fallback), qPrintable(fallback));
    const QString file = QDir::temp().filePath(QStringLiteral("lettrino-windows-fallback.pdf"));
    QFile::remove(file);
    PrinterChoice pdf;
    pdf.output = PrinterChoice::Output::PdfFile;
    pdf.pdfFileName = file;
    PrintDestination destination(pdf);
    QtPrinterDevice device(destination);
    Module1 module(device);
    module.HeaderFontName = kSampleFamily;
    module.GetPrinterMetrics();
    FakeWindow window;
    window.items = {{fallback, true}};
    FakeMessages messages;
    PrintSampleCommand(module, window, messages);
    QCOMPARE(messages.errors, QStringList());

    // Qt names each embedded font by its face, style and weight as first drawn (0-400
    // plain, 1-700 bold italic), one font for each face file: the header's real bold
    // italic face, and the fallback face plain, not a bold italic made of it.
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString pdfText = QString::fromLatin1(written.readAll());
    written.close();
    QFile::remove(file);
    QSet<QString> embedded;
    const QRegularExpression baseFont(QStringLiteral("/BaseFont\\s*/([^\\s/<>\\[\\]]+)"));
    for (const QRegularExpressionMatch &match : baseFont.globalMatch(pdfText))
        embedded.insert(match.captured(1));
    const QSet<QString> expected
        = {QStringLiteral("DejaVuSans-1-700"), QStringLiteral("LettrinoWineHeader-0-400")};
    QVERIFY2(embedded == expected, qPrintable(QStringList(embedded.values()).join(u' ')));
}

void TestWindowsPrinting::faultsAreToldAndTheWindowGoesOn_data()
{
    QTest::addColumn<QString>("printerName");
    QTest::addColumn<QString>("message");

    QTest::newRow("no printer") << QString() << QStringLiteral("没有可用的打印机");
    QTest::newRow("printer gone") << QStringLiteral("Lettrino Removed Printer")
                                  << QStringLiteral("打印机“Lettrino Removed Printer”不可用");
}

void TestWindowsPrinting::faultsAreToldAndTheWindowGoesOn()
{
    QFETCH(QString, printerName);
    QFETCH(QString, message);

    PrinterChoice choice;
    choice.printerName = printerName;
    PrintDestination destination(choice);
    QtPrinterDevice device(destination);
    Module1 module(device);
    module.HeaderFontName = QStringLiteral("Arial");
    module.GetPrinterMetrics();

    FakeWindow window = windowWith(QStringLiteral("Arial"));
    FakeMessages messages;
    PrintSampleCommand(module, window, messages);
    QCOMPARE(messages.errors.size(), 1);
    QVERIFY2(messages.errors.first().contains(message), qPrintable(messages.errors.first()));
    QVERIFY(window.enabled);
    QVERIFY(!device.isDocumentOpen());

    // The way out the message names: a PDF file, which still prints.
    if (printerName.isEmpty()) {
        QVERIFY(messages.errors.first().contains(QStringLiteral("PDF")));
        const QString file = QDir::temp().filePath(QStringLiteral("lettrino-windows-样张.pdf"));
        QFile::remove(file);
        PrinterChoice pdf;
        pdf.output = PrinterChoice::Output::PdfFile;
        pdf.pdfFileName = file;
        destination.setChoice(pdf);
        module.GetPrinterMetrics();
        FakeMessages again;
        PrintSampleCommand(module, window, again);
        QCOMPARE(again.errors, QStringList());
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.read(5) == "%PDF-");
        written.close();
        QFile::remove(file);
    }
}

QTEST_MAIN(TestWindowsPrinting)
#include "test_windowsprinting.moc"
