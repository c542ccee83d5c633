// One page step of the character map as the user makes it: a click on ">>" (or "<<"), the
// navigation, SetUpType and the grid's repaint, swept over every page of the code space:
// as the first visit of each page, as the first visit after the grid drew the page ahead,
// and once more with its glyphs rasterised. Beside them, what a first visit cannot go
// below: the cell texts of a page alone, drawn as the grid draws them with drawText(), and
// their glyphs alone, rasterised or drawn as glyph runs.
#include "benchsupport.h"

#include "app/mainwindow.h"
#include "app/fontlistbox.h"
#include "charmap/characters/characterdetailspopup.h"
#include "charmap/fontviewwindow.h"
#include "charmap/pagemodel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRawFont>
#include <QSet>
#include <QThread>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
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

// A sweep of ">>" from page 0 round to page 0 in the given face (empty: the face that
// start-up chose). Each iteration is one step; the time is the step to its painted frame.
// A cold sweep steps to pages never drawn. A warm sweep goes round once unmeasured first,
// so that its figures leave out the rasterising of glyphs seen for the first time, which
// any way of drawing them pays. A prefetched sweep visits each page for the first time,
// but after the grid has drawn it ahead while idle; a prefetched sweep back does the same
// with "<<", round the other way.
enum class Sweep { Cold, Warm, Prefetched, PrefetchedBack };

// The faces whose glyphs a sweep of this process has drawn: Qt keeps them for the
// process, so that a later cold or prefetched sweep of the same face would be warm.
QSet<QString> &facesSwept()
{
    static QSet<QString> faces;
    return faces;
}

void pageStepSweep(benchmark::State &state, const QString &face, Sweep sweep)
{
    const bool warm = sweep == Sweep::Warm;
    const bool prefetched = sweep == Sweep::Prefetched || sweep == Sweep::PrefetchedBack;
    fmMain window;
    window.Form_Load();
    // Only the prefetched sweeps let the grid draw the pages beside it ahead; the others
    // measure steps to pages that were never drawn, ahead or otherwise.
    window.grid()->setPrefetchEnabled(prefetched);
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
        if (sweep != Sweep::Warm && facesSwept().contains(face)) {
            state.SkipWithError("an earlier sweep drew this face: run this one alone, with "
                                "--benchmark_filter");
            return;
        }
        facesSwept().insert(face);
        const int before = gridPaints.count();
        window.fontList()->setCurrentItem(found.first());
        gridPaints.waitBeyond(before);
    }
    auto *pageDown = window.findChild<QPushButton *>(QStringLiteral("cmPageDown"));
    auto *step = sweep == Sweep::PrefetchedBack
        ? window.findChild<QPushButton *>(QStringLiteral("cmPageUp"))
        : pageDown;
    if (warm) {
        do {
            const int before = gridPaints.count();
            pageDown->click();
            if (!gridPaints.waitBeyond(before)) {
                state.SkipWithError("a page step was never painted");
                return;
            }
        } while (window.pageBase() != 0);
    }

    std::vector<double> steps;
    std::vector<double> aheads;
    std::vector<std::int32_t> pages;
    QElapsedTimer timer;
    for (auto _ : state) {
        // A pause after each step, as a reader makes, long enough for the drawing ahead;
        // how long that drawing took is a figure of its own.
        if (prefetched) {
            timer.start();
            while (window.grid()->prefetchPending())
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            aheads.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        const int before = gridPaints.count();
        timer.start();
        step->click();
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
    if (!aheads.empty()) {
        const bench::Summary ahead = bench::summarise(aheads);
        state.counters["ahead_median_ms"] = ahead.median;
        state.counters["ahead_worst_ms"] = ahead.worst;
    }
    state.SetLabel(QStringLiteral("%1, worst page %2")
                       .arg(window.grid()->FontName(), hex(pages[summary.worstIndex]))
                       .toStdString());
}

// The pages of the code space, in the order the steps visit them.
std::vector<std::int32_t> codeSpacePages()
{
    std::vector<std::int32_t> pages;
    std::int32_t page = 0;
    do {
        pages.push_back(page);
        page = PageModel::step(page, PageModel::Step::PageDown);
    } while (page != 0);
    return pages;
}

// Draws every page of the code space with what setUp returns, timing each, on a thread of
// its own: Qt keeps fonts and their glyphs a thread, so that no glyph that another
// benchmark of this process drew is there, and a cold sweep is cold whatever ran before
// it. A warm sweep draws every page once unmeasured first. Then reports the times as the
// benchmark's iterations, one a page, and the family as setUp names it.
void sweepOnFreshThread(benchmark::State &state, bool warm,
                        const std::function<std::function<void(std::int32_t)>(QString &)> &setUp)
{
    const std::vector<std::int32_t> pages = codeSpacePages();
    std::vector<double> times;
    QString family;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        const std::function<void(std::int32_t)> drawPage = setUp(family);
        if (warm) {
            for (const std::int32_t page : pages)
                drawPage(page);
        }
        QElapsedTimer timer;
        for (const std::int32_t page : pages) {
            timer.start();
            drawPage(page);
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }));
    thread->start();
    thread->wait();

    std::size_t next = 0;
    for (auto _ : state)
        state.SetIterationTime(times[next++ % times.size()] / 1e3);
    const bench::Summary summary = bench::summarise(times);
    state.counters["median_ms"] = summary.median;
    state.counters["p99_ms"] = summary.p99;
    state.counters["worst_ms"] = summary.worst;
    state.SetLabel(QStringLiteral("%1, worst page %2")
                       .arg(family, hex(pages[summary.worstIndex]))
                       .toStdString());
}

// The grid font: a face alone at 11 points, and the size of a cell of it.
QFont gridFont(const QString &face)
{
    QFont font(face);
    font.setPointSizeF(11);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QSize cellSize(const QFont &font)
{
    const QFontMetrics metrics(font);
    return QSize(metrics.maxWidth() + 6, metrics.height() + 6);
}

// The text of one page's 256 cells in 11 points of a face, drawn as the grid's cells are,
// over every page of the code space. A warm sweep shows the drawing alone; a cold one,
// where every page draws glyphs never drawn before, what a first visit of a page draws.
void cellTextSweep(benchmark::State &state, const QString &face, bool cold)
{
    sweepOnFreshThread(state, !cold, [face](QString &family) {
        const QFont font = gridFont(face);
        family = QFontInfo(font).family();
        const QSize cell = cellSize(font);
        auto image = std::make_shared<QImage>(cell * 16, QImage::Format_ARGB32_Premultiplied);
        return [font, cell, image](std::int32_t page) {
            image->fill(Qt::white);
            QPainter p(image.get());
            p.setFont(font);
            p.setPen(Qt::black);
            for (char32_t i = 0; i < 256; ++i) {
                const char32_t character = char32_t(page) + i;
                const QString text = QString::fromUcs4(&character, 1);
                const QRect rect(QPoint(int(i % 16) * cell.width(), int(i / 16) * cell.height()),
                                 cell);
                p.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
            }
        };
    });
}

// The glyphs of one page's 256 cells alone, in 11 points of a face as the grid draws
// them: each code point's glyph from the face's character map, with no text layout. Over
// every page of the code space, each page's glyphs never rasterised before: what a first
// visit of a page cannot go below. "Raster" only makes each glyph's coverage mask, one
// FreeType load and render a glyph. "Run" draws each glyph centred in its cell as the
// grid's text is, through the painter's glyph cache; the advance that centring needs
// costs Qt 6.4 a second load of each glyph, for its metrics, kept apart from the
// rendered one.
enum class GlyphSweep { Raster, Run };

void glyphSweep(benchmark::State &state, const QString &face, GlyphSweep kind)
{
    sweepOnFreshThread(state, false, [face, kind](QString &family) {
        const QFont font = gridFont(face);
        family = QFontInfo(font).family();
        const QSize cell = cellSize(font);
        auto image = std::make_shared<QImage>(cell * 16, QImage::Format_ARGB32_Premultiplied);
        // The font as it draws on the image, whose resolution is the screen's.
        const QRawFont raw = QRawFont::fromFont(QFont(font, image.get()));
        return [kind, cell, image, raw](std::int32_t page) {
            QList<quint32> glyphs;
            for (char32_t i = 0; i < 256; ++i) {
                const char32_t character = char32_t(page) + i;
                const QString text = QString::fromUcs4(&character, 1);
                quint32 glyph[2] = {0, 0};
                int count = 2;
                const bool one
                    = raw.glyphIndexesForChars(text.constData(), int(text.size()), glyph, &count)
                    && count == 1;
                glyphs.append(one ? glyph[0] : 0);
            }
            if (kind == GlyphSweep::Raster) {
                for (const quint32 glyph : glyphs)
                    benchmark::DoNotOptimize(raw.alphaMapForGlyph(glyph, QRawFont::PixelAntialiasing));
                return;
            }
            image->fill(Qt::white);
            QPainter p(image.get());
            p.setPen(Qt::black);
            const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
            QGlyphRun run;
            run.setRawFont(raw);
            run.setPositions({QPointF(0, 0)});
            for (int i = 0; i < 256; ++i) {
                const QRect rect(QPoint(i % 16 * cell.width(), i / 16 * cell.height()), cell);
                run.setGlyphIndexes({glyphs[i]});
                p.drawGlyphRun(QPointF(rect.left() + (rect.width() - advances[i].x()) / 2,
                                       rect.top() + (rect.height() - raw.ascent() - raw.descent()) / 2
                                           + raw.ascent()),
                               run);
            }
        };
    });
}

// Opening the details popup on an ideograph: the details, the layout and the show; the
// goal is under 5 ms.
void detailsPopup(benchmark::State &state, const QString &face)
{
    QFont font = face.isEmpty() ? QFont() : QFont(face);
    font.setPointSize(11);
    const CellCoverage coverage(font);
    CharacterDetailsPopup popup;
    for (auto _ : state) {
        popup.showFor(0x4E2D, font, coverage, QRect(200, 200, 30, 30));
        popup.hide();
    }
    state.SetLabel(QFontInfo(font).family().toStdString());
}

// Ctrl+PageDown from U+20000, past which a face without supplementary ideographs has no
// glyph: the whole rest of the code space is searched before the step wraps to page 0.
void coveredPageStep(benchmark::State &state, const QString &face)
{
    const CellCoverage coverage(face.isEmpty() ? QFont() : QFont(face));
    const auto covered = [&coverage](std::int32_t base) {
        for (char32_t cp = char32_t(base); cp < char32_t(base) + 0x100; ++cp) {
            if (coverage.hasGlyph(cp))
                return true;
        }
        return false;
    };
    std::int32_t landed = 0;
    for (auto _ : state)
        landed = PageModel::nextCoveredPage(0x20000, PageModel::Step::PageDown, covered).value_or(-1);
    state.counters["landed_on"] = double(landed);
}

void registerSweeps()
{
    const int pages = pagesInCodeSpace();
    const auto sweep = [pages](const char *name, const QString &face, Sweep kind) {
        // The warm sweep's unmeasured round trip is not part of its iterations.
        benchmark::RegisterBenchmark(name, pageStepSweep, face, kind)
            ->Iterations(pages)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    // Start-up's face is a Latin one.
    sweep("PageStepSweep/startup_font", QString(), Sweep::Cold);
    sweep("PageStepSweep/startup_font_warm", QString(), Sweep::Warm);
    // A face with tens of thousands of glyphs draws real glyphs on most pages below
    // 0x30000 instead of missing-glyph boxes: the heaviest common case.
    const QString cjk = QStringLiteral("Noto Sans CJK SC");
    const bool haveCjk = QFontDatabase::families().contains(cjk);
    if (haveCjk) {
        sweep("PageStepSweep/cjk_font", cjk, Sweep::Cold);
        sweep("PageStepSweep/cjk_font_warm", cjk, Sweep::Warm);
        sweep("PageStepSweep/cjk_font_prefetched", cjk, Sweep::Prefetched);
        sweep("PageStepSweep/cjk_font_prefetched_back", cjk, Sweep::PrefetchedBack);
    }
    // A brush face, whose glyphs take the longest to rasterise of the common CJK faces.
    const QString brush = QStringLiteral("AR PL UKai CN");
    const bool haveBrush = QFontDatabase::families().contains(brush);
    if (haveBrush) {
        sweep("PageStepSweep/cjk_brush_font", brush, Sweep::Cold);
        sweep("PageStepSweep/cjk_brush_font_prefetched", brush, Sweep::Prefetched);
        sweep("PageStepSweep/cjk_brush_font_prefetched_back", brush, Sweep::PrefetchedBack);
    }

    const auto text = [pages](const char *name, const QString &family, bool cold) {
        benchmark::RegisterBenchmark(name, cellTextSweep, family, cold)
            ->Iterations(pages)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    benchmark::RegisterBenchmark("DetailsPopup/hanzi_startup_font", detailsPopup, QString())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CoveredPageStep/wrap_startup_font", coveredPageStep, QString())
        ->Unit(benchmark::kMillisecond);
    if (haveCjk) {
        benchmark::RegisterBenchmark("DetailsPopup/hanzi_cjk_font", detailsPopup, cjk)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("CoveredPageStep/wrap_cjk_font", coveredPageStep, cjk)
            ->Unit(benchmark::kMillisecond);
    }
    text("CellTextSweep/system_font",
         QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(), false);
    if (haveCjk) {
        text("CellTextSweep/cjk_font", cjk, false);
        text("CellTextSweep/cjk_font_cold", cjk, true);
    }
    if (haveBrush)
        text("CellTextSweep/cjk_brush_font_cold", brush, true);

    const auto glyphs = [pages](const char *name, const QString &family, GlyphSweep kind) {
        benchmark::RegisterBenchmark(name, glyphSweep, family, kind)
            ->Iterations(pages)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    if (haveCjk) {
        glyphs("GlyphRasterSweep/cjk_font_cold", cjk, GlyphSweep::Raster);
        glyphs("GlyphRunSweep/cjk_font_cold", cjk, GlyphSweep::Run);
    }
    if (haveBrush) {
        glyphs("GlyphRasterSweep/cjk_brush_font_cold", brush, GlyphSweep::Raster);
        glyphs("GlyphRunSweep/cjk_brush_font_cold", brush, GlyphSweep::Run);
    }
}

} // namespace

int main(int argc, char **argv)
{
    return lettrino::bench::runBenchmarks(argc, argv, registerSweeps);
}
