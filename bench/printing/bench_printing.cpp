// Printing sample sheets for N fonts to a PDF file, against a floor that draws the same
// strings at the same places with QPainter on the same PDF device, without fitting or
// page breaks. Prints fonts per second, the ratio to the floor, time per font (linearity)
// and the peak resident memory of each benchmark.

#include "printing/printdestination.h"
#include "printing/printingwindow.h"
#include "printing/printmodule.h"
#include "printing/printsamples.h"
#include "printing/qtprinterdevice.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

using lettrino::Module1;
using lettrino::PrintDestination;
using lettrino::PrinterChoice;
using lettrino::QtPrinterDevice;

namespace {

// Points at the QTemporaryDir local to main, which sets it before a benchmark can run; it is not
// owned here. The PDF files named through it vanish with that directory when main returns.
QTemporaryDir *g_dir = nullptr;
// Filled once in main, after the QApplication exists, and checked there not to be empty, because
// fonts() takes an index modulo its size.
QStringList g_families;

PrinterChoice pdfChoice(const QString &name)
{
    PrinterChoice choice;
    choice.output = PrinterChoice::Output::PdfFile;
    choice.pdfFileName = g_dir->filePath(name);
    choice.pageSize = QPageSize(QPageSize::A4);
    return choice;
}

// The first n installed families, round again from the start where there are fewer.
QStringList fonts(int n)
{
    QStringList result;
    // With 40 families and n = 100, index 40 gives the first family again, so a larger n then
    // repeats faces instead of loading new ones.
    for (int i = 0; i < n; ++i)
        result.append(g_families.at(i % g_families.size()));
    return result;
}

// Gives PrintSamples a font list with every row selected and no real window behind it. Enabling
// and refreshing do nothing, but processEvents still runs the event loop, so whatever that costs
// during printing is part of the sheets' time.
class AllSelected : public lettrino::PrintingWindow
{
public:
    explicit AllSelected(QStringList fonts) : m_fonts(std::move(fonts)) { }
    int count() const override { return int(m_fonts.size()); }
    int selectedCount() const override { return count(); }
    bool isSelected(int) const override { return true; }
    QString itemText(int index) const override { return m_fonts.at(index); }
    void setWindowEnabled(bool) override { }
    void processEvents() override { QCoreApplication::processEvents(); }
    void RefreshFontList() override { }

private:
    QStringList m_fonts;
};

// What the sample sheets draw, in order: each line with its font and place, and the
// page breaks.
struct DrawOp
{
    // When this is set the other members are left at their defaults and drawFloor ignores them.
    bool newPage = false;
    QFont font;
    QString text;
    // In twips, as the device reports them, with y at the top of the line and not at its baseline.
    float x = 0;
    float y = 0;
};

// Passes every call on to the real device and notes what it draws.
class CapturingDevice : public lettrino::PrinterDevice
{
public:
    // Keeps only a reference, so the inner device must outlive this one.
    explicit CapturingDevice(QtPrinterDevice &inner) : m_inner(inner) { }

    std::vector<DrawOp> ops;

    void setUnitTwips() override { m_inner.setUnitTwips(); }
    std::int32_t pageWidth() override { return m_inner.pageWidth(); }
    std::int32_t pageHeight() override { return m_inner.pageHeight(); }
    float printableWidth() override { return m_inner.printableWidth(); }
    float printableHeight() override { return m_inner.printableHeight(); }
    void setFontName(const QString &face) override
    {
        // The device is told one font attribute at a time, while a DrawOp needs a whole QFont, so
        // each font setter also updates m_font. A setter that only passed the call on would make
        // the floor draw in a different font from the sheets.
        m_font.setFamilies({face});
        m_inner.setFontName(face);
    }
    void setFontSize(float points) override
    {
        m_font.setPointSizeF(points);
        m_inner.setFontSize(points);
    }
    void setFontBold(bool on) override
    {
        m_font.setBold(on);
        m_inner.setFontBold(on);
    }
    void setFontItalic(bool on) override
    {
        m_font.setItalic(on);
        m_inner.setFontItalic(on);
    }
    void setFontUnderline(bool on) override
    {
        m_font.setUnderline(on);
        m_inner.setFontUnderline(on);
    }
    void setFontMerging(bool on) override
    {
        m_font.setStyleStrategy(on ? QFont::PreferDefault : QFont::NoFontMerging);
        m_inner.setFontMerging(on);
    }
    float currentX() override { return m_inner.currentX(); }
    void setCurrentX(float twips) override { m_inner.setCurrentX(twips); }
    float currentY() override { return m_inner.currentY(); }
    void setCurrentY(float twips) override { m_inner.setCurrentY(twips); }
    void printLine(const QString &text) override
    {
        // The position is read before the line is passed on, so it is where the line starts,
        // whatever printing does to it. An empty line draws nothing and is not noted, yet still
        // reaches the real device.
        if (!text.isEmpty())
            ops.push_back({false, m_font, text, m_inner.currentX(), m_inner.currentY()});
        m_inner.printLine(text);
    }
    float textWidth(const QString &text) override { return m_inner.textWidth(text); }
    float textHeight(const QString &text) override { return m_inner.textHeight(text); }
    QString drawingFace(const QString &text) override { return m_inner.drawingFace(text); }
    QList<lettrino::CodePointRange> characterMap() override { return m_inner.characterMap(); }
    void newPage() override
    {
        ops.push_back({true, {}, {}, 0, 0});
        m_inner.newPage();
    }
    void endDocument() override { m_inner.endDocument(); }
    void abandonDocument() noexcept override { m_inner.abandonDocument(); }

private:
    QtPrinterDevice &m_inner;
    QFont m_font;
};

// Runs the real PrintSamples once, into a PDF of its own, to learn what the floor has to draw.
// Each local is built on the one before it, so their order matters both here and on destruction.
std::vector<DrawOp> captureSheets(const QStringList &list)
{
    PrintDestination destination(pdfChoice(QStringLiteral("capture.pdf")));
    QtPrinterDevice printer(destination);
    CapturingDevice capture(printer);
    Module1 module(capture);
    // The same header font as in BM_SampleSheets; if the two differed, the floor would no longer
    // draw what the sheets draw.
    module.HeaderFontName = QStringLiteral("Arial");
    AllSelected window(list);
    lettrino::PrintSamples(module, window);
    return capture.ops;
}

void drawFloor(const std::vector<DrawOp> &ops, const QString &file)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    // The destination is built only to get the page layout the sheets use; the floor's own output
    // goes to `file`.
    printer.setPageLayout(PrintDestination(pdfChoice(QStringLiteral("layout.pdf"))).pageLayout());
    // There are 1440 twips to an inch: at 1200 dots per inch the scale is 0.833, and 720 twips,
    // half an inch, become 600 dots.
    const double scale = printer.resolution() / 1440.0;
    QPainter painter(&printer);
    QFont current;
    for (const DrawOp &op : ops) {
        if (op.newPage) {
            printer.newPage();
            continue;
        }
        // Sets the font only when it changes. The painter stays active across newPage and keeps
        // its font, so `current` remains true on the next page.
        if (op.font != current) {
            current = op.font;
            painter.setFont(current);
        }
        // drawText takes the baseline at this point, while op.y is the top of the line, hence the
        // ascent added in device dots.
        painter.drawText(QPointF(op.x * scale, op.y * scale + painter.fontMetrics().ascent()),
                         op.text);
    }
    painter.end();
}

// Peak resident memory, reset before each benchmark (Linux: clear_refs 5 resets VmHWM).
void resetPeakMemory()
{
    // The peak falls to what is resident now, not to zero, so fonts already loaded still count. If
    // the file cannot be opened the write is silently dropped and the peak covers the whole
    // process so far.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Reads the first word of each line as its key and skips the rest. A line "VmHWM: 123456 kB" gives
// 123456 / 1024 = 120.6 MiB; -1 means the line was not found.
double peakMemoryMiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

struct Figures
{
    double fontsPerSecond = 0;
    double peakMiB = 0;
};
// Both maps are keyed by the number of fonts, filled by measure() and read by printSummary() once
// all benchmarks have run.
std::map<int, Figures> g_sheets;
std::map<int, Figures> g_floor;

// Times `run` alone; `prepare` runs before each and is not counted.
template<typename Prepare, typename Run>
void measure(benchmark::State &state, int n, Prepare &&prepare, Run &&run,
             std::map<int, Figures> &figures)
{
    resetPeakMemory();
    // Timed here as well as by the library, because the figures for the closing summary are worked
    // out inside the benchmark.
    double seconds = 0;
    std::int64_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        run();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    // For n = 100 and 3 runs taking 0.6 s together this is 500 fonts per second, and 2000 µs per
    // font below.
    const double perSecond = seconds > 0 ? double(n) * double(runs) / seconds : 0;
    state.counters["fonts_per_s"] = perSecond;
    state.counters["us_per_font"] = seconds * 1e6 / (double(n) * double(runs));
    state.counters["peak_MiB"] = peakMemoryMiB();
    // Of repeated runs the best one counts: the others were disturbed by the machine.
    Figures &best = figures[n];
    // The peak stored is that of the fastest run, not the lowest peak seen. The library may call a
    // benchmark several times, and each call competes here.
    if (perSecond > best.fontsPerSecond)
        best = {perSecond, state.counters["peak_MiB"]};
}

// Each run on a printer device of its own, as the first run of a program is: nothing it
// measured in an earlier run is known yet.
void BM_SampleSheets(benchmark::State &state)
{
    const int n = int(state.range(0));
    AllSelected window(fonts(n));
    const PrintDestination destination(pdfChoice(QStringLiteral("sheets.pdf")));
    std::unique_ptr<QtPrinterDevice> printer;
    std::unique_ptr<Module1> module;
    const auto prepare = [&] {
        // The module was made on the old device, so it goes before that device is replaced. This
        // teardown falls in the untimed part of a run.
        module.reset();
        printer = std::make_unique<QtPrinterDevice>(destination);
        module = std::make_unique<Module1>(*printer);
        module->HeaderFontName = QStringLiteral("Arial");
    };
    // The fonts' files are loaded once, as for the floor's capture.
    prepare();
    // This run is not timed, and measure() resets the peak after it and prepares a fresh device
    // before its own first run.
    lettrino::PrintSamples(*module, window);
    measure(
        state, n, prepare, [&] { lettrino::PrintSamples(*module, window); }, g_sheets);
}

// The capture is finished before measure() starts, so its time is not counted; only the drawing of
// the noted operations is.
void BM_Floor(benchmark::State &state)
{
    const int n = int(state.range(0));
    const std::vector<DrawOp> ops = captureSheets(fonts(n));
    const QString file = g_dir->filePath(QStringLiteral("floor.pdf"));
    measure(
        state, n, [] {}, [&] { drawFloor(ops, file); }, g_floor);
}

void printSummary()
{
    std::printf("\nfonts  sheets fonts/s  floor fonts/s  time vs floor  peak MiB (sheets/floor)\n");
    for (const auto &[n, sheets] : g_sheets) {
        // A count whose floor did not run, as when a filter leaves it out, shows zeros instead of
        // failing.
        const Figures floor = g_floor.count(n) ? g_floor.at(n) : Figures();
        // Speeds are divided the other way round to give a ratio of times: a floor of 600 fonts/s
        // against sheets at 400 means 1.5 times the floor's time.
        const double ratio
            = sheets.fontsPerSecond > 0 ? floor.fontsPerSecond / sheets.fontsPerSecond : 0;
        std::printf("%5d  %14.1f  %13.1f  %12.2fx  %8.1f / %.1f\n", n, sheets.fontsPerSecond,
                    floor.fontsPerSecond, ratio, sheets.peakMiB, floor.peakMiB);
    }
    if (g_sheets.size() >= 2) {
        // The map is sorted by count, so begin() has the fewest fonts and rbegin() the most. 500
        // fonts/s at the fewest and 400 at the most are 2 ms and 2.5 ms a font, printed as 1.25x.
        const double first = 1.0 / g_sheets.begin()->second.fontsPerSecond;
        const double last = 1.0 / g_sheets.rbegin()->second.fontsPerSecond;
        std::printf("time per font, most fonts vs fewest: %.2fx (1.00x is linear)\n", last / first);
    }
    std::printf("goal: time within 1.5x of the floor, linear in the number of fonts\n");
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication, which picks its platform plugin when constructed; a
    // platform already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    g_families = QFontDatabase::families();
    if (g_families.isEmpty()) {
        std::fprintf(stderr, "bench_printing: no fonts installed\n");
        return 1;
    }
    std::vector<int> counts {10, 100, int(g_families.size())};
    // std::unique drops only neighbouring duplicates, so the sort comes first. With exactly 100
    // families, {10, 100, 100} becomes {10, 100}, and no benchmark is registered twice.
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    for (int n : counts) {
        benchmark::RegisterBenchmark(("sample_sheets/" + std::to_string(n)).c_str(),
                                     BM_SampleSheets)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->UseRealTime();
        // Has the same count and repetitions as the sheets, so that printSummary() finds a partner
        // for each entry. Real time is used for both, so waiting on the file counts as well as
        // processor time.
        benchmark::RegisterBenchmark(("floor/" + std::to_string(n)).c_str(), BM_Floor)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
