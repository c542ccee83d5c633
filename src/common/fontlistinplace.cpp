#include "fontlistinplace.h"

#include "commonlog.h"
#include "fontconfiglibrary.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

namespace lettrino {

namespace {

std::atomic<bool> g_enabled {false};
std::atomic<unsigned long> g_answered {0};

// Qt 6.4's question: every font, with these values (an object set keeps them in an order
// of its own).
constexpr const char *kQtsObjects[] = {
    FC_FAMILY,  FC_STYLE,   FC_WEIGHT,  FC_SLANT,    FC_SPACING,
    FC_FILE,    FC_INDEX,   FC_LANG,    FC_CHARSET,  FC_FOUNDRY,
    FC_SCALABLE, FC_PIXEL_SIZE, FC_WIDTH, FC_FAMILYLANG, FC_CAPABILITY};

// What follows repeats fontconfig 2.14's listing (fclist.c): fonts go into a table of this
// many buckets by a hash of their listed values, and the list is the table's buckets in
// turn, each in the order its fonts came.
constexpr FcChar32 kListBuckets = 4099;
constexpr int kFirstVersion = 21400;
constexpr int kPastVersion = 21500;

bool isQtsQuestion(const FontconfigLibrary &fc, FcPattern *pattern, FcObjectSet *objects)
{
    if (!pattern || !objects || objects->nobject != int(std::size(kQtsObjects)))
        return false;
    for (const char *asked : kQtsObjects) {
        const auto same = [asked](const char *object) {
            return object && std::strcmp(object, asked) == 0;
        };
        if (std::count_if(objects->objects, objects->objects + objects->nobject, same) != 1)
            return false;
    }
    return fc.patternObjectCount(pattern) == 0;
}

constexpr FcChar8 lower(FcChar8 c)
{
    return c >= 'A' && c <= 'Z' ? FcChar8(c - 'A' + 'a') : c;
}

FcChar32 mixed(FcChar32 hash, FcChar8 c)
{
    return ((hash << 3) ^ (hash >> 3)) ^ c;
}

// Fontconfig's case-blind string hash. Its case walker changes nothing but A-Z below the
// first byte of a multi-byte character; beyond that it folds as FcStrDowncase does.
bool stringHash(const FontconfigLibrary &fc, const FcChar8 *text, FcChar32 &hash)
{
    hash = 0;
    const FcChar8 *c = text;
    for (; *c && *c < 0xC0; ++c)
        hash = mixed(hash, lower(*c));
    if (!*c)
        return true;
    hash = 0;
    FcChar8 *folded = fc.strDowncase(text);
    if (!folded)
        return false;
    for (c = folded; *c; ++c)
        hash = mixed(hash, *c);
    fc.strFree(folded);
    return true;
}

bool valueHash(const FontconfigLibrary &fc, const FcValue &value, FcChar32 &hash)
{
    switch (value.type) {
    case FcTypeUnknown:
    case FcTypeVoid:
        hash = 0;
        return true;
    case FcTypeInteger:
        hash = FcChar32(value.u.i);
        return true;
    case FcTypeDouble:
        hash = FcChar32(int(value.u.d));
        return true;
    case FcTypeString:
        return stringHash(fc, value.u.s, hash);
    case FcTypeBool:
        hash = FcChar32(value.u.b);
        return true;
    case FcTypeCharSet:
        hash = fc.charSetCount(value.u.c);
        return true;
    case FcTypeLangSet:
        hash = fc.langSetHash(value.u.l);
        return true;
    case FcTypeRange: {
        double begin = 0;
        double end = 0;
        if (!fc.rangeGetDouble(value.u.r, &begin, &end))
            return false;
        const auto b = FcChar32(int(begin * 100));
        const auto e = FcChar32(int(end * 100));
        hash = b ^ (b << 1) ^ (e << 9);
        return true;
    }
    default:
        return false; // matrices and faces: fontconfig's hash of them is not repeated here
    }
}

// Whether an object, as fontconfig names it, is one of the listed ones. Fontconfig names
// each object with one string of its own, so its address tells it.
class ListedObjects
{
public:
    explicit ListedObjects(const FcObjectSet *objects) : m_objects(objects) {}

    bool contains(const char *object)
    {
        const auto known = m_seen.find(object);
        if (known != m_seen.end())
            return known->second;
        const bool listed = std::any_of(
            m_objects->objects, m_objects->objects + m_objects->nobject,
            [object](const char *name) { return std::strcmp(name, object) == 0; });
        m_seen.emplace(object, listed);
        return listed;
    }

private:
    const FcObjectSet *m_objects;
    std::unordered_map<const char *, bool> m_seen;
};

// The exclusive or of every listed value's hash, read in one pass over the font.
bool listHash(const FontconfigLibrary &fc, FcPattern *font, ListedObjects &listed,
              FcChar32 &hash)
{
    hash = 0;
    FcPatternIter element;
    fc.patternIterStart(font, &element);
    for (bool valid = fc.patternIterIsValid(font, &element); valid;
         valid = fc.patternIterNext(font, &element)) {
        const char *object = fc.patternIterGetObject(font, &element);
        if (!object || !listed.contains(object))
            continue;
        FcValue value;
        for (int n = 0; fc.patternIterGetValue(font, &element, n, &value, nullptr)
             == FcResultMatch;
             ++n) {
            FcChar32 one = 0;
            if (!valueHash(fc, value, one))
                return false;
            hash ^= one;
        }
    }
    return true;
}

constexpr bool endsTag(FcChar8 c)
{
    return c == '-' || c == '\0';
}

// Fontconfig's comparison of language tags (FcLangCompare), which it does not export.
FcLangResult compareLanguages(const FcChar8 *s1, const FcChar8 *s2)
{
    FcLangResult result = FcLangDifferentLang;
    const FcChar8 *start = s1;
    bool undefined = lower(s1[0]) == 'u' && lower(s1[1]) == 'n' && lower(s1[2]) == 'd'
        && endsTag(s1[3]);
    for (;;) {
        const FcChar8 c1 = lower(*s1++);
        const FcChar8 c2 = lower(*s2++);
        if (c1 != c2) {
            if (!undefined && endsTag(c1) && endsTag(c2))
                result = FcLangDifferentTerritory;
            return result;
        }
        if (!c1)
            return undefined ? result : FcLangEqual;
        if (c1 == '-' && !undefined)
            result = FcLangDifferentTerritory;
        if (undefined && s1 - start == 4)
            undefined = false;
    }
}

// Which of the font's names fontconfig lists first for the user's language: the one of
// that language, else of the language in another territory, else English, else the first.
int defaultLanguageIndex(const FontconfigLibrary &fc, FcPattern *font, const char *object,
                         const FcChar8 *language)
{
    int other = -1;
    int english = -1;
    FcValue value;
    for (int i = 0; fc.patternGet(font, object, i, &value) == FcResultMatch; ++i) {
        if (value.type != FcTypeString)
            continue;
        const FcLangResult result = compareLanguages(value.u.s, language);
        if (result == FcLangEqual)
            return i;
        if (result == FcLangDifferentTerritory && other < 0)
            other = i;
        if (english < 0
            && compareLanguages(value.u.s, reinterpret_cast<const FcChar8 *>("en"))
                == FcLangEqual)
            english = i;
    }
    return other > 0 ? other : english > 0 ? english : 0;
}

// The pattern the list holds for font: the font's own where fontconfig's copy would hold
// the same values in the same order, else such a copy, made as fontconfig makes it. Null
// when the copy could not be made.
FcPattern *listedPattern(const FontconfigLibrary &fc, FcPattern *font, FcObjectSet *objects,
                         const FcChar8 *language)
{
    const int family = defaultLanguageIndex(fc, font, FC_FAMILYLANG, language);
    const int style = defaultLanguageIndex(fc, font, FC_STYLELANG, language);
    FcValue antialias;
    if (family == 0 && style == 0
        && fc.patternGet(font, FC_ANTIALIAS, 0, &antialias) == FcResultNoMatch) {
        fc.patternReference(font);
        return font;
    }
    FcPattern *copy = fc.patternCreate();
    if (!copy)
        return nullptr;
    for (int o = 0; o < objects->nobject; ++o) {
        const char *object = objects->objects[o];
        const bool names = !std::strcmp(object, FC_FAMILY) || !std::strcmp(object, FC_FAMILYLANG);
        const int first = names ? family : !std::strcmp(object, FC_STYLE) ? style : 0;
        FcValue value;
        for (int n = 0; fc.patternGet(font, object, n, &value) == FcResultMatch; ++n) {
            // The name for the user's language goes before the others.
            if (!fc.patternAdd(copy, object, value, n != first)) {
                fc.patternDestroy(copy);
                return nullptr;
            }
        }
    }
    return copy;
}

// The first of the user's languages, as fontconfig takes it for names.
std::string defaultLanguage(const FontconfigLibrary &fc)
{
    std::string language;
    FcStrSet *languages = fc.getDefaultLangs();
    if (!languages)
        return language;
    if (FcStrList *list = fc.strListCreate(languages)) {
        if (const FcChar8 *first = fc.strListNext(list))
            language = reinterpret_cast<const char *>(first);
        fc.strListDone(list);
    }
    fc.strSetDestroy(languages);
    return language;
}

struct Entry
{
    FcChar32 hash;
    FcPattern *font;
};

// Fontconfig lists once a font whose listed values all equal those of one listed before
// it; such a font has the same hash. For fonts of one hash, the file and face index tell
// them apart; fonts of one file and face, or without them, are left to fontconfig.
bool distinct(const FontconfigLibrary &fc, FcPattern *a, FcPattern *b)
{
    FcChar8 *fileA = nullptr;
    FcChar8 *fileB = nullptr;
    FcValue indexA;
    FcValue indexB;
    if (fc.patternGetString(a, FC_FILE, 0, &fileA) != FcResultMatch
        || fc.patternGetString(b, FC_FILE, 0, &fileB) != FcResultMatch
        || fc.patternGet(a, FC_INDEX, 0, &indexA) != FcResultMatch
        || fc.patternGet(b, FC_INDEX, 0, &indexB) != FcResultMatch
        || indexA.type != FcTypeInteger || indexB.type != FcTypeInteger)
        return false;
    return std::strcmp(reinterpret_cast<const char *>(fileA),
                       reinterpret_cast<const char *>(fileB))
        != 0
        || indexA.u.i != indexB.u.i;
}

} // namespace

void listQtsFontsInPlace()
{
    const FontconfigLibrary &fc = fontconfigLibrary();
    if (!fc.listsInPlace()) {
        qCDebug(lcCommon) << "fontconfig cannot be asked: Qt's font list copies every font";
        return;
    }
    const int version = fc.getVersion();
    if (version < kFirstVersion || version >= kPastVersion) {
        qCDebug(lcCommon) << "fontconfig" << version
                          << "may list otherwise: Qt's font list copies every font";
        return;
    }
    g_enabled = true;
}

unsigned long fontListsInPlace()
{
    return g_answered;
}

FcFontSet *listFontsInPlace(FcConfig *config, FcPattern *pattern, FcObjectSet *objects,
                            bool *answered)
{
    *answered = false;
    const FontconfigLibrary &fc = fontconfigLibrary();
    if (!fc.listsInPlace() || !isQtsQuestion(fc, pattern, objects))
        return nullptr;
    // As fontconfig does: the current configuration is brought up to date first.
    if (!config && !fc.initBringUptoDate()) {
        *answered = true;
        return nullptr;
    }
    FcConfig *const own = fc.configReference(config);
    if (!own) {
        *answered = true;
        return nullptr;
    }
    const std::string language = defaultLanguage(fc);
    bool known = !language.empty();
    std::vector<Entry> entries;
    ListedObjects listed(objects);
    for (const FcSetName name : {FcSetSystem, FcSetApplication}) {
        const FcFontSet *set = fc.configGetFonts(own, name);
        for (int f = 0; known && set && f < set->nfont; ++f) {
            // An empty pattern lists every font.
            FcPattern *font = set->fonts[f];
            FcChar32 hash = 0;
            known = listHash(fc, font, listed, hash);
            entries.push_back({hash, font});
        }
    }
    const auto bucketOrder = [](const Entry &a, const Entry &b) {
        return a.hash % kListBuckets < b.hash % kListBuckets;
    };
    std::stable_sort(entries.begin(), entries.end(), bucketOrder);
    for (auto run = entries.begin(); known && run != entries.end();) {
        const auto runEnd = std::upper_bound(run, entries.end(), *run, bucketOrder);
        for (auto a = run; known && a != runEnd; ++a) {
            for (auto b = a + 1; known && b != runEnd; ++b)
                known = a->hash != b->hash || distinct(fc, a->font, b->font);
        }
        run = runEnd;
    }

    FcFontSet *list = known ? fc.fontSetCreate() : nullptr;
    const auto *tag = reinterpret_cast<const FcChar8 *>(language.c_str());
    for (auto entry = entries.begin(); list && entry != entries.end(); ++entry) {
        FcPattern *font = listedPattern(fc, entry->font, objects, tag);
        if (!font || !fc.fontSetAdd(list, font)) {
            if (font)
                fc.patternDestroy(font);
            fc.fontSetDestroy(list);
            list = nullptr;
        }
    }
    fc.configDestroy(own);
    *answered = list != nullptr;
    return list;
}

} // namespace lettrino

// Takes the place of fontconfig's own for the whole process, Qt's calls included (the
// program exports it: see the CMake file). Every other question, and every call before
// start-up turns the shortcut on, goes to fontconfig.
extern "C" FcFontSet *FcFontList(FcConfig *config, FcPattern *pattern, FcObjectSet *objects)
{
    if (lettrino::g_enabled) {
        bool answered = false;
        FcFontSet *listed = lettrino::listFontsInPlace(config, pattern, objects, &answered);
        if (answered) {
            ++lettrino::g_answered;
            return listed;
        }
    }
    if (const auto own = lettrino::fontconfigLibrary().fontList)
        return own(config, pattern, objects);
    return nullptr;
}
