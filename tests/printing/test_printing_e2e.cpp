#include "pdflayout.h"
#include "testsupport.h"

#include "printing/fontcharactermap.h"
#include "printing/fontlistprintingwindow.h"
#include "printing/printdestination.h"
#include "printing/printersetup.h"
#include "printing/printmodule.h"
#include "printing/printprogress.h"
#include "printing/printsamples.h"
#include "printing/qtprinterdevice.h"
#include "printing/qtprintersetupdialog.h"
#include "printing/qtprintmessagedisplay.h"
#include "printing/scriptsample.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

using lettrino::CodePointRange;
using lettrino::Module1;
using lettrino::PrintDestination;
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
    PdfLine nameLine;
    QList<PdfLine> samples;
};

// What the main window holds to print: the destination, the device on it and the module.
struct Printer
{
    explicit Printer(const PrinterChoice &choice) : destination(choice)
    {
        module.HeaderFontName = QStringLiteral("Arial");
    }

    PrintDestination destination;
    lettrino::QtPrinterDevice device {destination};
    Module1 module {device};
};

// The height of one line in the font, in points.
double lineHeight(lettrino::QtPrinterDevice &device)
{
    return device.textHeight(QString()) / 20.0;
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
    void ownGlyphsOnly_data();
    void ownGlyphsOnly();
    void characterMaps_data();
    void characterMaps();
    void ownScripts_data();
    void ownScripts();
    void queuePaper();
    void cancelledRun_data();
    void cancelledRun();

private:
    QString printAlone(const QString &font);
    QString print(Printer &printer, const QStringList &fonts,
                  lettrino::PrintProgress *progress = nullptr);
    QTemporaryDir m_dir;
};

void TestPrintingEndToEnd::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QStringList families = lettrino::test::loadTestFonts();
    QVERIFY(families.contains(kWide));
    QVERIFY(lettrino::test::loadHugeTestFont());
    for (const char *file : {"LettrinoTestKai.ttf", "LettrinoTestColour.ttf", "LettrinoTestBitmap.bdf"})
        QVERIFY2(QFontDatabase::addApplicationFont(QDir(QStringLiteral(LETTRINO_PRINT_FONT_DIR))
                                                       .filePath(QString::fromLatin1(file)))
                     >= 0,
                 file);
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

QString TestPrintingEndToEnd::print(Printer &printer, const QStringList &fonts,
                                    lettrino::PrintProgress *progress)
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
    lettrino::QtPrintMessageDisplay messages(&window);
    return lettrino::test::closingMessageBoxes(
               [&] {
                   lettrino::PrintSampleCommand(printer.module, printingWindow, messages, progress);
               })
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

    Printer printer(choice);
    Module1 &module = printer.module;
    const QStringList fonts = sheetFonts();
    const QString message = print(printer, fonts);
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

    lettrino::QtPrinterDevice &device = printer.device;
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
                blocks.append({line.text, p + 1, line, {}});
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
        } else if (block.font == QStringLiteral("DejaVu Sans")) {
            // Its script line: some block beyond Basic Latin.
            QVERIFY2(sample.startsWith(ascii) && sample.size() > ascii.size(), qPrintable(sample));
        } else {
            // The Han test font has two Han characters, too few for the Chinese sentence.
            const QString script = block.font == QStringLiteral("测试黑体") ? QStringLiteral("测试")
                                                                           : QString();
            QCOMPARE(sample, ascii + script);
        }
    }

    // The page breaks, in page points. A block starts one name-font line above its name
    // line; its samples are what the page-break test counts against the bottom limit.
    const double top = device.pageLayout().paintRect(QPageLayout::Point).top();
    const double bottom = top + (module.PaperHeight - 4.0 * module.TopMargin) / 20.0;
    module.SetNameFont();
    const double nameLine = lineHeight(device);
    // Where pdftotext puts a line's top and where the layout does differ by the font's
    // ascent as each reads it; a fault moves a block by at least a line.
    const double fuzz = 4.0;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const Block &block = blocks.at(i);
        module.SetSampleFont(block.font, 16);
        const double samples = block.samples.size() * lineHeight(device);
        const bool firstOnPage = i == 0 || blocks.at(i - 1).page != block.page;
        if (!firstOnPage) {
            const double start = block.nameLine.yMin - nameLine;
            QVERIFY2(start + samples <= bottom + fuzz,
                     qPrintable(QStringLiteral("%1 on page %2: samples end at %3, bottom %4")
                                    .arg(block.font)
                                    .arg(block.page)
                                    .arg(start + samples)
                                    .arg(bottom)));
        } else if (i > 0) {
            // A break is taken only when the block would pass the bottom of the page before.
            const Block &before = blocks.at(i - 1);
            module.SetSampleFont(before.font, 16);
            const double end = before.samples.last().yMin + lineHeight(device);
            QVERIFY2(end + samples > bottom - fuzz,
                     qPrintable(QStringLiteral("%1 broke early to page %2: %3 of %4 used")
                                    .arg(block.font)
                                    .arg(block.page)
                                    .arg(end + samples)
                                    .arg(bottom)));
        }
    }
    QVERIFY2(pages.size() >= 2, "the sheet spans more than one page");
    QCOMPARE(pages.size(), blocks.last().page);
}

void TestPrintingEndToEnd::setupChoosesPrinter()
{
    if (!cupsAvailable())
        LETTRINO_SKIP_WITHOUT_PRINT_SERVER();

    Printer printer(PrintDestination::systemDefault()); // the server's default: LettrinoPDF, A4
    Module1 &module = printer.module;
    module.GetPrinterMetrics();
    QCOMPARE(printer.destination.choice().printerName, QStringLiteral("LettrinoPDF"));
    const int a4Width = module.PaperWidth;
    const QString otherQueue = ownQueue();

    const auto choose = [](const QString &queue, const QString &paper) {
        return [queue, paper](QWidget *modal) {
            // The printers come when the print server has answered.
            QTRY_VERIFY(
                modal->findChild<QLabel *>(QStringLiteral("printServerStatus"))->isHidden());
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
        lettrino::QtPrinterSetupDialog cdl1;
        lettrino::PrinterSetup(module, printer.destination, cdl1);
        QCOMPARE(answerer.answered(), 1);
        QCOMPARE(module.PaperWidth, a4Width);
    }
    {
        lettrino::test::ModalAnswerer answerer(choose(otherQueue, QStringLiteral("Letter")));
        lettrino::QtPrinterSetupDialog cdl1;
        lettrino::PrinterSetup(module, printer.destination, cdl1);
        QCOMPARE(answerer.answered(), 1);
    }
    QCOMPARE(printer.destination.choice().printerName, otherQueue);
    QCOMPARE(module.PaperWidth, 12240);
    QCOMPARE(module.PaperHeight, 15840);

    // The next run prints there, on its paper.
    const QString output = cupsOutput(otherQueue);
    QFile::remove(output);
    QVERIFY(print(printer, {QStringLiteral("Lettrino Test Sans")}).isEmpty());
    QVERIFY(waitForQueue(otherQueue, output));
    const QList<PdfPage> pages = lettrino::test::readPdfLayout(output);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first().size, QSizeF(612, 792));
    QCOMPARE(pages.first().lines.at(1).text, QStringLiteral("Lettrino Test Sans"));
}

void TestPrintingEndToEnd::ownGlyphsOnly_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("postScriptName");
    QTest::addColumn<QString>("sample"); // as it reads back from the page

    // Its missing-glyph form is a solid box, which reads back as no text; its script line
    // is its Miscellaneous Symbols.
    QTest::newRow("font without ASCII glyphs")
        << QStringLiteral("Lettrino Test Symbol") << QStringLiteral("LettrinoTestSymbol-Regular")
        << QStringLiteral("☀☁☂");
    // Every glyph 2,048 em square: the whole sample is one line, drawn without running out
    // of memory, and all but its first character lie beyond the page's edge.
    QTest::newRow("glyphs enormous for their em")
        << QStringLiteral("Lettrino Test Huge") << QStringLiteral("LettrinoTestHuge-Regular")
        << QStringLiteral("!");
}

void TestPrintingEndToEnd::ownGlyphsOnly()
{
    QFETCH(QString, font);
    QFETCH(QString, postScriptName);
    QFETCH(QString, sample);

    const auto printAlone = [this](const QString &name) {
        PrinterChoice choice;
        choice.output = PrinterChoice::Output::PdfFile;
        choice.pdfFileName = m_dir.filePath(QString(name).remove(u' ') + ".pdf");
        Printer printer(choice);
        const QString message = print(printer, {name});
        return message.isEmpty() ? choice.pdfFileName : message;
    };
    // A font with every ASCII glyph shows which fonts the header and the name line take.
    const QString reference = printAlone(QStringLiteral("Lettrino Test Sans"));
    QStringList expected = lettrino::test::readPdfFonts(reference);
    QVERIFY2(expected.removeAll(QStringLiteral("LettrinoTestSans-Regular")) == 1,
             qPrintable(expected.join(u' ')));
    expected.append(postScriptName);

    const QString file = printAlone(font);
    QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
    lettrino::test::renderPdfPages(
        file,
        QDir::current().filePath(QStringLiteral("printed-pages/") + QString(font).remove(u' ')));
    QStringList fonts = lettrino::test::readPdfFonts(file);
    fonts.sort();
    expected.sort();
    QCOMPARE(fonts, expected);

    // For the whole run so far, all sheets and both fonts.
    struct rusage usage = {};
    QCOMPARE(getrusage(RUSAGE_SELF, &usage), 0);
    const long peakKib = usage.ru_maxrss;
    QVERIFY2(peakKib < 1024 * 1024, qPrintable(QStringLiteral("%1 KiB").arg(peakKib)));

    const QList<PdfPage> pages = lettrino::test::readPdfLayout(file);
    QCOMPARE(pages.size(), 1);
    QStringList texts;
    for (const PdfLine &line : pages.first().lines)
        texts.append(line.text);
    QVERIFY(texts.size() >= 2);
    QCOMPARE(texts.mid(0, 2), QStringList({Module1::pageTitle(), font}));
    QCOMPARE(texts.mid(2).join(QString()), sample);
}

// Prints the font alone to a PDF file; returns the file, or the message shown instead.
QString TestPrintingEndToEnd::printAlone(const QString &font)
{
    PrinterChoice choice;
    choice.output = PrinterChoice::Output::PdfFile;
    choice.pdfFileName = m_dir.filePath(QString(font).remove(u' ') + ".pdf");
    Printer printer(choice);
    const QString message = print(printer, {font});
    return message.isEmpty() ? choice.pdfFileName : message;
}

void TestPrintingEndToEnd::characterMaps_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("covered"); // "first-last" ranges in hex

    const QString shared = lettrino::test::testFontDir();
    const QString own = QStringLiteral(LETTRINO_PRINT_FONT_DIR);
    QTest::newRow("BMP table") << QDir(shared).filePath("LettrinoTestHan.ttf")
                               << QStringLiteral("20-7e 6d4b-6d4b 8bd5-8bd5");
    QTest::newRow("table beyond the BMP") << QDir(shared).filePath("LettrinoTestSymbol.ttf")
                                          << QStringLiteral("2600-2602 1f600-1f600");
    // Asked of Qt, whose FreeType engine draws a tab and a no-break space with the space.
    QTest::newRow("BDF face, without tables") << QDir(own).filePath("LettrinoTestBitmap.bdf")
                                              << QStringLiteral("9-9 20-7e a0-a0 410-42f");
}

void TestPrintingEndToEnd::characterMaps()
{
    QFETCH(QString, file);
    QFETCH(QString, covered);

    const QRawFont raw(file, 16);
    QVERIFY(raw.isValid());
    QStringList ranges;
    for (const CodePointRange &range : lettrino::fontCharacterMap(raw))
        ranges << QStringLiteral("%1-%2").arg(uint(range.first), 0, 16).arg(uint(range.last), 0, 16);
    QCOMPARE(ranges.join(u' '), covered);
}

void TestPrintingEndToEnd::ownScripts_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("postScriptName"); // empty: no font of its own in the PDF
    QTest::addColumn<QString>("script"); // the script line as it reads back; empty: drawn

    QTest::newRow("Chinese font") << QStringLiteral("Lettrino Test Kai")
                                  << QStringLiteral("LettrinoTestKai-Regular")
                                  << lettrino::chineseSample();
    // Glyphs with no outlines print as pictures.
    QTest::newRow("colour bitmap font") << QStringLiteral("Lettrino Test Colour") << QString()
                                        << QString();
    QTest::newRow("BDF bitmap font") << QStringLiteral("Lettrino Test Bitmap") << QString()
                                     << QString();
}

void TestPrintingEndToEnd::ownScripts()
{
    QFETCH(QString, font);
    QFETCH(QString, postScriptName);
    QFETCH(QString, script);

    QStringList expected = lettrino::test::readPdfFonts(printAlone(QStringLiteral("Lettrino Test Sans")));
    QVERIFY2(expected.removeAll(QStringLiteral("LettrinoTestSans-Regular")) == 1,
             qPrintable(expected.join(u' ')));
    if (!postScriptName.isEmpty())
        expected.append(postScriptName);

    const QString file = printAlone(font);
    QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
    const QString pictures = QDir::current().filePath(QStringLiteral("printed-pages/") + QString(font).remove(u' '));
    QVERIFY(lettrino::test::renderPdfPages(file, pictures, 72));

    QStringList fonts = lettrino::test::readPdfFonts(file);
    fonts.sort();
    expected.sort();
    QCOMPARE(fonts, expected);

    const QList<PdfPage> pages = lettrino::test::readPdfLayout(file);
    QCOMPARE(pages.size(), 1);
    const QList<PdfLine> &lines = pages.first().lines;
    QVERIFY(lines.size() >= 2);
    QCOMPARE(lines.at(1).text, font);
    if (!script.isEmpty()) {
        QStringList texts;
        for (qsizetype i = 2; i < lines.size(); ++i)
            texts << lines.at(i).text;
        QCOMPARE(texts.join(QString()), Module1::PrintableAscii() + script);
    }

    // The sample area, below the name line, holds ink: at 72 dpi a pixel is a point.
    QImage page(pictures + QStringLiteral("-1.png"));
    QVERIFY(!page.isNull());
    const int top = int(lines.at(1).yMax) + 2;
    const int ink = lettrino::test::inkIn(page, QRect(0, top, page.width(), page.height() - top));
    QVERIFY2(ink > 500, qPrintable(QString::number(ink)));
}

void TestPrintingEndToEnd::queuePaper()
{
    if (!cupsAvailable())
        LETTRINO_SKIP_WITHOUT_PRINT_SERVER();

    // A queue set up for Letter, chosen in the dialog with nothing else changed.
    const QString queue = ownQueue() + QStringLiteral("Letter");
    QVERIFY(lpadmin({"-p", queue, "-E", "-v", "file://" + cupsOutput(queue), "-P",
                     qEnvironmentVariable("LETTRINO_CUPS_PPD"), "-o", "PageSize=Letter"}));
    Printer printer(PrintDestination::systemDefault()); // LettrinoPDF, A4
    Module1 &module = printer.module;
    module.GetPrinterMetrics();
    QCOMPARE(module.PaperWidth, 11900);
    {
        lettrino::test::ModalAnswerer answerer([&](QWidget *modal) {
            // The printers come when the print server has answered.
            QTRY_VERIFY(
                modal->findChild<QLabel *>(QStringLiteral("printServerStatus"))->isHidden());
            auto *printers = modal->findChild<QComboBox *>(QStringLiteral("printerBox"));
            printers->setCurrentIndex(printers->findText(queue, Qt::MatchContains));
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("okButton")),
                              Qt::LeftButton);
        });
        lettrino::QtPrinterSetupDialog cdl1;
        lettrino::PrinterSetup(module, printer.destination, cdl1);
        QCOMPARE(answerer.answered(), 1);
    }
    QCOMPARE(printer.destination.choice().printerName, queue);
    QCOMPARE(module.PaperWidth, 12240);
    QCOMPARE(module.PaperHeight, 15840);

    const QString output = cupsOutput(queue);
    QFile::remove(output);
    QVERIFY(print(printer, {QStringLiteral("Lettrino Test Sans")}).isEmpty());
    QVERIFY(waitForQueue(queue, output));
    const QList<PdfPage> pages = lettrino::test::readPdfLayout(output);
    lpadmin({QStringLiteral("-x"), queue});
    QFile::remove(output);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first().size, QSizeF(612, 792));
}

namespace {

// Cancels the run when it reaches a given font, as a click on the cancel button would.
class CancellingProgress : public lettrino::PrintProgress
{
public:
    explicit CancellingProgress(int atFont) : m_atFont(atFont) { }

    void started(int) override { }
    void progressed(int font, int pages) override
    {
        m_cancel = m_cancel || font == m_atFont;
        reachedPages = pages;
    }
    bool cancelRequested() const override { return m_cancel; }
    void finished() noexcept override { }

    int reachedPages = 0;

private:
    int m_atFont;
    bool m_cancel = false;
};

} // namespace

void TestPrintingEndToEnd::cancelledRun_data()
{
    QTest::addColumn<bool>("server");
    QTest::addColumn<bool>("existing"); // a PDF file there before the run

    QTest::newRow("print queue") << true << false;
    QTest::newRow("new pdf file") << false << false;
    QTest::newRow("pdf file written before") << false << true;
}

void TestPrintingEndToEnd::cancelledRun()
{
    QFETCH(bool, server);
    QFETCH(bool, existing);
    if (server && !cupsAvailable())
        LETTRINO_SKIP_WITHOUT_PRINT_SERVER();

    PrinterChoice choice;
    QString output;
    const QDir folder(m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).remove(u' ')));
    QVERIFY(QDir().mkpath(folder.path()));
    const QByteArray before("an earlier sheet");
    if (server) {
        choice.printerName = ownQueue();
        output = cupsOutput(choice.printerName);
        QFile::remove(output);
    } else {
        choice.output = PrinterChoice::Output::PdfFile;
        output = folder.filePath(QStringLiteral("sheet.pdf"));
        choice.pdfFileName = output;
        if (existing) {
            QFile file(output);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
        }
    }

    // Far into the run: the fourth round of fonts, on a later page.
    Printer printer(choice);
    const QStringList fonts = sheetFonts();
    CancellingProgress progress(17);
    QCOMPARE(print(printer, fonts, &progress), QString());
    QVERIFY(progress.reachedPages > 1);
    QVERIFY(!printer.device.isDocumentOpen());

    if (server) {
        // Give a job that should not be there the time to come out.
        QTest::qWait(2000);
        QProcess lpstat;
        lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), choice.printerName});
        QVERIFY(lpstat.waitForFinished(10000));
        QCOMPARE(lpstat.readAllStandardOutput().trimmed(), QByteArray());
        QVERIFY(!QFileInfo::exists(output));
    } else if (existing) {
        QCOMPARE(lettrino::test::fileContents(output), before);
    } else {
        QVERIFY(!QFileInfo::exists(output));
    }
    // No spool file left beside it either.
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden).size(), existing ? 1 : 0);

    // The next run prints the whole sheet.
    if (!server) {
        QCOMPARE(print(printer, {QStringLiteral("Lettrino Test Sans")}), QString());
        QCOMPARE(lettrino::test::readPdfLayout(output).size(), 1);
    }
}

QTEST_MAIN(TestPrintingEndToEnd)
#include "test_printing_e2e.moc"
