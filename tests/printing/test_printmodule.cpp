/*
 * Checks the page arithmetic of the print module against a recording device, with no printer and
 * no window. Each test sets the device's page sizes, character widths, faces or failures, runs one
 * module method, then compares the module's public fields or the lines the device recorded. The
 * metrics tests cover reading the margins and keeping old values when a query fails; the others
 * cover cutting text to a line and padding the title of the page header. Expected numbers follow
 * from the widths set in each test, so changing a width function means working out its rows again.
 */
#include "recordingdevice.h"

#include "printing/printmodule.h"

#include <QRegularExpression>
#include <QTest>

using lettrino::Module1;
using lettrino::test::RecordingDevice;
using Op = RecordingDevice::Op;

Q_DECLARE_METATYPE(QList<int>)

class TestPrintModule : public QObject
{
    Q_OBJECT

private slots:
    void metrics_data();
    void metrics();
    void metricsFailures_data();
    void metricsFailures();
    void fitLine_data();
    void fitLine();
    void pageHeader_data();
    void pageHeader();
    void headerSpaces_data();
    void headerSpaces();
};

void TestPrintModule::metrics_data()
{
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<int>("pageHeight");
    QTest::addColumn<float>("printableWidth");
    QTest::addColumn<float>("printableHeight");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");

    // (12240 - 11901) / 2 = 169.5, a tie that goes to the even 170; the top is (15840 - 15120) / 2
    // = 360.
    QTest::newRow("half margin 169.5 rounds up to even")
        << 12240 << 15840 << 11901.0f << 15120.0f << 170 << 360;
    // Rounding halves up would give 169 here. The top is a tie too: (15840 - 15119) / 2 = 360.5
    // goes to 360.
    QTest::newRow("half margin 168.5 rounds down to even")
        << 12240 << 15840 << 11903.0f << 15119.0f << 168 << 360;
    QTest::newRow("printable area is the whole page")
        << 12240 << 15840 << 12240.0f << 15840.0f << 0 << 0;
    // Left is 340.4 / 2 = 170.2 and top 340.6 / 2 = 170.3; neither is a tie, so both go to 170.
    QTest::newRow("fractional printable width")
        << 11906 << 16838 << 11565.6f << 16497.4f << 170 << 170;
}

void TestPrintModule::metrics()
{
    QFETCH(int, pageWidth);
    QFETCH(int, pageHeight);
    QFETCH(float, printableWidth);
    QFETCH(float, printableHeight);
    QFETCH(int, left);
    QFETCH(int, top);

    RecordingDevice device;
    device.page_width = pageWidth;
    device.page_height = pageHeight;
    device.printable_width = printableWidth;
    device.printable_height = printableHeight;
    Module1 module(device);
    module.GetPrinterMetrics();

    QCOMPARE(device.unitCalls, 1);
    QCOMPARE(module.LeftMargin, left);
    QCOMPARE(module.TopMargin, top);
    QCOMPARE(module.PaperWidth, pageWidth);
    QCOMPARE(module.PaperHeight, pageHeight);
}

void TestPrintModule::metricsFailures_data()
{
    // Each run starts from the metrics of a letter page (margins 360) and then reads an
    // A4 page (margins 170) with some queries failing.
    QTest::addColumn<QList<int>>("failing");
    QTest::addColumn<float>("printableWidth");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("paperWidth");
    QTest::addColumn<int>("paperHeight");

    QTest::newRow("unit refused, the rest still read")
        << QList<int> {int(Op::SetUnit)} << 11566.0f << 170 << 170 << 11906 << 16838;
    // Only the margin that needs the failed value keeps its old 360; the paper width comes from
    // its own query and still moves to 11906.
    QTest::newRow("printable width fails, left margin kept")
        << QList<int> {int(Op::PrintableWidth)} << 11566.0f << 360 << 170 << 11906 << 16838;
    // The page height feeds two results, the top margin and the paper height, so both keep their
    // letter values.
    QTest::newRow("page height fails, top margin and height kept")
        << QList<int> {int(Op::PageHeight)} << 11566.0f << 170 << 360 << 11906 << 15840;
    // No query fails here: (11906 + 5.0e9) / 2 is about 2.5e9, more than a 32-bit int holds, so
    // the old left margin must stay.
    QTest::newRow("overflowing margin kept")
        << QList<int> {} << -5.0e9f << 360 << 170 << 11906 << 16838;
    QTest::newRow("no printer, everything kept")
        << QList<int> {int(Op::SetUnit), int(Op::PageWidth), int(Op::PageHeight),
                       int(Op::PrintableWidth), int(Op::PrintableHeight)}
        << 11566.0f << 360 << 360 << 12240 << 15840;
}

void TestPrintModule::metricsFailures()
{
    QFETCH(QList<int>, failing);
    QFETCH(float, printableWidth);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, paperWidth);
    QFETCH(int, paperHeight);

    RecordingDevice device;
    device.page_width = 12240;
    device.page_height = 15840;
    device.printable_width = 11520.0f;
    device.printable_height = 15120.0f;
    Module1 module(device);
    module.GetPrinterMetrics();

    device.page_width = 11906;
    device.page_height = 16838;
    device.printable_width = printableWidth;
    device.printable_height = 16498.0f;
    // Set only after the first read, which must succeed so that there are letter values to keep.
    device.failWhen = [&](Op op, const QString &) { return failing.contains(int(op)); };
    module.GetPrinterMetrics();

    QCOMPARE(module.LeftMargin, left);
    QCOMPARE(module.TopMargin, top);
    QCOMPARE(module.PaperWidth, paperWidth);
    QCOMPARE(module.PaperHeight, paperHeight);
}

void TestPrintModule::fitLine_data()
{
    // Every character is 100 twips wide, "W" 600; the line may be 1000 - 5 x 100 = 500
    // wide unless a row says otherwise. Measurements of texts matching "fails" fail.
    QTest::addColumn<QString>("source");
    QTest::addColumn<float>("currentX");
    QTest::addColumn<int>("leftMargin");
    QTest::addColumn<QString>("fails");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("rest");

    const QString none;
    QTest::newRow("all fits") << "abcd" << 0.0f << 100 << none << "abcd"
                              << "";
    QTest::newRow("exactly the limit fits") << "abcde" << 0.0f << 100 << none << "abcde"
                                            << "";
    QTest::newRow("longest prefix") << "abcdefgh" << 0.0f << 100 << none << "abcde"
                                    << "fgh";
    // The 200 twips already used on the line leave 300 of the 500, room for three characters.
    QTest::newRow("current x counts") << "abcdefgh" << 200.0f << 100 << none << "abc"
                                      << "defgh";
    // When not even one character fits, the whole source is handed over as the line, so the rest
    // gets shorter and a caller looping on it cannot hang.
    QTest::newRow("first character alone too wide") << "Wabc" << 0.0f << 100 << none << "Wabc"
                                                    << "";
    // The x is dropped from the text for good: it is in neither the line nor the rest.
    QTest::newRow("failing character deleted") << "abxcdefgh" << 0.0f << 100 << "x"
                                               << "abcde"
                                               << "fgh";
    // The second x moves into the place of the first, so stepping on after a deletion would miss
    // it.
    QTest::newRow("adjacent failing characters deleted") << "abxxcd" << 0.0f << 100 << "x"
                                                         << "abcd"
                                                         << "";
    // The pattern fails any text of three or more characters. After "ab", each further character
    // is tried, fails and is deleted, until the source is empty.
    QTest::newRow("persistent failure ends with what was measured")
        << "abcdef" << 0.0f << 100 << "^.{3,}$"
        << "ab"
        << "";
    // 5 x 1000000000 does not fit a 32-bit int. Line and rest both come back empty.
    QTest::newRow("overflowing limit ends with nothing")
        << "abc" << 0.0f << 1000000000 << none << ""
        << "";
}

void TestPrintModule::fitLine()
{
    QFETCH(QString, source);
    QFETCH(float, currentX);
    QFETCH(int, leftMargin);
    QFETCH(QString, fails);
    QFETCH(QString, line);
    QFETCH(QString, rest);

    RecordingDevice device;
    // Widths count per point of font size, so at size 1 the function's values are the twips
    // themselves.
    device.font.size = 1.0f;
    device.charWidth = [](const RecordingDevice::Font &, QChar c) {
        return c == QLatin1Char('W') ? 600.0f : 100.0f;
    };
    const QRegularExpression failing(fails);
    // An empty pattern would match every text, so rows without a failure need the isEmpty check.
    device.failWhen = [&](Op op, const QString &text) {
        return op == Op::TextWidth && !fails.isEmpty() && failing.match(text).hasMatch();
    };
    device.x = currentX;
    Module1 module(device);
    module.PaperWidth = 1000;
    module.LeftMargin = leftMargin;

    QString lineText;
    module.FitLine(source, lineText, 5);
    // FitLine changes its first argument, so source now holds what is left for the next line.
    QCOMPARE(lineText, line);
    QCOMPARE(source, rest);
}

void TestPrintModule::pageHeader_data()
{
    QTest::addColumn<QString>("drawingFace"); // of the title in the header face
    QTest::addColumn<QString>("titleFace");
    QTest::addColumn<int>("spaces");

    // Limit 11560: 280 + 70 k must reach 11390 in the header face (a character 10 twips a
    // point), 224 + 56 k in a face of 8 twips a point.
    QTest::newRow("header face draws the title") << "Arial"
                                                 << "Arial" << 159;
    QTest::newRow("another face draws the title") << "Noto Sans CJK SC"
                                                  << "Noto Sans CJK SC" << 200;
    // An empty face name from the device stands for a mixed title; the header face then stays in
    // use for the title and its spaces.
    QTest::newRow("title takes more than one face") << ""
                                                    << "Arial" << 159;
}

void TestPrintModule::pageHeader()
{
    QFETCH(QString, drawingFace);
    QFETCH(QString, titleFace);
    QFETCH(int, spaces);

    RecordingDevice device;
    // The other face is given only for the bare title in Arial. Asking with the spaces already in
    // front would get Arial back and fail the second row.
    device.faceFor = [=](const RecordingDevice::Font &font, const QString &text) {
        return font.face == QLatin1String("Arial") && text == Module1::pageTitle() ? drawingFace
                                                                                   : font.face;
    };
    device.charWidth = [](const RecordingDevice::Font &font, QChar) {
        return font.face == QLatin1String("Arial") ? 10.0f : 8.0f;
    };
    Module1 module(device);
    module.HeaderFontName = QStringLiteral("Arial");
    module.LeftMargin = 170;
    module.TopMargin = 360;
    module.PaperWidth = 12240;
    // A position far down the page, to show that the header moves to the top margin by itself.
    device.y = 5000.0f;

    module.PrintPageHeader();

    QCOMPARE(device.lines.size(), 4);
    const QList<float> sizes {16.0f, 7.0f, 2.0f, 2.0f};
    // Each line is 20 twips high per point, so the four lines start at 360, 680, 820 and 860.
    float y = 360.0f;
    for (int i = 0; i < 4; ++i) {
        const RecordingDevice::Line &line = device.lines.at(i);
        QCOMPARE(line.font.face, i == 1 ? titleFace : QStringLiteral("Arial"));
        QCOMPARE(line.font.size, sizes.at(i));
        QVERIFY(line.font.bold && line.font.italic && line.font.underline);
        QCOMPARE(line.x, 170.0f);
        QCOMPARE(line.y, y);
        QCOMPARE(line.text.isEmpty(), i != 1);
        y += 20.0f * sizes.at(i);
    }
    QCOMPARE(device.lines.at(1).text, QString(spaces, u' ') + Module1::pageTitle());
    // The header leaves its own face at 2 points.
    QCOMPARE(device.font.face, QStringLiteral("Arial"));
    QCOMPARE(device.font.size, 2.0f);
}

void TestPrintModule::headerSpaces_data()
{
    // At 7 points each title character is 7 x "title" twips wide and a space 7 x "space".
    QTest::addColumn<int>("paperWidth");
    QTest::addColumn<int>("leftMargin");
    QTest::addColumn<float>("title");
    QTest::addColumn<float>("space");
    QTest::addColumn<int>("spaces");

    // Limit 11560; 280 + 70 k must reach 11390.
    QTest::newRow("spaces up to the limit") << 12240 << 170 << 10.0f << 10.0f << 159;
    // 280 + 70 x 11 = 1050 reaches the limit exactly: no twelfth space.
    QTest::newRow("limit reached exactly") << 1050 << 0 << 10.0f << 10.0f << 11;
    // Limit 400 - 4 x 30 = 280, and the title alone ends at 30 + 280 = 310.
    QTest::newRow("bare title reaches the limit") << 400 << 30 << 10.0f << 10.0f << 0;
    QTest::newRow("bare title past the limit") << 200 << 0 << 10.0f << 10.0f << 0;
    // Adding spaces of no width would never reach the limit, so none are added and the call must
    // still return.
    QTest::newRow("space without width") << 12240 << 170 << 10.0f << 0.0f << 0;
}

void TestPrintModule::headerSpaces()
{
    QFETCH(int, paperWidth);
    QFETCH(int, leftMargin);
    QFETCH(float, title);
    QFETCH(float, space);
    QFETCH(int, spaces);

    RecordingDevice device;
    device.charWidth = [=](const RecordingDevice::Font &, QChar c) {
        return c == QLatin1Char(' ') ? space : title;
    };
    Module1 module(device);
    module.PaperWidth = paperWidth;
    module.LeftMargin = leftMargin;

    module.PrintPageHeader();

    // The title is spelled out here, not taken from pageTitle(): the 280 in the rows holds only
    // for four characters.
    QCOMPARE(device.lines.at(1).text,
             QString(spaces, QLatin1Char(' ')) + QStringLiteral("字体样张"));
}

QTEST_GUILESS_MAIN(TestPrintModule)
#include "test_printmodule.moc"
