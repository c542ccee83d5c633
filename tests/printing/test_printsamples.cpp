/*
 * Prints font samples onto a recording device in place of a printer and checks the lines,
 * positions, pages and order of events that come out. The printing tests build a Sheet, select
 * fonts in its fake window and call PrintSamples, or PrintSampleCommand where messages, window
 * state, failure or cancelling matter; then they read back what the fakes recorded. Sheet fixes
 * the page and font metrics, so expected breaks can be worked out by hand in twips. The message
 * boxes, the choice of script sample and the progress window are tested directly, without a Sheet.
 */
#include "fakewindow.h"
#include "recordingdevice.h"
#include "testsupport.h"

#include "common/busypointer.h"
#include "printing/printmodule.h"
#include "printing/printprogress.h"
#include "printing/printsamples.h"
#include "printing/qtprintmessagedisplay.h"
#include "printing/qtprintprogress.h"
#include "printing/scriptsample.h"

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using lettrino::BusyPointer;
using lettrino::Module1;
using lettrino::test::FakeMessages;
using lettrino::test::FakeWindow;
using lettrino::test::RecordingDevice;
using Op = RecordingDevice::Op;

using lettrino::CodePointRange;

// Lets these list types serve as test data columns, which QTest stores by meta type.
Q_DECLARE_METATYPE(QList<int>)
Q_DECLARE_METATYPE(QList<CodePointRange>)

namespace {

// A letter-wide page with 360-twip margins: lines may be 12240 - 5 x 360 = 10440 wide,
// 65 characters of 160 twips (10 twips per point at 16 points). Lines are 20 twips per
// point high, so a header takes 320 + 140 + 2 x 40 = 540 and ends at 900; a block of a
// normal font takes 2 x 240 for its empty and name lines plus 2 x 320 for its samples.
// "Tall" lines are 150 twips per point, "Wide" characters 100, "Huge" ones 1000.
struct Sheet
{
    // Device and window get the same log, so their entries interleave in the order they happened.
    explicit Sheet(int pageHeight = 15840, QStringList *log = nullptr) : device(log), window(log)
    {
        device.page_width = 12240;
        device.printable_width = 11520.0f;
        device.page_height = pageHeight;
        // 720 twips less than the page, as 11520 is less than 12240 across: 360 on each side.
        device.printable_height = float(pageHeight - 720);
        device.charWidth = [](const RecordingDevice::Font &f, QChar) {
            if (f.face == QLatin1String("Wide"))
                return 100.0f;
            if (f.face == QLatin1String("Huge"))
                return 1000.0f;
            return 10.0f;
        };
        device.lineHeight = [](const RecordingDevice::Font &f) {
            return (f.face == QLatin1String("Tall") ? 150.0f : 20.0f) * f.size;
        };
        module.HeaderFontName = QStringLiteral("Arial");
    }

    // Adds the fonts as selected entries; they are printed in the order given.
    void select(const QStringList &fonts)
    {
        for (const QString &font : fonts)
            window.items.append({font, true});
    }

    // The lines printed for one font: its empty line, its name and its samples.
    QList<RecordingDevice::Line> block(const QString &font) const
    {
        QList<RecordingDevice::Line> result;
        const QList<RecordingDevice::Line> &lines = device.lines;
        // Starts at 1 because the line before the name is taken too. A name line is known by its
        // text and its 12 points together.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (lines.at(i).text != font || lines.at(i).font.size != 12.0f)
                continue;
            result << lines.at(i - 1) << lines.at(i);
            // Samples are printed in the font's own face, so the first line in the header face, be
            // it the next font's empty line or a page header, ends the block.
            for (qsizetype k = i + 1; k < lines.size() && lines.at(k).font.face == font; ++k)
                result << lines.at(k);
        }
        return result;
    }

    RecordingDevice device;
    FakeWindow window;
    FakeMessages messages;
    // Built from device, which therefore has to be declared, and so constructed, before it.
    Module1 module {device};
};

// A progress that notes every report and cancels once the run reaches a given font.
class FakeProgress : public lettrino::PrintProgress
{
public:
    void started(int count) override { fonts = count; }
    // The cancel is raised inside the report, so a cancelRequested call right after it already
    // sees it. Nothing here clears it again, not even started, so a new run needs a new object.
    void progressed(int font, int pages) override
    {
        reports.append({font, pages});
        if (font == cancelAtFont)
            cancel = true;
    }
    bool cancelRequested() const override { return cancel; }
    void finished() noexcept override { ++finishes; }

    int cancelAtFont = 0; // 0: never
    int fonts = 0;
    QList<QPair<int, int>> reports; // font, pages
    bool cancel = false;
    int finishes = 0;
};

// Knows the title by size, merging and the end of its text; what stands before that ending is not
// checked.
bool isTitle(const RecordingDevice::Line &line)
{
    return line.font.size == 7.0f && line.font.merging
        && line.text.endsWith(QStringLiteral("字体样张"));
}

} // namespace

class TestPrintSamples : public QObject
{
    Q_OBJECT

private slots:
    void oneFont();
    void sampleLines_data();
    void sampleLines();
    void skipsUnselectedAndEmpty();
    void pageBreaks_data();
    void pageBreaks();
    void measuresInHeaderFontAfterBreak();
    void eventsAndWindowState();
    void noSelectionWarns();
    void failureRecovers_data();
    void failureRecovers();
    void messageBoxes_data();
    void messageBoxes();
    void scriptSampleChoice_data();
    void scriptSampleChoice();
    void scriptLines_data();
    void scriptLines();
    void scriptLinesKeepBlockOnPage();
    void progressReported();
    void cancelLeavesNothing_data();
    void cancelLeavesNothing();
    void progressWindow();
};

void TestPrintSamples::oneFont()
{
    Sheet sheet;
    sheet.select({QStringLiteral("Sans")});
    sheet.module.SampleLines[2] = QString(); // starts empty, as between runs
    lettrino::PrintSamples(sheet.module, sheet.window);

    const QList<RecordingDevice::Line> &lines = sheet.device.lines;
    // Four header lines, then the empty line, the name and two sample lines.
    QCOMPARE(lines.size(), 8);
    QVERIFY(isTitle(lines.at(1)));
    QCOMPARE(lines.at(0).y, 360.0f);
    QCOMPARE(lines.at(4).text, QString());
    // The top margin of 360 plus the header's 540.
    QCOMPARE(lines.at(4).y, 900.0f);
    QCOMPARE(lines.at(5).text, QStringLiteral("Sans"));
    for (int i : {4, 5}) {
        const RecordingDevice::Font &name = lines.at(i).font;
        QVERIFY(name.face == QLatin1String("Arial") && name.size == 12.0f && name.bold
                && name.italic && name.underline && name.merging);
    }
    // 10440 / 160 = 65.25, so 65 characters fit on the first line and the other 29 of the 94 go to
    // the second.
    const QString ascii = Module1::PrintableAscii();
    QCOMPARE(lines.at(6).text, ascii.left(65));
    QCOMPARE(lines.at(7).text, ascii.mid(65));
    for (int i : {6, 7}) {
        const RecordingDevice::Font &sample = lines.at(i).font;
        QVERIFY(sample.face == QLatin1String("Sans") && sample.size == 16.0f && !sample.bold
                && !sample.italic && !sample.underline && !sample.merging);
        QCOMPARE(lines.at(i).x, 360.0f);
    }
    QCOMPARE(sheet.device.pages, 1);
    QCOMPARE(sheet.device.documentsEnded, 1);
    // The run fills these lines while fitting and has to leave them empty, or text of this font
    // could turn up under a later one.
    for (const QString &line : sheet.module.SampleLines)
        QVERIFY(line.isEmpty());
}

void TestPrintSamples::sampleLines_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<QList<int>>("lengths");

    QTest::newRow("normal font on two lines") << QStringLiteral("Sans") << QList<int> {65, 29};
    // A character takes 100 x 16 = 1600 twips and 10440 / 1600 is about 6.5, so six fit. Five
    // lines hold 30 of the 94 characters; the rest is not printed.
    QTest::newRow("wide font cut after five lines")
        << QStringLiteral("Wide") << QList<int> {6, 6, 6, 6, 6};
    // One character of 1000 x 16 = 16000 twips is already wider than the line's 10440, so no cut
    // could make the text fit.
    QTest::newRow("first glyph too wide: all on one line")
        << QStringLiteral("Huge") << QList<int> {94};
}

void TestPrintSamples::sampleLines()
{
    QFETCH(QString, font);
    QFETCH(QList<int>, lengths);

    Sheet sheet;
    sheet.select({font});
    lettrino::PrintSamples(sheet.module, sheet.window);

    const QList<RecordingDevice::Line> block = sheet.block(font);
    // The 2 stands for the empty line and the name line, which block() returns ahead of the
    // samples.
    QCOMPARE(block.size(), 2 + lengths.size());
    QString printed;
    for (int i = 0; i < lengths.size(); ++i) {
        QCOMPARE(block.at(2 + i).text.size(), lengths.at(i));
        printed += block.at(2 + i).text;
    }
    // A prefix is enough, as the Wide row drops the end of the text. Joining the lines first shows
    // that no character is lost or repeated where a line ends.
    QVERIFY(Module1::PrintableAscii().startsWith(printed));
}

void TestPrintSamples::skipsUnselectedAndEmpty()
{
    Sheet sheet;
    sheet.window.items = {{QStringLiteral("A"), true},
                          {QStringLiteral("B"), false},
                          {QString(), true},
                          {QStringLiteral("C"), true}};
    lettrino::PrintSamples(sheet.module, sheet.window);

    QStringList names;
    for (const RecordingDevice::Line &line : sheet.device.lines) {
        // The empty line above each name has 12 points too, hence the test for text.
        if (line.font.size == 12.0f && !line.text.isEmpty())
            names << line.text;
    }
    QCOMPARE(names, (QStringList {QStringLiteral("A"), QStringLiteral("C")}));
    // One pass of events for the empty entry, six for each printed font.
    QCOMPARE(sheet.window.eventsProcessed, 13);
}

// fontPages gives the page on which each font's block is expected. In the row of three pages the
// blocks start at 900, 2020 and 3140; a fourth would start at 4260 and its samples end at 4900,
// past 4560, so it opens the next page.
void TestPrintSamples::pageBreaks_data()
{
    QTest::addColumn<int>("pageHeight");
    QTest::addColumn<QStringList>("fonts");
    QTest::addColumn<QList<int>>("fontPages");

    // The second block's samples end at 2020 + 640 = 2660; the bottom limit is
    // pageHeight - 4 x 360. Its empty and name lines (480 more) are not counted.
    QTest::newRow("samples end exactly at the bottom")
        << 4100 << QStringList {"A", "B"} << QList<int> {1, 1};
    // The limit is 4099 - 1440 = 2659, one less than 2660. At 4100 the two are equal and B still
    // stays, so only going past the limit breaks the page.
    QTest::newRow("samples end one twip past the bottom")
        << 4099 << QStringList {"A", "B"} << QList<int> {1, 2};
    // Bottom 4560: three blocks of 1120 after the header's 900 fit on a page.
    QTest::newRow("blocks fill three pages")
        << 6000 << QStringList {"A", "B", "C", "D", "E", "F", "G"}
        << QList<int> {1, 1, 1, 2, 2, 2, 3};
    // Too tall for any page: a break would only leave a page holding just a header.
    QTest::newRow("first block taller than a page stays on the first")
        << 4100 << QStringList {"Tall", "A"} << QList<int> {1, 2};
    // Below A, Tall's two lines of 2400 pass the limit and move it to page 2. It is too tall there
    // as well, but follows the header directly and so stays. B then needs page 3.
    QTest::newRow("tall block breaks once, not again on the fresh page")
        << 4100 << QStringList {"A", "Tall", "B"} << QList<int> {1, 2, 3};
}

void TestPrintSamples::pageBreaks()
{
    QFETCH(int, pageHeight);
    QFETCH(QStringList, fonts);
    QFETCH(QList<int>, fontPages);

    Sheet sheet(pageHeight);
    sheet.select(fonts);
    lettrino::PrintSamples(sheet.module, sheet.window);

    // The last font's page is also the page count, so no further page may follow it.
    QCOMPARE(sheet.device.pages, fontPages.back());
    for (int page = 1; page <= sheet.device.pages; ++page) {
        const QList<RecordingDevice::Line> lines = sheet.device.linesOnPage(page);
        // The header has four lines, so more than four means that something was printed below it.
        QVERIFY2(lines.size() > 4 && isTitle(lines.at(1)), "every page starts with its header");
        QCOMPARE(lines.at(0).y, 360.0f);
    }
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        const QList<RecordingDevice::Line> block = sheet.block(fonts.at(i));
        // Without this, a block that was not found would pass the loop below with nothing checked.
        QVERIFY(block.size() >= 3);
        for (const RecordingDevice::Line &line : block)
            QCOMPARE(line.page, fontPages.at(i));
    }
}

void TestPrintSamples::measuresInHeaderFontAfterBreak()
{
    // The bottom limit is 4100 - 1440 = 2660. A's block ends at 2020 and Tall's first line reaches
    // 2020 + 2400 = 4420, so the break falls between the measuring of Tall's two lines.
    Sheet sheet(4100);
    sheet.select({QStringLiteral("A"), QStringLiteral("Tall")});
    lettrino::PrintSamples(sheet.module, sheet.window);

    // A's two lines, then Tall's first line in its own font; the break's header leaves
    // the header face at 2 points, in which Tall's second line is measured.
    const QList<RecordingDevice::Font> &fonts = sheet.device.heightFonts;
    QCOMPARE(fonts.size(), 4);
    QCOMPARE(fonts.at(2).face, QStringLiteral("Tall"));
    QCOMPARE(fonts.at(2).size, 16.0f);
    QCOMPARE(fonts.at(3).face, QStringLiteral("Arial"));
    QCOMPARE(fonts.at(3).size, 2.0f);
    QCOMPARE(sheet.device.pages, 2);
}

void TestPrintSamples::eventsAndWindowState()
{
    QStringList log;
    Sheet sheet(4099, &log);
    sheet.select({QStringLiteral("A"), QStringLiteral("B")});
    bool busyAndDisabledThroughout = true;
    // Looks at the state during each pass of events, the moments when a user could act on the
    // window. One bad pass leaves the flag false for good.
    sheet.window.onProcessEvents = [&] {
        busyAndDisabledThroughout
            = busyAndDisabledThroughout && BusyPointer::isBusy() && !sheet.window.enabled;
    };

    lettrino::PrintSampleCommand(sheet.module, sheet.window, sheet.messages);

    for (QString &entry : log) {
        if (entry.endsWith(QStringLiteral("字体样张")))
            entry = QStringLiteral("print title");
    }
    const QStringList header {"print ", "print title", "print ", "print "};
    // Five passes of events while the lines are fitted; with the one before them they make six for
    // each font.
    const QStringList fitting {"events", "events", "events", "events", "events"};
    const QString a1 = "print " + Module1::PrintableAscii().left(65);
    const QString a2 = "print " + Module1::PrintableAscii().mid(65);
    // B's lines are fitted before "new page" and its empty line and name are printed after it: the
    // break is decided before anything of the block is on paper. The window is enabled only once
    // the document has ended, and refreshed last.
    const QStringList expected = QStringList {"disable"} + header + QStringList {"events"} + fitting
        + QStringList {"print ", "print A", a1, a2} + QStringList {"events"} + fitting
        + QStringList {"new page", "events"} + header + QStringList {"print ", "print B", a1, a2}
        + QStringList {"end document", "enable", "refresh"};
    QCOMPARE(log, expected);
    QVERIFY(busyAndDisabledThroughout);
    QVERIFY(!BusyPointer::isBusy());
}

void TestPrintSamples::noSelectionWarns()
{
    Sheet sheet;
    sheet.window.items = {{QStringLiteral("A"), false}};

    lettrino::PrintSampleCommand(sheet.module, sheet.window, sheet.messages);

    QCOMPARE(sheet.messages.warnings, QStringList {QStringLiteral("请选择字体!")});
    QVERIFY(sheet.messages.errors.isEmpty());
    // The warning comes in place of a run: nothing is printed, and the window is neither refreshed
    // nor left disabled.
    QVERIFY(sheet.device.lines.isEmpty());
    QCOMPARE(sheet.device.unitCalls, 0);
    QCOMPARE(sheet.window.refreshes, 0);
    QVERIFY(sheet.window.enabled);
}

// An empty text matches any call of the operation, so its first call fails; "B" lets font A print
// first. documentOpen tells whether a line had been printed before the failure, since only then is
// there a document to abandon.
void TestPrintSamples::failureRecovers_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("documentOpen");

    QTest::newRow("first header line") << int(Op::PrintLine) << QString() << false;
    QTest::newRow("a font's name line") << int(Op::PrintLine) << QStringLiteral("B") << true;
    QTest::newRow("a sample line's height") << int(Op::TextHeight) << QString() << true;
    QTest::newRow("new page") << int(Op::NewPage) << QString() << true;
    QTest::newRow("end of document") << int(Op::EndDocument) << QString() << true;
}

void TestPrintSamples::failureRecovers()
{
    QFETCH(int, op);
    QFETCH(QString, text);
    QFETCH(bool, documentOpen);

    // This height puts a page break before B; without one the "new page" row would never reach its
    // failing call.
    Sheet sheet(4099);
    sheet.select({QStringLiteral("A"), QStringLiteral("B")});
    sheet.device.failWhen = [&](Op failing, const QString &measured) {
        return int(failing) == op && (text.isEmpty() || measured == text);
    };
    bool enabledWhenShown = false;
    // The state is read while the message is on show: by then the window must be enabled and the
    // pointer normal again, not just after the command returns.
    sheet.messages.onShow
        = [&] { enabledWhenShown = sheet.window.enabled && !BusyPointer::isBusy(); };

    lettrino::PrintSampleCommand(sheet.module, sheet.window, sheet.messages);

    // The command's own words come first, then the text of the device's failure.
    QCOMPARE(sheet.messages.errors, QStringList {QStringLiteral("打印样张失败：测试设备故障")});
    QVERIFY(sheet.messages.warnings.isEmpty());
    QVERIFY(enabledWhenShown);
    QVERIFY(sheet.window.enabled);
    QVERIFY(!BusyPointer::isBusy());
    // A document that was opened is abandoned exactly once and never ended, even when ending it is
    // what failed.
    QCOMPARE(sheet.device.documentsAbandoned, documentOpen ? 1 : 0);
    QCOMPARE(sheet.device.documentsEnded, 0);

    // The program goes on, and the next run prints as if the failed one never was.
    sheet.device.failWhen = nullptr;
    // Only the recording is reset. Module and window keep whatever the failed run left in them, so
    // leftovers would show in the comparison with a fresh sheet.
    sheet.device.lines.clear();
    sheet.device.pages = 1;
    lettrino::PrintSampleCommand(sheet.module, sheet.window, sheet.messages);
    Sheet fresh(4099);
    fresh.select({QStringLiteral("A"), QStringLiteral("B")});
    lettrino::PrintSamples(fresh.module, fresh.window);
    QCOMPARE(sheet.device.texts(), fresh.device.texts());
    QCOMPARE(sheet.device.documentsEnded, 1);
}

void TestPrintSamples::messageBoxes_data()
{
    QTest::addColumn<bool>("warning");
    QTest::addColumn<int>("icon");

    QTest::newRow("warning") << true << int(QMessageBox::Warning);
    QTest::newRow("error") << false << int(QMessageBox::Critical);
}

void TestPrintSamples::messageBoxes()
{
    QFETCH(bool, warning);
    QFETCH(int, icon);

    // Has to exist before the box is shown; by the time the call below returns it has closed the
    // box and noted its icon, text and caption.
    const lettrino::test::MessageCatcher catcher;
    lettrino::QtPrintMessageDisplay messages;
    if (warning)
        messages.showWarning(QStringLiteral("请选择字体!"));
    else
        messages.showError(QStringLiteral("打印样张失败"));

    QCOMPARE(catcher.closed(), 1);
    const QList<lettrino::test::ShownMessage> shown = catcher.messages();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(int(shown[0].icon), icon);
    QCOMPARE(shown[0].text, warning ? QStringLiteral("请选择字体!") : QStringLiteral("打印样张失败"));
    QCOMPARE(shown[0].caption, QStringLiteral("Lettrino"));
}

void TestPrintSamples::scriptSampleChoice_data()
{
    QTest::addColumn<QList<CodePointRange>>("characterMap");
    QTest::addColumn<int>("maxCharacters");
    QTest::addColumn<QString>("sample");

    // The sentence's characters without its full stop, as a character map of one-character ranges.
    // han collects the sample expected from it: with one character missing the sentence is not
    // used, and the largest block gives its characters instead, each once and in code point order.
    QList<CodePointRange> mostOfSentence;
    QList<char32_t> han;
    for (uint cp : lettrino::chineseSample().toUcs4()) {
        if (cp == 0x3002) // "。", left out
            continue;
        mostOfSentence.append({cp, cp});
        // Characters outside this range stay in the map but belong to another block, so they are
        // not expected in the sample.
        if (cp >= 0x4E00 && cp <= 0x9FFF && !han.contains(cp))
            han.append(cp);
    }
    const auto byFirst = [](const CodePointRange &a, const CodePointRange &b) {
        return a.first < b.first;
    };
    // Brings the map into ascending order and drops repeats, as std::unique removes only
    // neighbours that are equal.
    std::sort(mostOfSentence.begin(), mostOfSentence.end(), byFirst);
    mostOfSentence.erase(std::unique(mostOfSentence.begin(), mostOfSentence.end(),
                                     [](const CodePointRange &a, const CodePointRange &b) {
                                         return a.first == b.first;
                                     }),
                         mostOfSentence.end());
    std::sort(han.begin(), han.end());

    // 17 Greek letters against 4 Cyrillic ones.
    QTest::newRow("largest block wins") << QList<CodePointRange> {{0x391, 0x3A1}, {0x410, 0x413}}
                                        << 256 << QStringLiteral("ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡ");
    QTest::newRow("earlier block on a tie")
        << QList<CodePointRange> {{0x391, 0x393}, {0x410, 0x412}} << 256 << QStringLiteral("ΑΒΓ");
    // The first range alone has 33 code points; if they counted, they would beat the two Cyrillic
    // letters.
    QTest::newRow("controls, format characters and spaces count for no block")
        << QList<CodePointRange> {{0x80, 0xA0}, {0xAD, 0xAD}, {0x2000, 0x200F}, {0x410, 0x411}}
        << 256 << QStringLiteral("АБ");
    QTest::newRow("sentence wants every one of its characters")
        << mostOfSentence << 256 << QString::fromUcs4(han.constData(), han.size());
    // The map offers 512 characters, of which the first three in code point order are taken.
    QTest::newRow("at most so many characters")
        << QList<CodePointRange> {{0x4E00, 0x4FFF}} << 3 << QStringLiteral("一丁丂");
    QTest::newRow("nothing beyond Basic Latin")
        << QList<CodePointRange> {{0x0, 0x7F}} << 256 << QString();
}

void TestPrintSamples::scriptSampleChoice()
{
    QFETCH(QList<CodePointRange>, characterMap);
    QFETCH(int, maxCharacters);
    QFETCH(QString, sample);

    QCOMPARE(lettrino::scriptSample(characterMap, maxCharacters), sample);
}

void TestPrintSamples::scriptLines_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<QList<CodePointRange>>("characterMap");
    QTest::addColumn<QStringList>("lines"); // the script lines below the ASCII ones

    QList<CodePointRange> han;
    for (uint cp : lettrino::chineseSample().toUcs4())
        han.append({cp, cp});
    std::sort(han.begin(), han.end(),
              [](const CodePointRange &a, const CodePointRange &b) { return a.first < b.first; });
    // 0x400 to 0x45F are 96 characters, which Sans prints as 65 + 31.
    const QList<CodePointRange> cyrillic {{0x20, 0x7E}, {0x400, 0x45F}};
    // Text of count consecutive code points; those above 0xFFFF become two UTF-16 units each.
    const auto run = [](char32_t first, int count) {
        QString text;
        for (char32_t cp = first; cp < first + char32_t(count); ++cp)
            text += QString::fromUcs4(&cp, 1);
        return text;
    };

    QTest::newRow("no characters beyond ASCII") << QStringLiteral("Sans")
                                                << QList<CodePointRange> {{0x20, 0x7E}}
                                                << QStringList();
    QTest::newRow("Han font prints the sentence")
        << QStringLiteral("Sans") << han << QStringList {lettrino::chineseSample()};
    // 65 characters of 160 twips to a line.
    QTest::newRow("block on two lines")
        << QStringLiteral("Sans") << cyrillic << QStringList {run(0x400, 65), run(0x441, 31)};
    // Wide fits six characters to a line, so two lines show 12 of the 96.
    QTest::newRow("rest of the block dropped after two lines")
        << QStringLiteral("Wide") << cyrillic << QStringList {run(0x400, 6), run(0x406, 6)};
    // Two UTF-16 units of 160 twips each: 32 whole characters, the 33rd on the next line.
    QTest::newRow("plane 1 characters never split")
        << QStringLiteral("Sans") << QList<CodePointRange> {{0x1F600, 0x1F64F}}
        << QStringList {run(0x1F600, 32), run(0x1F620, 32)};
}

void TestPrintSamples::scriptLines()
{
    QFETCH(QString, font);
    QFETCH(QList<CodePointRange>, characterMap);
    QFETCH(QStringList, lines);

    Sheet sheet;
    sheet.select({font});
    // Only the font under test has a character map. The header face gets an empty one, so script
    // lines can come from the sample font alone.
    sheet.device.characterMapOf = [&](const RecordingDevice::Font &f) {
        return f.face == font ? characterMap : QList<CodePointRange>();
    };
    lettrino::PrintSamples(sheet.module, sheet.window);

    const QList<RecordingDevice::Line> block = sheet.block(font);
    QString ascii;
    QStringList script;
    for (qsizetype i = 2; i < block.size(); ++i) {
        const RecordingDevice::Line &line = block.at(i);
        // In the sample font alone, as the ASCII lines.
        QCOMPARE(line.font.size, 16.0f);
        QVERIFY(!line.font.merging && !line.font.bold && !line.font.italic);
        // Tells script lines from ASCII ones by their first unit; a surrogate is above 0x80 too,
        // so plane 1 lines count as script.
        if (line.text.front().unicode() < 0x80)
            ascii += line.text;
        else
            script << line.text;
    }
    QVERIFY(Module1::PrintableAscii().startsWith(ascii));
    QCOMPARE(script, lines);
    // A cut inside a surrogate pair would leave half of it at a line's end. Sans has room for 65
    // units, an odd number, so filling the line by units would split the 33rd character.
    for (const QString &line : script)
        QVERIFY2(line.isValidUtf16(), qPrintable(line));
    // Like the sample lines, these are left empty for the next run.
    for (const QString &entry : sheet.module.ScriptLines)
        QVERIFY(entry.isEmpty());
}

void TestPrintSamples::scriptLinesKeepBlockOnPage()
{
    // Two fonts whose ASCII lines would fit below A, but not with their script lines: the
    // break comes before B, and B's block stays whole on the new page.
    Sheet sheet(4100 + 320);
    sheet.select({QStringLiteral("A"), QStringLiteral("B")});
    sheet.device.characterMapOf = [](const RecordingDevice::Font &f) {
        return f.face == QLatin1String("B") ? QList<CodePointRange> {{0x400, 0x45F}}
                                            : QList<CodePointRange>();
    };
    lettrino::PrintSamples(sheet.module, sheet.window);

    QCOMPARE(sheet.device.pages, 2);
    const QList<RecordingDevice::Line> b = sheet.block(QStringLiteral("B"));
    // Empty line and name, two ASCII lines, two script lines.
    QCOMPARE(b.size(), 2 + 2 + 2);
    for (const RecordingDevice::Line &line : b)
        QCOMPARE(line.page, 2);
}

void TestPrintSamples::progressReported()
{
    // At this height a page holds one block, so three fonts take three pages.
    Sheet sheet(4099);
    sheet.select({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    FakeProgress progress;
    lettrino::PrintSampleCommand(sheet.module, sheet.window, sheet.messages, &progress);

    QCOMPARE(progress.fonts, 3);
    QCOMPARE(progress.finishes, 1);
    // Reported wherever events are processed, the font counted from 1.
    QCOMPARE(progress.reports.size(), sheet.window.eventsProcessed);
    QCOMPARE(progress.reports.first(), qMakePair(1, 1));
    QCOMPARE(progress.reports.last(), qMakePair(3, sheet.device.pages));
    QVERIFY(sheet.device.pages > 1);
    QCOMPARE(sheet.device.documentsEnded, 1);
}

// The first row stops before any font has been printed, the second once A and B are on their
// pages.
void TestPrintSamples::cancelLeavesNothing_data()
{
    QTest::addColumn<int>("cancelAtFont");

    QTest::newRow("at the first font") << 1;
    QTest::newRow("at the third font, after a page break") << 3;
}

void TestPrintSamples::cancelLeavesNothing()
{
    QFETCH(int, cancelAtFont);

    Sheet sheet(4099);
    sheet.select({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    FakeProgress progress;
    progress.cancelAtFont = cancelAtFont;
    lettrino::PrintSampleCommand(sheet.module, sheet.window, sheet.messages, &progress);

    // Stopped at once: no line of the cancelled font, nothing ended, nothing shown.
    QCOMPARE(progress.reports.last(), qMakePair(cancelAtFont, sheet.device.pages));
    // The fonts are named in order, so 3 gives 'A' + 2 = 'C'.
    QVERIFY(sheet.block(QString(QChar(u'A' + cancelAtFont - 1))).isEmpty());
    QCOMPARE(sheet.device.documentsEnded, 0);
    // The first header line has opened the document before the first report.
    QCOMPARE(sheet.device.documentsAbandoned, 1);
    // A cancel is the user's own wish, so unlike a failure it brings up no message.
    QVERIFY(sheet.messages.errors.isEmpty());
    QVERIFY(sheet.messages.warnings.isEmpty());
    QCOMPARE(progress.finishes, 1);
    QVERIFY(sheet.window.enabled);
    QVERIFY(!BusyPointer::isBusy());
    // Stopping early must clear the lines just as a full run does.
    for (const QString &entry : sheet.module.SampleLines)
        QVERIFY(entry.isEmpty());
}

void TestPrintSamples::progressWindow()
{
    QWidget window;
    window.show();
    lettrino::QtPrintProgress progress(&window);
    progress.started(4);
    progress.progressed(1, 1);
    QVERIFY2(!progress.dialog(), "no window for a run shorter than half a second");

    // 50 ms beyond the delay, so that the next report falls after it and the window is there.
    QTest::qWait(lettrino::QtPrintProgress::kShowAfterMs + 50);
    progress.progressed(2, 1);
    QDialog *dialog = progress.dialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->isEnabled());
    // A disabled dialog would ignore the click below, and the run could no longer be cancelled.
    window.setEnabled(false); // as the run has it: the progress window stays usable
    QVERIFY(dialog->isEnabled());
    progress.progressed(3, 2);
    // Font and page numbers come from the latest report, the total of 4 from started(). The label
    // and the button are looked up by object name, so those names must stay as they are in
    // QtPrintProgress.
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("printProgressLabel"))->text(),
             QStringLiteral("正在打印第 3 个字体，共 4 个；已打印 2 页。"));
    QVERIFY(!progress.cancelRequested());
    auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("cancelPrintButton"));
    QCOMPARE(cancel->text(), QStringLiteral("取消"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    // The request is readable as soon as the click has been handled, without another report.
    QVERIFY(progress.cancelRequested());

    progress.finished();
    QVERIFY(!progress.dialog());
    // The next run starts without the cancel, and Esc cancels it.
    progress.started(1);
    QVERIFY(!progress.cancelRequested());
    // The first run's window is gone, so the delay has to pass again before there is one to
    // receive the key.
    QTest::qWait(lettrino::QtPrintProgress::kShowAfterMs + 50);
    progress.progressed(1, 1);
    QVERIFY(progress.dialog());
    QTest::keyClick(progress.dialog(), Qt::Key_Escape);
    QVERIFY(progress.cancelRequested());
}

// Unlike the guiless main, this one sets up an application that can show widgets, which the
// message boxes and the progress window need.
QTEST_MAIN(TestPrintSamples)
#include "test_printsamples.moc"
