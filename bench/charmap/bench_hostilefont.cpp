// The main window showing a font whose glyphs are enormous for its em, one benchmark a
// shape (the tests' blocks, diamonds and triangles of tests/support/make_huge_font.py) and
// size: the size typed into the size box, then one page after another, each timed from
// the page's choice to its painted frame. Every page of such a font draws huge glyphs in
// every cell (its missing-glyph form is huge too), so a handful of pages across the code
// space stand for all of them.
//
//   bench_hostilefont [--benchmark_filter=diamond]
#include "benchsupport.h"

#include "app/fontcatalog.h"
#include "app/mainwindow.h"
#include "charmap/charactermap.h"
#include "charmap/fontviewwindow.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFontDatabase>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace lettrino;

class OneFont : public FontCatalog
{
public:
    explicit OneFont(QString name) : m_name(std::move(name)) { }
    int count() override { return 1; }
    QString name(int) override { return m_name; }

private:
    QString m_name;
};

// Pages of the first plane, of the CJK block, of a supplementary plane and the last one.
const std::int32_t kPages[] = {0x0, 0x100, 0x4E00, 0xE000, 0x10000, 0x1F600, 0x10FF00};

void pageDraw(benchmark::State &state, const QString &fontFile, const QString &size)
{
    const int id = QFontDatabase::addApplicationFont(fontFile);
    if (id < 0) {
        state.SkipWithError("the font file cannot be loaded");
        return;
    }
    const QString family = QFontDatabase::applicationFontFamilies(id).value(0);
    {
        fmMain window(std::make_unique<OneFont>(family));
        window.Form_Load();
        window.showMaximized();
        bench::PaintCounter gridPaints(window.grid()->viewport());
        if (!gridPaints.waitBeyond(0, 600000)) {
            state.SkipWithError("the grid was never painted");
            return;
        }
        auto *sizeBox = window.findChild<QComboBox *>(QStringLiteral("cbFontSize"));
        QElapsedTimer timer;
        timer.start();
        int before = gridPaints.count();
        sizeBox->setEditText(size);
        if (window.grid()->FontSize() != size.toFloat() || !gridPaints.waitBeyond(before, 600000)) {
            state.SkipWithError("the size was not shown");
            return;
        }
        state.counters["size_change_ms"] = double(timer.nsecsElapsed()) / 1e6;

        std::vector<double> times;
        std::size_t next = 0;
        for (auto _ : state) {
            // Page 0 is shown already; each step goes to another page.
            const std::int32_t page = kPages[++next % std::size(kPages)];
            before = gridPaints.count();
            timer.start();
            window.characterMap().showPageOf(page);
            if (!gridPaints.waitBeyond(before, 600000)) {
                state.SkipWithError("a page was never painted");
                break;
            }
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            state.SetIterationTime(ms / 1e3);
            times.push_back(ms);
        }
        if (!times.empty()) {
            const bench::Summary summary = bench::summarise(times);
            state.counters["median_ms"] = summary.median;
            state.counters["worst_ms"] = summary.worst;
        }
        state.SetLabel(family.toStdString());
    }
    QFontDatabase::removeApplicationFont(id);
}

void registerPageDraws()
{
    const struct
    {
        const char *shape;
        const char *file;
    } fonts[] = {
        {"block", LETTRINO_BENCH_HOSTILE_FONT},
        {"diamond", LETTRINO_BENCH_DIAMOND_FONT},
        {"triangle", LETTRINO_BENCH_TRIANGLE_FONT},
    };
    for (const auto &font : fonts) {
        for (const char *size : {"1", "11", "72", "1000"}) {
            const std::string name
                = std::string("HostilePageDraw/") + font.shape + "/" + size + "pt";
            benchmark::RegisterBenchmark(name.c_str(), pageDraw, QString::fromUtf8(font.file),
                                         QString::fromLatin1(size))
                ->Iterations(2 * std::size(kPages))
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    return lettrino::bench::runBenchmarks(argc, argv, registerPageDraws);
}
