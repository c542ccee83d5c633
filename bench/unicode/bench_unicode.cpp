// The compiled Unicode tables: a character's name, category and block; the search over
// all names; and the bytes the tables add to a program, measured on two small programs
// that differ only in using them.
#include "charmap/unicode/charactersearch.h"
#include "charmap/unicode/characternotes.h"
#include "charmap/unicode/gotocharacter.h"
#include "charmap/unicode/hanzi.h"
#include "charmap/unicode/namesearch.h"
#include "charmap/unicode/unicodedata.h"

#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <elf.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace lettrino::unicode;

// Code points spread over the code space: every 97th, so stored names, CJK, Hangul,
// Tangut and code points without a name all come up in their real proportions.
const std::vector<char32_t> &spreadCodePoints()
{
    static const std::vector<char32_t> points = [] {
        std::vector<char32_t> list;
        for (char32_t cp = 0; cp <= kLastCodePoint; cp += 97)
            list.push_back(cp);
        return list;
    }();
    return points;
}

// Only code points with a stored name, the slowest kind to look up.
const std::vector<char32_t> &storedNameCodePoints()
{
    static const std::vector<char32_t> points = [] {
        std::vector<char32_t> list;
        for (char32_t cp = 0; cp <= kLastCodePoint; ++cp) {
            const QString name = characterName(cp);
            if (!name.isEmpty() && !name.contains(QLatin1String("IDEOGRAPH-"))
                && !name.startsWith(QLatin1String("HANGUL SYLLABLE")))
                list.push_back(cp);
        }
        return list;
    }();
    return points;
}

template <typename Lookup>
void lookupLoop(benchmark::State &state, const std::vector<char32_t> &points, Lookup lookup)
{
    std::size_t i = 0;
    for (auto _ : state) {
        lookup(points[i]);
        i = i + 1 == points.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}

void NameAsQString(benchmark::State &state)
{
    lookupLoop(state, spreadCodePoints(),
               [](char32_t cp) { benchmark::DoNotOptimize(characterName(cp)); });
}

void NameAsQStringStoredOnly(benchmark::State &state)
{
    lookupLoop(state, storedNameCodePoints(),
               [](char32_t cp) { benchmark::DoNotOptimize(characterName(cp)); });
}

void NameIntoBuffer(benchmark::State &state)
{
    char buffer[kMaxNameLength];
    lookupLoop(state, storedNameCodePoints(), [&](char32_t cp) {
        benchmark::DoNotOptimize(writeCharacterName(cp, buffer));
        benchmark::ClobberMemory();
    });
}

void CategoryAndBlock(benchmark::State &state)
{
    lookupLoop(state, spreadCodePoints(), [](char32_t cp) {
        benchmark::DoNotOptimize(generalCategory(cp));
        benchmark::DoNotOptimize(blockName(cp));
    });
}

// One search over all names; the time is per search.
void SearchAllNames(benchmark::State &state, const char *query)
{
    const QString words = QString::fromLatin1(query);
    qsizetype total = 0;
    for (auto _ : state) {
        const NameMatches matches = searchNames(words);
        total = matches.total;
        benchmark::DoNotOptimize(matches.codePoints.data());
    }
    state.counters["matches"] = double(total);
}

// One search over the whole database as the go-to box makes it on a key: names, aliases,
// notes, readings, radicals and definitions. The time is per key; the goal is 50 ms.
void SearchEverything(benchmark::State &state, const char *query)
{
    const QString text = QString::fromUtf8(query);
    qsizetype total = 0;
    for (auto _ : state) {
        const NameMatches matches = searchCharacters(text);
        total = matches.total;
        benchmark::DoNotOptimize(matches.codePoints.data());
    }
    state.counters["matches"] = double(total);
}

// What the go-to box does on each key of a typed text; the time is per key.
void GoToAsTyped(benchmark::State &state, const char *typedText)
{
    const QString typed = QString::fromUtf8(typedText);
    for (auto _ : state) {
        for (qsizetype length = 1; length <= typed.size(); ++length)
            benchmark::DoNotOptimize(parseGoTo(typed.left(length)).matches.total);
    }
    state.counters["per key"] = benchmark::Counter(
        double(typed.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// What the details of an ideograph read from the tables.
void HanziDetails(benchmark::State &state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(hanzi(0x4E2D));
        benchmark::DoNotOptimize(characterNotes(0x4E2D));
        benchmark::DoNotOptimize(gb18030Bytes(0x4E2D));
        benchmark::DoNotOptimize(unicodeAge(0x4E2D));
    }
}

// The bytes an ELF program loads: its allocated sections (code, read-only data, data),
// without the debug information that a RelWithDebInfo build adds to the file.
qint64 loadedBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = file.readAll();
    Elf64_Ehdr header;
    if (data.size() < qsizetype(sizeof header))
        return -1;
    std::memcpy(&header, data.constData(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return -1;
    qint64 bytes = 0;
    for (int i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section;
        const qint64 at = qint64(header.e_shoff) + qint64(i) * header.e_shentsize;
        if (at + qint64(sizeof section) > data.size())
            return -1;
        std::memcpy(&section, data.constData() + at, sizeof section);
        if ((section.sh_flags & SHF_ALLOC) && section.sh_type != SHT_NOBITS)
            bytes += qint64(section.sh_size);
    }
    return bytes;
}

void printSizes()
{
    const QString with = QStringLiteral(LETTRINO_PROBE_WITH_TABLES);
    const QString namesOnly = QStringLiteral(LETTRINO_PROBE_WITH_NAMES_ONLY);
    const QString without = QStringLiteral(LETTRINO_PROBE_WITHOUT_TABLES);
    const QString program = QStringLiteral(LETTRINO_PROGRAM);
    const double mib = 1024.0 * 1024.0;

    std::printf("\nBytes the Unicode tables add (budget for the names 2 MiB = %d bytes)\n",
                2 * 1024 * 1024);
    std::printf("%-44s %12zu  (%.2f MiB)\n", "generated arrays (tableBytes)", tableBytes(),
                double(tableBytes()) / mib);
    const qint64 loadedWith = loadedBytes(with), loadedWithout = loadedBytes(without);
    std::printf("%-44s %12lld\n", "probe without the tables, loaded", qlonglong(loadedWithout));
    std::printf("%-44s %12lld\n", "probe with every table, search and go-to, loaded",
                qlonglong(loadedWith));
    std::printf("%-44s %12lld  (%.2f MiB)\n", "added to the loaded program",
                qlonglong(loadedWith - loadedWithout), double(loadedWith - loadedWithout) / mib);
    std::printf("%-44s %12lld\n", "added to the file (with debug information)",
                qlonglong(QFileInfo(with).size() - QFileInfo(without).size()));
    const qint64 loadedNames = loadedBytes(namesOnly);
    std::printf("%-44s %12lld\n", "probe with the names and their search only",
                qlonglong(loadedNames));
    std::printf("%-44s %12lld  (%.2f MiB, goal under 6 MB)\n",
                "Unihan, GB 18030, aliases, notes and ages", qlonglong(loadedWith - loadedNames),
                double(loadedWith - loadedNames) / mib);
    std::printf("%-44s %12lld  (file %lld)\n", "lettrino today, loaded", qlonglong(loadedBytes(program)),
                qlonglong(QFileInfo(program).size()));
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RegisterBenchmark("Name/spread over the code space", NameAsQString);
    benchmark::RegisterBenchmark("Name/stored names only", NameAsQStringStoredOnly);
    benchmark::RegisterBenchmark("Name/stored names into a buffer", NameIntoBuffer);
    benchmark::RegisterBenchmark("CategoryAndBlock", CategoryAndBlock);
    for (const char *query : {"grinning face", "latin small letter a", "cjk unified ideograph",
                              "hangul syllable gag", "arrow", "no such words"}) {
        benchmark::RegisterBenchmark((std::string("Search/") + query).c_str(), SearchAllNames,
                                     query)
            ->Unit(benchmark::kMillisecond);
    }
    for (const char *query : {"zhong", "zhong1", "zh\u014Dng", "li", "85+3", "\u6C35+",
                              "dragon", "water", "lambda", "line feed", "sigma", "letter",
                              "cjk unified ideograph", "no such words"}) {
        benchmark::RegisterBenchmark((std::string("SearchEverything/") + query).c_str(),
                                     SearchEverything, query)
            ->Unit(benchmark::kMillisecond);
    }
    for (const char *typed : {"grinning face with smiling eyes", "zhong1", "latin small letter sigma"}) {
        benchmark::RegisterBenchmark((std::string("GoTo/each key of ") + typed).c_str(),
                                     GoToAsTyped, typed)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("HanziDetails/U+4E2D", HanziDetails);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSizes();
    return 0;
}
