// One page step of the character map as the user makes it: the Click of "&>>", the
// navigation, SetUpType and the grid's repaint, swept over every page of the code space;
// and the cell texts of a page alone, by the grid's cell painter and by drawText().
#include "benchsupport.h"

#include "app/mainwindow.h"
#include "app/fontlistbox.h"
#include "charmap/celltextpainter.h"
#include "charmap/fontviewwindow.h"
#include "charmap/pagemodel.h"

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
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

// The text of one page's 256 cells in 11 points of a face, drawn by the grid's cell
// painter or, for comparison, by drawText() alone, over every page of the code space.
// A first sweep rasterises every glyph, so that the figures compare the drawing alone.
void cellTextSweep(benchmark::State &state, const QString &face, bool cellPainter)
{
    QFont font(face);
    font.setPointSizeF(11);
    font.setStyleStrategy(QFont::NoFontMerging);
    const QFontMetrics metrics(font);
    const QSize cell(metrics.maxWidth() + 6, metrics.height() + 6);
    QImage image(cell * 16, QImage::Format_ARGB32_Premultiplied);
    CellTextPainter painter;
    const auto drawPage = [&](std::int32_t page) {
        image.fill(Qt::white);
        QPainter p(&image);
        for (char32_t i = 0; i < 256; ++i) {
            const char32_t character = char32_t(page) + i;
            const QString text = QString::fromUcs4(&character, 1);
            const QRect rect(QPoint(int(i % 16) * cell.width(), int(i / 16) * cell.height()), cell);
            if (cellPainter) {
                painter.paint(p, font, Qt::black, rect, Qt::AlignCenter, text);
            } else {
                p.setFont(font);
                p.setPen(Qt::black);
                p.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
            }
        }
    };
    std::vector<std::int32_t> pages;
    std::int32_t page = 0;
    do {
        pages.push_back(page);
        drawPage(page);
        page = PageModel::step(page, PageModel::Step::PageDown);
    } while (page != 0);

    std::vector<double> times;
    QElapsedTimer timer;
    std::size_t next = 0;
    for (auto _ : state) {
        timer.start();
        drawPage(pages[next++ % pages.size()]);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1e3);
        times.push_back(ms);
    }
    const bench::Summary summary = bench::summarise(times);
    state.counters["median_ms"] = summary.median;
    state.counters["worst_ms"] = summary.worst;
    state.SetLabel(QFontInfo(font).family().toStdString());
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

    const QString face = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    const auto text = [pages](const char *name, const QString &family, bool cellPainter) {
        benchmark::RegisterBenchmark(name, cellTextSweep, family, cellPainter)
            ->Iterations(pages)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    text("CellTextSweep/cell_painter", face, true);
    text("CellTextSweep/draw_text", face, false);
    if (QFontDatabase::families().contains(cjk)) {
        text("CellTextSweep/cjk_cell_painter", cjk, true);
        text("CellTextSweep/cjk_draw_text", cjk, false);
    }
}

} // namespace

int main(int argc, char **argv)
{
    return lettrino::bench::runBenchmarks(argc, argv, registerSweeps);
}
