// The font list: GetFonts and the whole start-up with many installed families, as fresh
// processes over private font setups of growing size; and a font switch, from a click on
// one entry of the list through SizeRows to the grid's repaint.
#include "benchsupport.h"

#include "app/mainwindow.h"
#include "app/fontlistbox.h"
#include "charmap/fontviewwindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

using namespace lettrino;

constexpr int kProcessRounds = 12;

struct FontSetup
{
    QString name;
    QString fontconfigFile; // empty: the machine's own fonts
    int generatedFamilies = 0;
};

// The machine's fonts, then the generated setups from the smallest to the largest.
std::vector<FontSetup> fontSetups()
{
    std::vector<FontSetup> setups = {{QStringLiteral("machine"), QString(), 0}};
    const QDir dir(QStringLiteral(LETTRINO_BENCH_FONT_DIR));
    const QRegularExpression pattern(QStringLiteral("^families-(\\d+)\\.conf$"));
    std::vector<FontSetup> generated;
    for (const QString &file : dir.entryList({QStringLiteral("families-*.conf")}, QDir::Files)) {
        const QRegularExpressionMatch match = pattern.match(file);
        if (match.hasMatch())
            generated.push_back({match.captured(1), dir.filePath(file), match.captured(1).toInt()});
    }
    std::sort(generated.begin(), generated.end(), [](const FontSetup &a, const FontSetup &b) {
        return a.generatedFamilies < b.generatedFamilies;
    });
    setups.insert(setups.end(), generated.begin(), generated.end());
    return setups;
}

struct ScalingRow
{
    QString setup;
    double families = 0.0;
    double qtFamiliesMs = 0.0;
    double fillMs = 0.0;
    double getFontsMs = 0.0;
    double startupMs = 0.0;
    double floorMs = 0.0;
};

std::vector<ScalingRow> scalingRows;

// Per round, three fresh processes in turn: Qt's enumeration and GetFonts timed alone,
// the program's start-up to its first frame, and the floor: an empty window that first
// enumerates the fonts.
void manyFonts(benchmark::State &state, const FontSetup &setup)
{
    const QProcessEnvironment environment = bench::environmentWithFonts(setup.fontconfigFile);
    const QString probe = QStringLiteral(LETTRINO_PROBE_PROGRAM);
    const QString floorProgram = QStringLiteral(LETTRINO_FLOOR_PROGRAM);
    // The first reading of a font setup's cache files comes from the disk.
    bench::runReportingChild(probe, {}, environment);

    std::vector<double> families, qtFamilies, fill, getFonts, startup, floor;
    for (auto _ : state) {
        const bench::ChildFigures timed
            = bench::runReportingChild(probe, {QStringLiteral("getfonts")}, environment);
        const bench::ChildFigures program = bench::runReportingChild(probe, {}, environment);
        const bench::ChildFigures empty
            = bench::runReportingChild(floorProgram, {QStringLiteral("families")}, environment);
        for (const bench::ChildFigures *run : {&timed, &program, &empty}) {
            if (!run->ok()) {
                state.SkipWithError(run->error.toStdString().c_str());
                return;
            }
        }
        if (timed.value(QStringLiteral("entries")) != timed.value(QStringLiteral("families"))) {
            state.SkipWithError("GetFonts did not list every family");
            return;
        }
        families.push_back(timed.value(QStringLiteral("families")));
        qtFamilies.push_back(timed.value(QStringLiteral("families_ms")));
        fill.push_back(timed.value(QStringLiteral("fill_ms")));
        getFonts.push_back(timed.value(QStringLiteral("getfonts_ms")));
        startup.push_back(program.value(QStringLiteral("first_paint_ms")));
        floor.push_back(empty.value(QStringLiteral("first_paint_ms")));
        state.SetIterationTime(startup.back() / 1e3);
    }

    ScalingRow row;
    row.setup = setup.name;
    row.families = bench::summarise(families).median;
    row.qtFamiliesMs = bench::summarise(qtFamilies).median;
    row.fillMs = bench::summarise(fill).median;
    row.getFontsMs = bench::summarise(getFonts).median;
    row.startupMs = bench::summarise(startup).median;
    row.floorMs = bench::summarise(floor).median;
    scalingRows.push_back(row);

    state.counters["families"] = row.families;
    state.counters["qt_families_ms"] = row.qtFamiliesMs;
    state.counters["fill_ms"] = row.fillMs;
    state.counters["getfonts_ms"] = row.getFontsMs;
    state.counters["getfonts_ms_per_1000"] = row.getFontsMs / row.families * 1000.0;
    state.counters["startup_ms"] = row.startupMs;
    state.counters["floor_ms"] = row.floorMs;
    state.counters["ratio"] = row.startupMs / row.floorMs;
}

// One pass over every entry makes each face's first appearance (its file opened, its
// glyphs rendered); a second pass finds them loaded. Entry 0 comes last in each pass so
// that every click changes the selection.
void fontSwitch(benchmark::State &state)
{
    fmMain window;
    window.Form_Load();
    window.showMaximized();
    FontListBox *list = window.fontList();
    bench::PaintCounter gridPaints(window.grid()->viewport());
    if (!gridPaints.waitBeyond(0) || list->count() < 2) {
        state.SkipWithError("needs a painted grid and two fonts at least");
        return;
    }
    const int entries = list->count();

    std::vector<double> cold, warm;
    std::vector<QString> faces;
    int unpainted = 0;
    int step = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        const int row = (step % entries + 1) % entries;
        QListWidgetItem *item = list->item(row);
        list->scrollToItem(item);
        QCoreApplication::processEvents();
        const QPoint centre = list->visualItemRect(item).center();

        const int before = gridPaints.count();
        timer.start();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        // A face that the grid already shows needs no repaint.
        if (!gridPaints.waitBeyond(before, 2000))
            ++unpainted;
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1e3);
        (step < entries ? cold : warm).push_back(ms);
        if (step < entries)
            faces.push_back(item->text());
        ++step;
    }
    const bench::Summary first = bench::summarise(cold);
    const bench::Summary again = bench::summarise(warm);
    state.counters["first_median_ms"] = first.median;
    state.counters["first_worst_ms"] = first.worst;
    state.counters["again_median_ms"] = again.median;
    state.counters["again_worst_ms"] = again.worst;
    state.counters["unpainted"] = unpainted;
    state.SetLabel(QStringLiteral("%1 fonts, slowest first switch to %2")
                       .arg(entries)
                       .arg(faces.empty() ? QString() : faces[first.worstIndex])
                       .toStdString());
}

void registerBenchmarks()
{
    for (const FontSetup &setup : fontSetups()) {
        const std::string name = "ManyFonts/" + setup.name.toStdString();
        benchmark::RegisterBenchmark(name.c_str(), manyFonts, setup)
            ->Iterations(kProcessRounds)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    const int entries = int(QFontDatabase::families().size());
    benchmark::RegisterBenchmark("FontSwitch", fontSwitch)
        ->Iterations(2 * std::max(entries, 2))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// Growth over the generated setups: the extra milliseconds for each further 1,000
// families between one setup and the next. Equal figures mean linear growth.
void printGrowth()
{
    if (scalingRows.empty())
        return;
    std::printf("\nFont list with many families (medians of %d rounds, ms)\n", kProcessRounds);
    std::printf("%-8s %9s %9s %9s %9s %9s %9s %11s %6s\n", "setup", "families", "Qt enum",
                "fill list", "GetFonts", "per 1000", "start-up", "floor+enum", "ratio");
    for (const ScalingRow &row : scalingRows)
        std::printf("%-8s %9.0f %9.2f %9.2f %9.2f %9.2f %9.2f %11.2f %6.2f\n",
                    qPrintable(row.setup), row.families, row.qtFamiliesMs, row.fillMs,
                    row.getFontsMs, row.getFontsMs / row.families * 1000.0, row.startupMs,
                    row.floorMs, row.startupMs / row.floorMs);
    if (scalingRows.size() < 3) {
        std::printf("No generated setups: build them with "
                    "cmake --build --preset default --target lettrino_bench_fonts\n");
        return;
    }
    std::printf("\nExtra ms per further 1000 families\n%-12s %9s %9s %9s %9s %11s\n", "from..to",
                "Qt enum", "fill list", "GetFonts", "start-up", "floor+enum");
    for (std::size_t i = 2; i < scalingRows.size(); ++i) {
        const ScalingRow &a = scalingRows[i - 1];
        const ScalingRow &b = scalingRows[i];
        const double per = 1000.0 / (b.families - a.families);
        const QString span = a.setup + QStringLiteral("..") + b.setup;
        std::printf("%-12s %9.2f %9.2f %9.2f %9.2f %11.2f\n", qPrintable(span),
                    (b.qtFamiliesMs - a.qtFamiliesMs) * per, (b.fillMs - a.fillMs) * per,
                    (b.getFontsMs - a.getFontsMs) * per, (b.startupMs - a.startupMs) * per,
                    (b.floorMs - a.floorMs) * per);
    }
}

} // namespace

int main(int argc, char **argv)
{
    return lettrino::bench::runBenchmarks(argc, argv, registerBenchmarks, printGrowth);
}
