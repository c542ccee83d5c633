// "包含此字符的字体" over 2,000 generated families and the machine's Chinese fonts: the
// index built at the first question (fontconfig has read its configuration at start-up, as
// in the program), a question to the built index, and reading one font's information.
#include "benchsupport.h"

#include "charmap/fontinfo/fontinfo.h"
#include "charmap/fontinfo/fontsource.h"

#include <QEventLoop>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace lettrino::fontinfo;

const char *const kSetup = LETTRINO_BENCH_FONT_DIR "/families-2000.conf";

bool waitBuilt(CharacterFontIndex &index)
{
    if (index.isBuilt())
        return true;
    QEventLoop loop;
    QObject::connect(&index, &CharacterFontIndex::built, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    index.build();
    loop.exec();
    return index.isBuilt();
}

void BM_IndexFirstQuestion(benchmark::State &state)
{
    const QStringList listed = QFontDatabase::families();
    for (auto _ : state) {
        CharacterFontIndex index;
        if (!waitBuilt(index)) {
            state.SkipWithError("the index was not built");
            return;
        }
        benchmark::DoNotOptimize(CharacterFontIndex::listedAmong(listed, index.familiesWith(0x4E2D)));
    }
    state.counters["families"] = double(listed.size());
}
BENCHMARK(BM_IndexFirstQuestion)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_IndexLaterQuestion(benchmark::State &state)
{
    const QStringList listed = QFontDatabase::families();
    CharacterFontIndex index;
    if (!waitBuilt(index)) {
        state.SkipWithError("the index was not built");
        return;
    }
    char32_t codePoint = 0x4E00;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CharacterFontIndex::listedAmong(listed, index.familiesWith(codePoint)));
        codePoint = codePoint == 0x9FFF ? 0x4E00 : codePoint + 1;
    }
}
BENCHMARK(BM_IndexLaterQuestion)->Unit(benchmark::kMillisecond);

// The dialog's facts for a large CJK font of the machine, every block's coverage counted.
void BM_ReadFontInfoCjk(benchmark::State &state)
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setStyleStrategy(QFont::NoFontMerging);
    const QRawFont face = QRawFont::fromFont(font);
    if (!face.isValid() || face.familyName() != QLatin1String("Noto Sans CJK SC")) {
        state.SkipWithError("Noto Sans CJK SC is not installed");
        return;
    }
    unicodeBlocks();
    for (auto _ : state)
        benchmark::DoNotOptimize(readFontInfo(face.familyName(), face, fontFilesOf(face.familyName())));
}
BENCHMARK(BM_ReadFontInfoCjk)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!QFile::exists(QString::fromUtf8(kSetup))) {
        std::fprintf(stderr, "bench_fontinfo: %s is missing; bench/run builds it\n", kSetup);
        return 1;
    }
    // Before Qt reads fontconfig's configuration.
    qputenv("FONTCONFIG_FILE", kSetup);
    lettrino::bench::useOffscreenDesktop();
    return lettrino::bench::runBenchmarks(argc, argv);
}
