// One page step of the character map as the user makes it: the Click of "&>>", the
// navigation, SetUpType and the grid's repaint, swept over every page of the code space.
#include "benchsupport.h"

#include "app/fmmain.h"
#include "app/fontlistbox.h"
#include "charmap/fontviewwindow.h"
#include "charmap/pagemodel.h"

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace lettrino;

// Every page that the steps visit, counted by stepping once round the code space.
int pagesInCodeSpace()
{
    int pages = 0;
    std::int32_t page = 0;
    do {
        page = PageModel::step(page, PageModel::Step::PageDown);
        ++pages;
    } while (page != 0);
    return pages;
}

QString hex(std::int32_t value)
{
    return QStringLiteral("U+") + QString::number(value, 16).toUpper();
}

// A sweep of "&>>" from page 0 round to page 0 in the given face (empty: the face that
// start-up chose). Each iteration is one step; the time is the step to its painted frame.
void pageStepSweep(benchmark::State &state, const QString &face)
{
    fmMain window;
    window.Form_Load();
    window.showMaximized();
    bench::PaintCounter gridPaints(window.grid()->viewport());
    if (!gridPaints.waitBeyond(0)) {
        state.SkipWithError("the grid was never painted");
        return;
    }
    if (!face.isEmpty()) {
        const auto found = window.fontList()->findItems(face, Qt::MatchExactly);
        if (found.isEmpty()) {
            state.SkipWithError("face not in the font list");
            return;
        }
        const int before = gridPaints.count();
        window.fontList()->setCurrentItem(found.first());
        gridPaints.waitBeyond(before);
    }
    auto *pageDown = window.findChild<QPushButton *>(QStringLiteral("cmPageDown"));

    std::vector<double> steps;
    std::vector<std::int32_t> pages;
    QElapsedTimer timer;
    for (auto _ : state) {
        const int before = gridPaints.count();
        timer.start();
        pageDown->click();
        if (!gridPaints.waitBeyond(before)) {
            state.SkipWithError("a page step was never painted");
            return;
        }
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1e3);
        steps.push_back(ms);
        pages.push_back(window.pageBase());
    }
    if (window.pageBase() != 0) {
        state.SkipWithError("the sweep did not come back to page 0");
        return;
    }

    const bench::Summary summary = bench::summarise(steps);
    state.counters["median_ms"] = summary.median;
    state.counters["p99_ms"] = summary.p99;
    state.counters["worst_ms"] = summary.worst;
    state.counters["pages"] = double(summary.count);
    state.SetLabel(QStringLiteral("%1, worst page %2")
                       .arg(window.grid()->FontName(), hex(pages[summary.worstIndex]))
                       .toStdString());
}

void registerSweeps()
{
    const int pages = pagesInCodeSpace();
    const auto sweep = [pages](const char *name, const QString &face) {
        benchmark::RegisterBenchmark(name, pageStepSweep, face)
            ->Iterations(pages)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    sweep("PageStepSweep/startup_font", QString());
    // A face with tens of thousands of glyphs draws real glyphs on most pages below
    // 0x30000 instead of missing-glyph boxes: the heaviest common case.
    const QString cjk = QStringLiteral("Noto Sans CJK SC");
    if (QFontDatabase::families().contains(cjk))
        sweep("PageStepSweep/cjk_font", cjk);
}

} // namespace

int main(int argc, char **argv)
{
    return lettrino::bench::runBenchmarks(argc, argv, registerSweeps);
}
