#include "pdflayout.h"
#include "testsupport.h"

#include "common/checked.h"
#include "printing/fontlistprintingwindow.h"
#include "printing/printing.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using lettrino::Module1;
using lettrino::PrinterChoice;
using lettrino::test::PdfLine;
using lettrino::test::PdfPage;

namespace {

const QString kWide = QStringLiteral("Lettrino Test Wide");

// The fonts printed, in list order: the test fonts with known widths, a wide one whose
// sample needs more than five lines, and a font of the system. Five rounds of them fill
// several pages.
QStringList sheetFonts()
{
    const QStringList one {QStringLiteral("Lettrino Test Sans"), kWide,
                           QStringLiteral("lettrino test lower"), QStringLiteral("测试黑体"),
                           QStringLiteral("DejaVu Sans")};
    QStringList fonts;
    for (int round = 0; round < 5; ++round)
        fonts += one;
    return fonts;
}

bool cupsAvailable()
{
    return !qEnvironmentVariableIsEmpty("CUPS_SERVER")
        && !qEnvironmentVariableIsEmpty("LETTRINO_CUPS_OUTPUT")
        && !qEnvironmentVariableIsEmpty("LETTRINO_CUPS_PPD");
}

// A queue of this test's own on the server, so that no other test's job (any test may
// print on the default queue) overwrites what this one reads back.
QString ownQueue()
{
    return QStringLiteral("LettrinoTest%1").arg(QCoreApplication::applicationPid());
}

bool lpadmin(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("lpadmin"), arguments);
    return process.waitForFinished(30000) && process.exitCode() == 0;
}

QString cupsOutput(const QString &queue)
{
    return QDir(qEnvironmentVariable("LETTRINO_CUPS_OUTPUT")).filePath(queue + ".pdf");
}

// Waits until the queue has no job left and its output file is there.
bool waitForQueue(const QString &queue, const QString &output)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000) {
        QProcess lpstat;
        lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue});
        lpstat.waitForFinished(10000);
        if (lpstat.readAllStandardOutput().trimmed().isEmpty() && QFileInfo(output).size() > 0)
            return true;
        QTest::qWait(200);
    }
    return false;
}

// One block of the printed sheet: a font's name line and the sample lines under it.
struct Block
{
    QString font;
    int page = 0;
    QList<PdfLine> samples;
};

// Where the layout puts each block, worked out from the metrics and the device's line
// heights alone: a block goes to a new page when its sample lines would pass the bottom
// limit on a page that already holds a block.
QList<int> predictedPages(lettrino::QtPrinterDevice &device, Module1 &module,
                          const QList<Block> &blocks)
{
    module.SetHeaderFont();
    const double header16 = device.textHeight(QString());
    device.setFontSize(7.0f);
    const double header7 = device.textHeight(QString());
    device.setFontSize(2.0f);
    const double header2 = device.textHeight(QString());
    module.SetNameFont();
    const double name = device.textHeight(QString());

    const double top = module.TopMargin + header16 + header7 + 2 * header2;
    const double bottom = module.PaperHeight - 4.0 * module.TopMargin;
    QList<int> pages;
    int page = 1;
    double y = top;
    bool pageHasBlock = false;
    for (const Block &block : blocks) {
        module.SetSampleFont(block.font, 16);
        const double sample = device.textHeight(QString());
        double total = 0;
        for (qsizetype i = 0; i < block.samples.size(); ++i)
            total = lettrino::checked::roundHalfEven(total + sample);
        if (pageHasBlock && y + total > bottom) {
            ++page;
            y = top;
        }
        pages.append(page);
        y += 2 * name + block.samples.size() * sample;
        pageHasBlock = true;
    }
    return pages;
}

} // namespace

// Sample sheets printed through the system's print server (a private one, see
// scripts/test.d/cups.sh) and to PDF files, read back from the PDF that comes out.
class TestPrintingEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sheets_data();
    void sheets();
    void setupChoosesPrinter();

private:
    QString print(lettrino::Printing &printing, const QStringList &fonts);
    QTemporaryDir m_dir;
};

void TestPrintingEndToEnd::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QStringList families = lettrino::test::loadTestFonts();
    QVERIFY(families.contains(kWide));
    if (!cupsAvailable())
        return;
    QVERIFY2(lpadmin({"-p", ownQueue(), "-E", "-v", "file://" + cupsOutput(ownQueue()), "-P",
                      qEnvironmentVariable("LETTRINO_CUPS_PPD")}),
             qPrintable(ownQueue()));
}

void TestPrintingEndToEnd::cleanupTestCase()
{
    if (!cupsAvailable())
        return;
    lpadmin({QStringLiteral("-x"), ownQueue()});
    QFile::remove(cupsOutput(ownQueue()));
}

void TestPrintingEndToEnd::sheets_data()
{
    QTest::addColumn<bool>("server"); // through the print server, else to a PDF file
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("orientation");

    QTest::newRow("print server, A4") << true << int(QPageSize::A4) << int(QPageLayout::Portrait);
    QTest::newRow("print server, letter")
        << true << int(QPageSize::Letter) << int(QPageLayout::Portrait);
    QTest::newRow("pdf file, A4") << false << int(QPageSize::A4) << int(QPageLayout::Portrait);
    QTest::newRow("pdf file, A5 landscape")
        << false << int(QPageSize::A5) << int(QPageLayout::Landscape);
}

QString TestPrintingEndToEnd::print(lettrino::Printing &printing, const QStringList &fonts)
{
    // The list holds one more entry, not selected, that must not be printed.
    QListWidget list;
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.addItem(QStringLiteral("Lettrino Test Symbol"));
    for (const QString &font : fonts) {
        list.addItem(font);
        list.item(list.count() - 1)->setSelected(true);
    }
    QWidget window;
    lettrino::FontListPrintingWindow printingWindow(&list, &window, [] {});
    return lettrino::test::closingMessageBoxes(
               [&] { printing.printSampleSheets(printingWindow, &window); })
        .join(u'\n');
}

void TestPrintingEndToEnd::sheets()
{
    QFETCH(bool, server);
    QFETCH(int, size);
    QFETCH(int, orientation);
    if (server && !cupsAvailable())
        LETTRINO_SKIP_WITHOUT_PRINT_SERVER();

    PrinterChoice choice;
    choice.pageSize = QPageSize(QPageSize::PageSizeId(size));
    choice.orientation = QPageLayout::Orientation(orientation);
    QString output;
    if (!server) {
        choice.output = PrinterChoice::Output::PdfFile;
        output = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".pdf");
        choice.pdfFileName = output;
    } else {
        choice.printerName = ownQueue();
        output = cupsOutput(choice.printerName);
        QFile::remove(output);
    }

    lettrino::Printing printing(choice);
    Module1 &module = printing.module1();
    module.HeaderFontName = QStringLiteral("Arial");
    const QStringList fonts = sheetFonts();
    const QString message = print(printing, fonts);
    QVERIFY2(message.isEmpty(), qPrintable(message));
    if (server)
        QVERIFY2(waitForQueue(choice.printerName, output), "the print server wrote no output");

    // For looking at: the pages as pictures beside the test.
    const QString pictures = QDir::current().filePath(QStringLiteral("printed-pages"));
    QDir().mkpath(pictures);
    lettrino::test::renderPdfPages(
        output,
        QDir(pictures).filePath(
            QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("\\W+"), "-")));

    QString error;
    const QList<PdfPage> pages = lettrino::test::readPdfLayout(output, &error);
    QVERIFY2(!pages.isEmpty(), qPrintable(error));

    lettrino::QtPrinterDevice &device = printing.printer();
    const QRectF paper = device.pageLayout().fullRect(QPageLayout::Point);
    const double left = device.pageLayout().paintRect(QPageLayout::Point).left();
    // In page points: the title's and the sample lines' right limit, and a space of the
    // title's font.
    const double limit = left + (module.PaperWidth - 4.0 * module.LeftMargin) / 20.0;
    module.SetHeaderFont();
    device.setFontSize(7.0f);
    const double space = device.textWidth(QStringLiteral(" ")) / 20.0;
    const double slack = 0.5;

    QList<Block> blocks;
    for (int p = 0; p < pages.size(); ++p) {
        const PdfPage &page = pages.at(p);
        QVERIFY(qAbs(page.size.width() - paper.width()) < 1.0);
        QVERIFY(qAbs(page.size.height() - paper.height()) < 1.0);
        QVERIFY2(page.lines.size() > 2, "a page holds a header and at least one block");
        const PdfLine &title = page.lines.first();
        QCOMPARE(title.text, QStringLiteral("字体样张"));
        QVERIFY2(
            title.xMax >= limit - slack && title.xMax <= limit + space + slack,
            qPrintable(QStringLiteral("title ends at %1, limit %2").arg(title.xMax).arg(limit)));

        for (qsizetype i = 1; i < page.lines.size(); ++i) {
            const PdfLine &line = page.lines.at(i);
            const qsizetype next = blocks.size();
            // pdftotext may read a CJK glyph back as its compatibility radical (黑 as ⿊).
            const QString text = line.text.normalized(QString::NormalizationForm_KC);
            if (next < fonts.size() && text == fonts.at(next)) {
                blocks.append({line.text, p + 1, {}});
            } else {
                QVERIFY2(!blocks.isEmpty() && blocks.last().page == p + 1,
                         qPrintable("page " + QString::number(p + 1)
                                    + " starts inside a block: " + line.text));
                blocks.last().samples.append(line);
            }
        }
    }

    QCOMPARE(blocks.size(), fonts.size());
    const QString ascii = Module1::PrintableAscii();
    for (const Block &block : blocks) {
        QString sample;
        for (const PdfLine &line : block.samples) {
            sample += line.text;
            QVERIFY2(line.xMax <= limit + slack, qPrintable(block.font + ": " + line.text));
        }
        if (block.font == kWide) {
            QCOMPARE(block.samples.size(), 5);
            QVERIFY(sample.size() < ascii.size() && ascii.startsWith(sample));
        } else {
            QCOMPARE(sample, ascii);
        }
    }

    QList<int> printedPages;
    for (const Block &block : blocks)
        printedPages.append(block.page);
    QCOMPARE(printedPages, predictedPages(device, module, blocks));
    QVERIFY2(pages.size() >= 2, "the sheet spans more than one page");
    QCOMPARE(pages.size(), printedPages.last());
}

void TestPrintingEndToEnd::setupChoosesPrinter()
{
    if (!cupsAvailable())
        LETTRINO_SKIP_WITHOUT_PRINT_SERVER();

    lettrino::Printing printing; // the server's default: LettrinoPDF, A4
    Module1 &module = printing.module1();
    module.HeaderFontName = QStringLiteral("Arial");
    module.GetPrinterMetrics();
    QCOMPARE(printing.printer().choice().printerName, QStringLiteral("LettrinoPDF"));
    const int a4Width = module.PaperWidth;
    const QString otherQueue = ownQueue();

    const auto choose = [](const QString &queue, const QString &paper) {
        return [queue, paper](QWidget *modal) {
            auto *printers = modal->findChild<QComboBox *>(QStringLiteral("printerBox"));
            printers->setCurrentIndex(printers->findText(queue, Qt::MatchContains));
            auto *papers = modal->findChild<QComboBox *>(QStringLiteral("paperSizeBox"));
            papers->setCurrentIndex(papers->findText(paper, Qt::MatchStartsWith));
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("okButton")),
                              Qt::LeftButton);
        };
    };
    {
        // Confirmed without a change: the same metrics again.
        lettrino::test::ModalAnswerer answerer(
            choose(QStringLiteral("LettrinoPDF"), QStringLiteral("A4")));
        printing.PrinterSetup(nullptr);
        QCOMPARE(answerer.answered(), 1);
        QCOMPARE(module.PaperWidth, a4Width);
    }
    {
        lettrino::test::ModalAnswerer answerer(choose(otherQueue, QStringLiteral("Letter")));
        printing.PrinterSetup(nullptr);
        QCOMPARE(answerer.answered(), 1);
    }
    QCOMPARE(printing.printer().choice().printerName, otherQueue);
    QCOMPARE(module.PaperWidth, 12240);
    QCOMPARE(module.PaperHeight, 15840);

    // The next run prints there, on its paper.
    const QString output = cupsOutput(otherQueue);
    QFile::remove(output);
    QVERIFY(print(printing, {QStringLiteral("Lettrino Test Sans")}).isEmpty());
    QVERIFY(waitForQueue(otherQueue, output));
    const QList<PdfPage> pages = lettrino::test::readPdfLayout(output);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first().size, QSizeF(612, 792));
    QCOMPARE(pages.first().lines.at(1).text, QStringLiteral("Lettrino Test Sans"));
}

QTEST_MAIN(TestPrintingEndToEnd)
#include "test_printing_e2e.moc"
