/*
 * Runs the real printer device against PDF files in a temporary folder and reads the files back to
 * check what was drawn. A test describes its output as a PrinterChoice, builds a PrintDestination
 * from it and a device on top, and prints either directly or through the module. The first printed
 * line opens a document, and ending or abandoning it decides whether the target file is replaced.
 * Other tests cover a missing printer, an unwritable path, font measuring, the choice of drawing
 * face and the check that a PDF is complete.
 */
#include "pdflayout.h"
#include "testsupport.h"

#include "common/failure.h"
#include "printing/fontlistprintingwindow.h"
#include "printing/pdfspool.h"
#include "printing/printdestination.h"
#include "printing/printmodule.h"
#include "printing/printsamples.h"
#include "printing/qtprinterdevice.h"
#include "printing/qtprintmessagedisplay.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

using lettrino::Failure;
using lettrino::Module1;
using lettrino::PrintDestination;
using lettrino::PrinterChoice;
using lettrino::QtPrinterDevice;
using lettrino::test::readPdfLayout;

namespace {

PrinterChoice pdfChoice(const QString &file, QPageSize::PageSizeId size = QPageSize::A4,
                        QPageLayout::Orientation orientation = QPageLayout::Portrait)
{
    PrinterChoice choice;
    choice.output = PrinterChoice::Output::PdfFile;
    choice.pdfFileName = file;
    choice.pageSize = QPageSize(size);
    choice.orientation = orientation;
    return choice;
}

// Opens a document with one line in the test font.
void printFirstLine(QtPrinterDevice &device, const QString &text)
{
    device.setFontName(QStringLiteral("Lettrino Test Sans"));
    device.setFontSize(16.0f);
    device.printLine(text);
}

// A file that can't be opened reads as empty, so a missing file and an empty one look alike. The
// callers compare with text that isn't empty, so both fail there.
QByteArray contents(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The device on this machine, writing PDF files; the print system is kept out of reach
// (CUPS_SERVER names no server), so the system has no printer.
class TestQtPrinterDevice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void metrics_data();
    void metrics();
    void drawsInTwipsFromPrintableArea();
    void abandonKeepsExistingFile();
    void unwritableFile();
    void noPrinter();
    void metricsSurviveManyFonts();
    void wholePdf_data();
    void wholePdf();
    void drawingFace_data();
    void drawingFace();

private:
    // Shared by all tests and removed with the object. Each test uses file names of its own, so
    // the order of the tests doesn't matter.
    QTemporaryDir m_dir;
};

// Runs before the other slots, and QTest skips them if it fails: without the test fonts the widths
// they expect would come from some substitute font.
void TestQtPrinterDevice::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(lettrino::test::loadTestFonts().contains(QStringLiteral("Lettrino Test Sans")));
}

void TestQtPrinterDevice::metrics_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("paperWidth");
    QTest::addColumn<int>("paperHeight");

    // Qt gives a PDF page 10-point (200-twip) margins all round.
    QTest::newRow("A4 portrait") << int(QPageSize::A4) << int(QPageLayout::Portrait) << 11900
                                 << 16840;
    // Letter is 612 x 792 points; turned to landscape the width is 792 x 20 = 15840 twips and the
    // height 612 x 20 = 12240.
    QTest::newRow("Letter landscape")
        << int(QPageSize::Letter) << int(QPageLayout::Landscape) << 15840 << 12240;
}

// Paper sizes are those of the whole sheet, margins included, and follow the orientation; the
// margins are the same in both rows.
void TestQtPrinterDevice::metrics()
{
    QFETCH(int, size);
    QFETCH(int, orientation);
    QFETCH(int, paperWidth);
    QFETCH(int, paperHeight);

    PrintDestination destination(pdfChoice(m_dir.filePath(QStringLiteral("m.pdf")),
                                           QPageSize::PageSizeId(size),
                                           QPageLayout::Orientation(orientation)));
    QtPrinterDevice device(destination);
    Module1 module(device);
    module.GetPrinterMetrics();
    QCOMPARE(module.PaperWidth, paperWidth);
    QCOMPARE(module.PaperHeight, paperHeight);
    QCOMPARE(module.LeftMargin, 200);
    QCOMPARE(module.TopMargin, 200);
}

void TestQtPrinterDevice::drawsInTwipsFromPrintableArea()
{
    const QString file = m_dir.filePath(QStringLiteral("positions.pdf"));
    PrintDestination destination(pdfChoice(file));
    QtPrinterDevice device(destination);
    Module1 module(device);
    module.GetPrinterMetrics();
    // Every character of the test font is 500 units wide: 8 points at 16 points (the
    // font's pixel size is rounded at the printer's resolution).
    module.SetSampleFont(QStringLiteral("Lettrino Test Sans"), 16);
    const float width = device.textWidth(QStringLiteral("Hello"));
    // Five characters of 8 points are 40 points, or 800 twips. The tolerance takes up the rounding
    // of the font's pixel size.
    QVERIFY2(qAbs(width - 800.0f) < 2.0f, qPrintable(QString::number(width)));
    // Empty text still has the height of a line, at least the 16 points (320 twips) of the font;
    // empty lines rely on this to move down the page.
    const float lineHeight = device.textHeight(QString());
    QVERIFY(lineHeight >= 320.0f);

    // Set after GetPrinterMetrics(), which fills in the margin itself (200 for this page) and
    // would overwrite it.
    module.LeftMargin = 1440;
    device.setCurrentY(2880.0f);
    module.PrintLine(QStringLiteral("Hello"));
    // Printing a line returns to x 0, not to the margin, and moves down by one line height; the
    // margin is applied anew by the module for each line.
    QCOMPARE(device.currentX(), 0.0f);
    QCOMPARE(device.currentY(), 2880.0f + lineHeight);
    module.PrintLine(QStringLiteral("World"));
    // The document has to be ended before the file is read back.
    device.endDocument();
    QVERIFY(!device.isDocumentOpen());

    QString error;
    const QList<lettrino::test::PdfPage> pages = readPdfLayout(file, &error);
    QVERIFY2(pages.size() == 1, qPrintable(error));
    const QList<lettrino::test::PdfLine> &lines = pages.first().lines;
    QCOMPARE(lines.size(), 2);
    // The printable area starts 10 points in; 1440 twips are 72 points.
    QCOMPARE(lines.at(0).text, QStringLiteral("Hello"));
    QVERIFY(qAbs(lines.at(0).xMin - 82.0) < 1.0);
    QVERIFY(qAbs(lines.at(0).xMax - lines.at(0).xMin - 40.0) < 1.0);
    // The 2880 twips set as the current y are 144 points, counted from the printable area, which
    // starts 10 points down the page.
    QVERIFY(qAbs(lines.at(0).yMin - (10.0 + 144.0)) < 1.0);
    // The PDF is measured in points and the device in twips, hence the division by 20.
    QVERIFY(qAbs(lines.at(1).yMin - lines.at(0).yMin - lineHeight / 20.0) < 0.5);
}

void TestQtPrinterDevice::abandonKeepsExistingFile()
{
    const QString file = m_dir.filePath(QStringLiteral("kept.pdf"));
    {
        // The inner block closes the file, so the text is on disk before the device gets to work.
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier document");
    }
    PrintDestination destination(pdfChoice(file));
    QtPrinterDevice device(destination);
    printFirstLine(device, QStringLiteral("half a run"));
    // A second page shows that abandoning drops the whole document, not just the current page.
    device.newPage();
    device.abandonDocument();

    QCOMPARE(contents(file), QByteArray("earlier document"));
    // The pattern also matches names that begin with the target's, so a partly written file left
    // beside it would be noticed.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("kept.pdf*")}, QDir::Files),
             QStringList {QStringLiteral("kept.pdf")});

    // The device goes on: the next document replaces the file.
    device.printLine(QStringLiteral("a whole run"));
    device.endDocument();
    QVERIFY(contents(file).startsWith("%PDF"));
    // One page only: neither of the abandoned document's two pages has found its way into the new
    // one.
    QCOMPARE(readPdfLayout(file).size(), 1);
}

void TestQtPrinterDevice::unwritableFile()
{
    // The folder doesn't exist, so the failure must come with the first line and not after a whole
    // run has been drawn.
    PrintDestination destination(pdfChoice(m_dir.filePath(QStringLiteral("missing/dir/x.pdf"))));
    QtPrinterDevice device(destination);
    try {
        device.printLine(QStringLiteral("x"));
        QFAIL("printing into a missing folder succeeded");
    } catch (const Failure &failure) {
        // Only the beginning of the message is compared.
        QVERIFY(QString::fromUtf8(failure.what()).startsWith(QStringLiteral("无法写入 PDF 文件")));
    }
    // A failed start must not count as an open document, or the caller would go on to end or
    // abandon one that never began.
    QVERIFY(!device.isDocumentOpen());
}

void TestQtPrinterDevice::noPrinter()
{
    PrintDestination destination; // the system's default printer: there is none
    QVERIFY(destination.choice().printerName.isEmpty());
    QtPrinterDevice device(destination);
    Module1 module(device);
    module.HeaderFontName = QStringLiteral("Arial");
    // Asking for metrics without a printer doesn't fail but gives zeros; the error is raised only
    // when something is to be printed.
    module.GetPrinterMetrics();
    QCOMPARE(module.LeftMargin, 0);
    QCOMPARE(module.TopMargin, 0);
    QCOMPARE(module.PaperWidth, 0);
    QCOMPARE(module.PaperHeight, 0);

    // The print command says so and the window is usable again.
    QListWidget list;
    list.addItem(QStringLiteral("Lettrino Test Sans"));
    list.item(0)->setSelected(true);
    QWidget window;
    int refreshes = 0;
    lettrino::FontListPrintingWindow printingWindow(&list, &window, [&] { ++refreshes; });
    lettrino::QtPrintMessageDisplay messages(&window);
    // The error box blocks the command until it is closed, so the command runs inside a helper
    // that closes boxes and returns their texts.
    const QString message = lettrino::test::closingMessageBoxes([&] {
                                lettrino::PrintSampleCommand(module, printingWindow, messages);
                            }).join(u'\n');
    QVERIFY2(message.contains(QStringLiteral("没有可用的打印机")), qPrintable(message));
    QVERIFY(window.isEnabled());
    // The window is refreshed once after a failed run too.
    QCOMPARE(refreshes, 1);
}

void TestQtPrinterDevice::metricsSurviveManyFonts()
{
    // The device keeps the metrics of its recent fonts; a font used again after many
    // others must still be measured as itself, not as whichever font came last.
    PrintDestination destination(pdfChoice(m_dir.filePath(QStringLiteral("many.pdf"))));
    QtPrinterDevice device(destination);
    device.setUnitTwips();
    const QString text = QStringLiteral("WWii");
    const auto use = [&device](const QString &face, float size, bool bold) {
        device.setFontName(face);
        device.setFontSize(size);
        device.setFontBold(bold);
        device.setFontItalic(false);
        device.setFontUnderline(false);
    };
    // The reference values, taken before any other font has been used.
    use(QStringLiteral("Lettrino Test Sans"), 16.0f, false);
    const float width = device.textWidth(text);
    const float height = device.textHeight(text);
    QVERIFY(width > 0);

    // Eighty different fonts: odd sizes use the wide face, even ones the sans, and every third is
    // bold. Size 16 is the reference font again, but 64 others follow it.
    for (int size = 1; size <= 80; ++size)
        use(size % 2 ? QStringLiteral("Lettrino Test Wide") : QStringLiteral("Lettrino Test Sans"),
            float(size), size % 3 == 0);
    use(QStringLiteral("Lettrino Test Wide"), 16.0f, false);
    QVERIFY(device.textWidth(text) > width); // a different font really measures differently

    use(QStringLiteral("Lettrino Test Sans"), 16.0f, false);
    // Exact reference values are expected, whether the metrics were kept or had to be built again.
    QCOMPARE(device.textWidth(text), width);
    QCOMPARE(device.textHeight(text), height);
    device.abandonDocument();
}

void TestQtPrinterDevice::wholePdf_data()
{
    QTest::addColumn<int>("keep"); // bytes of the printed file kept; -1: all
    QTest::addColumn<QByteArray>("startxref"); // replaces the trailer's offset unless empty
    QTest::addColumn<bool>("whole");

    QTest::newRow("as printed") << -1 << QByteArray() << true;
    // The values -2 and -3 are codes for wholePdf(): half of the file, and all but its last three
    // bytes.
    QTest::newRow("cut in half") << -2 << QByteArray() << false;
    // Losing three bytes leaves "%%E" of the closing "%%EOF" line, with everything before it
    // intact.
    QTest::newRow("cut before the end marker") << -3 << QByteArray() << false;
    QTest::newRow("empty") << 0 << QByteArray() << false;
    // In this row and the next the file is complete and still ends properly; only the offset it
    // gives for its cross-reference table is wrong.
    QTest::newRow("trailer points past the end") << -1 << QByteArray("99999999") << false;
    QTest::newRow("trailer points at the header") << -1 << QByteArray("0") << false;
}

void TestQtPrinterDevice::wholePdf()
{
    QFETCH(int, keep);
    QFETCH(QByteArray, startxref);
    QFETCH(bool, whole);

    const QString printed = m_dir.filePath(QStringLiteral("whole.pdf"));
    // Printed by whichever row runs first and used again by the others, which change only a copy
    // in memory.
    if (!QFile::exists(printed)) {
        PrintDestination destination(pdfChoice(printed));
        QtPrinterDevice device(destination);
        printFirstLine(device, QStringLiteral("a whole run"));
        device.endDocument();
    }
    QByteArray data = contents(printed);
    // The cuts below rely on this ending.
    QVERIFY(data.endsWith("%%EOF\n"));
    if (keep == -2)
        data.truncate(data.size() / 2);
    else if (keep == -3)
        data.chop(3);
    else if (keep >= 0)
        data.truncate(keep);
    if (!startxref.isEmpty()) {
        // The offset starts right after "startxref" and its newline, 10 characters, and runs to
        // the next newline. The last occurrence is taken because that is the one a reader starts
        // from. Rows that replace it keep the whole file, so it is there to be found.
        const qsizetype at = data.lastIndexOf("startxref\n") + 10;
        data.replace(at, data.indexOf('\n', at) - at, startxref);
    }
    const QString file = m_dir.filePath(QStringLiteral("checked.pdf"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(data);
    // Closed first, so that the check doesn't read a file whose last bytes are still buffered.
    out.close();

    QCOMPARE(lettrino::isWholePdf(file), whole);
}

void TestQtPrinterDevice::drawingFace_data()
{
    QTest::addColumn<bool>("merging");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("face");

    const QString sans = QStringLiteral("Lettrino Test Sans");
    QTest::newRow("font's own face") << true << QStringLiteral("Sample text") << sans;
    // An empty face is the expected answer when the font can't draw the text alone and another has
    // to step in.
    QTest::newRow("characters it lacks from another face")
        << true << QStringLiteral("A测试") << QString();
    // The same text with merging off: the font keeps the whole line, even where it has no glyph to
    // show.
    QTest::newRow("the font alone, its missing glyphs included")
        << false << QStringLiteral("A测试") << sans;
}

void TestQtPrinterDevice::drawingFace()
{
    QFETCH(bool, merging);
    QFETCH(QString, text);
    QFETCH(QString, face);

    PrintDestination destination(pdfChoice(m_dir.filePath(QStringLiteral("face.pdf"))));
    QtPrinterDevice device(destination);
    device.setFontName(QStringLiteral("Lettrino Test Sans"));
    device.setFontSize(16.0f);
    device.setFontMerging(merging);
    QCOMPARE(device.drawingFace(text), face);
}

// Supplies main() with a QApplication, which the fonts and the widgets in noPrinter() need. The
// moc file follows because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestQtPrinterDevice)
#include "test_qtprinterdevice.moc"
