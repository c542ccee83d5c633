#include "filefontmatch.h"

#include "commonlog.h"
#include "fontconfiglibrary.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

namespace lettrino {

namespace {

std::atomic<bool> g_enabled {false};
std::atomic<unsigned long> g_answered {0};

// Below this many fonts a set is searched font by font: an index would be remade at every
// change of configuration (printing swaps in one without fonts) for no gain.
constexpr int kIndexedSetSize = 256;

// The fonts of one of fontconfig's font sets by the hash of their file, as the set was when
// it was made; checked against the set at every use. Hashes alone keep it small (half a
// megabyte for 30,000 fonts); the files themselves are compared when it is read.
struct FileIndex
{
    FcConfig *config = nullptr;
    const FcFontSet *set = nullptr;
    int nfont = -1;
    std::vector<std::pair<size_t, int>> positions; // (hash of the file, position), sorted
};

std::mutex g_mutex;
FileIndex g_indexes[2]; // the system fonts, the application fonts

const char *fileOf(const FontconfigLibrary &fc, FcPattern *font)
{
    FcChar8 *file = nullptr;
    if (fc.patternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
        return nullptr;
    return reinterpret_cast<const char *>(file);
}

size_t hashOf(const char *file)
{
    return std::hash<std::string_view>()(std::string_view(file));
}

void makeIndex(const FontconfigLibrary &fc, FileIndex &index, FcConfig *config,
               const FcFontSet *set)
{
    index.config = config;
    index.set = set;
    index.nfont = set->nfont;
    index.positions.clear();
    index.positions.reserve(size_t(set->nfont));
    for (int i = 0; i < set->nfont; ++i) {
        if (const char *file = fileOf(fc, set->fonts[i]))
            index.positions.emplace_back(hashOf(file), i);
    }
    std::sort(index.positions.begin(), index.positions.end());
}

// Appends the fonts of set whose file is file, in the set's order.
void addFontsOf(const FontconfigLibrary &fc, FileIndex &index, FcConfig *config,
                const FcFontSet *set, const char *file, std::vector<FcPattern *> &fonts)
{
    if (!set || set->nfont <= 0)
        return;
    if (set->nfont < kIndexedSetSize) {
        for (int i = 0; i < set->nfont; ++i) {
            const char *own = fileOf(fc, set->fonts[i]);
            if (own && std::strcmp(own, file) == 0)
                fonts.push_back(set->fonts[i]);
        }
        return;
    }
    const size_t hash = hashOf(file);
    const size_t before = fonts.size();
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0 || index.config != config || index.set != set
            || index.nfont != set->nfont)
            makeIndex(fc, index, config, set);
        const auto range = std::equal_range(
            index.positions.begin(), index.positions.end(), std::make_pair(hash, 0),
            [](const auto &a, const auto &b) { return a.first < b.first; });
        bool current = true;
        for (auto entry = range.first; entry != range.second && current; ++entry) {
            const char *own = fileOf(fc, set->fonts[entry->second]);
            if (!own || hashOf(own) != hash)
                current = false; // the set changed under the same address and size
            else if (std::strcmp(own, file) == 0)
                fonts.push_back(set->fonts[entry->second]);
        }
        if (current)
            return;
        fonts.resize(before);
    }
}

} // namespace

void matchNamedFontFilesDirectly()
{
    if (!fontconfigLibrary().complete()) {
        qCDebug(lcCommon) << "fontconfig cannot be asked: every font match scores all fonts";
        return;
    }
    g_enabled = true;
}

FcPattern *matchNamedFontFile(FcConfig *config, FcPattern *pattern, FcResult *result,
                              bool *answered)
{
    *answered = false;
    const FontconfigLibrary &fc = fontconfigLibrary();
    if (!fc.complete() || !pattern || !result)
        return nullptr;
    // One file, as a string: with more values or another type fontconfig weighs them
    // against each other, and every font takes part.
    FcChar8 *named = nullptr;
    FcValue second;
    if (fc.patternGetString(pattern, FC_FILE, 0, &named) != FcResultMatch
        || fc.patternGet(pattern, FC_FILE, 1, &second) != FcResultNoId)
        return nullptr;
    const char *file = reinterpret_cast<const char *>(named);

    FcConfig *const own = fc.configReference(config);
    if (!own)
        return nullptr;
    FcPattern *match = nullptr;
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        // Fontconfig scores the system fonts first, then the application fonts, and keeps
        // the first of equal scores: the same order here keeps the same winner.
        std::vector<FcPattern *> fonts;
        addFontsOf(fc, g_indexes[0], own, fc.configGetFonts(own, FcSetSystem), file, fonts);
        addFontsOf(fc, g_indexes[1], own, fc.configGetFonts(own, FcSetApplication), file,
                   fonts);
        if (!fonts.empty()) {
            FcFontSet candidates {int(fonts.size()), int(fonts.size()), fonts.data()};
            FcFontSet *sets[] = {&candidates};
            *result = FcResultNoMatch;
            match = fc.fontSetMatch(own, sets, 1, pattern, result);
            *answered = true;
        }
    }
    fc.configDestroy(own);
    return match;
}

unsigned long namedFontFileMatches()
{
    return g_answered;
}

} // namespace lettrino

// Takes the place of fontconfig's own for the whole process, Qt's calls included (the
// program exports it: see the CMake file). Patterns that name no single installed file,
// and every call before start-up turns the shortcut on, go to fontconfig.
extern "C" FcPattern *FcFontMatch(FcConfig *config, FcPattern *pattern, FcResult *result)
{
    if (lettrino::g_enabled) {
        bool answered = false;
        FcPattern *match = lettrino::matchNamedFontFile(config, pattern, result, &answered);
        if (answered) {
            ++lettrino::g_answered;
            return match;
        }
    }
    if (const auto own = lettrino::fontconfigLibrary().fontMatch)
        return own(config, pattern, result);
    if (result)
        *result = FcResultNoMatch;
    return nullptr;
}
