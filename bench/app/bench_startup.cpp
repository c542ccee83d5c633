// Start-up of the whole program to its first painted frame against an empty Qt main
// window, the floor: in this process (fonts and libraries warm), as fresh processes of
// the same start-up, and as the real program binary read through Qt's painting log.
#include "benchsupport.h"
#include "launchclock.h"

#include "app/mainwindow.h"
#include "charmap/fontviewwindow.h"

#include <QElapsedTimer>
#include <QMainWindow>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace lettrino;

constexpr int kInProcessPairs = 40;
constexpr int kProcessPairs = 30;
constexpr int kLoggedPairs = 20;

double floorInProcess()
{
    QElapsedTimer timer;
    timer.start();
    auto window = std::make_unique<QMainWindow>();
    bench::PaintCounter paints(window.get());
    window->showMaximized();
    paints.waitBeyond(0);
    return double(timer.nsecsElapsed()) / 1e6;
}

double lettrinoInProcess()
{
    QElapsedTimer timer;
    timer.start();
    auto window = std::make_unique<fmMain>();
    window->Form_Load();
    bench::PaintCounter paints(window->grid()->viewport());
    window->showMaximized();
    paints.waitBeyond(0);
    return double(timer.nsecsElapsed()) / 1e6;
}

void setRatioCounters(benchmark::State &state, const std::vector<double> &floor,
                      const std::vector<double> &program)
{
    const double floorMedian = bench::summarise(floor).median;
    const double programMedian = bench::summarise(program).median;
    state.counters["floor_ms"] = floorMedian;
    state.counters["lettrino_ms"] = programMedian;
    state.counters["ratio"] = programMedian / floorMedian;
}

// Each iteration makes one empty window and one main window, alternately first, so that
// drift in the machine's load falls on both alike. The time is the main window's.
void BM_StartupInProcess(benchmark::State &state)
{
    floorInProcess(); // the first window of a process loads styles and fonts for all
    lettrinoInProcess();
    std::vector<double> floor, program;
    bool floorFirst = true;
    for (auto _ : state) {
        double lettrinoMs = 0.0;
        if (floorFirst) {
            floor.push_back(floorInProcess());
            lettrinoMs = lettrinoInProcess();
        } else {
            lettrinoMs = lettrinoInProcess();
            floor.push_back(floorInProcess());
        }
        floorFirst = !floorFirst;
        program.push_back(lettrinoMs);
        state.SetIterationTime(lettrinoMs / 1e3);
    }
    setRatioCounters(state, floor, program);
}
BENCHMARK(BM_StartupInProcess)
    ->Iterations(kInProcessPairs)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Fresh processes: the floor program and the program's start-up as its main() runs it,
// each from launch to its first painted frame.
void BM_StartupProcess(benchmark::State &state)
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    std::vector<double> floor, program, loaded;
    bool floorFirst = true;
    for (auto _ : state) {
        bench::ChildFigures floorRun, programRun;
        if (floorFirst) {
            floorRun = bench::runReportingChild(LETTRINO_FLOOR_PROGRAM, {}, environment);
            programRun = bench::runReportingChild(LETTRINO_PROBE_PROGRAM, {}, environment);
        } else {
            programRun = bench::runReportingChild(LETTRINO_PROBE_PROGRAM, {}, environment);
            floorRun = bench::runReportingChild(LETTRINO_FLOOR_PROGRAM, {}, environment);
        }
        floorFirst = !floorFirst;
        if (!floorRun.ok() || !programRun.ok()) {
            state.SkipWithError((floorRun.error + programRun.error).toStdString().c_str());
            return;
        }
        floor.push_back(floorRun.value(QStringLiteral("first_paint_ms")));
        program.push_back(programRun.value(QStringLiteral("first_paint_ms")));
        loaded.push_back(programRun.value(QStringLiteral("loaded_ms")));
        state.SetIterationTime(program.back() / 1e3);
    }
    setRatioCounters(state, floor, program);
    state.counters["lettrino_loaded_ms"] = bench::summarise(loaded).median;
}
BENCHMARK(BM_StartupProcess)
    ->Iterations(kProcessPairs)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The real program binary, which has no way of its own to say when it has painted: Qt's
// painting log tells when the first frame with the grid in it was flushed. The floor is
// measured the same way, so both carry the log's cost.
void BM_StartupRealBinary(benchmark::State &state)
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    std::vector<double> floor, program;
    for (auto _ : state) {
        QString error;
        floor.push_back(bench::firstFlushFromLog(
            LETTRINO_FLOOR_PROGRAM, QStringLiteral("QMainWindow"), environment, &error));
        program.push_back(bench::firstFlushFromLog(
            LETTRINO_PROGRAM, QStringLiteral("lettrino::FontViewWindow"), environment, &error));
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        state.SetIterationTime(program.back() / 1e3);
    }
    setRatioCounters(state, floor, program);
}
BENCHMARK(BM_StartupRealBinary)
    ->Iterations(kLoggedPairs)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return lettrino::bench::runBenchmarks(argc, argv);
}
