#include "fallbackfaces.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSet>


#if defined(Q_OS_LINUX) && __has_include(<fontconfig/fontconfig.h>)                       \
    && defined(LETTRINO_QT_FALLBACK_CACHE)
#include <QtGui/private/qfontdatabase_p.h>

#include "fontconfiglibrary.h"


#include <cstdlib>
#define LETTRINO_PROVIDE_FALLBACKS 1
#endif

namespace lettrino {

namespace {

Q_LOGGING_CATEGORY(lcFallback, "lettrino.common.fallback")

#ifdef LETTRINO_PROVIDE_FALLBACKS

// Qt puts a glyph's font in the high byte of its index: a face falls back to 255 at most.
constexpr int kUsedFallbacks = 255;


// The language Qt's fontconfig database asks fallbacks for, for the scripts text in this
// program is mostly in; empty for the user's own language (as for Han and punctuation),
// nullptr for a script left to Qt.
const char *languageOf(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Unknown:
    case QChar::Script_Inherited:
    case QChar::Script_Common:
    case QChar::Script_Han:
        return "";
    case QChar::Script_Latin:
        return "en";
    case QChar::Script_Greek:
        return "el";
    case QChar::Script_Cyrillic:
        return "ru";
    case QChar::Script_Hangul:
        return "ko";
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
        return "ja";
    case QChar::Script_Bopomofo:
        return "zh-TW";
    default:
        return nullptr;
    }
}

// What Qt's fallback cache is keyed by, as Qt makes it from the font it has loaded: the
// face's name as Qt gives it (with its foundry where several make it), the style asked
// for and the style hint, a fixed pitch face counting as a typewriter face.
QtFontFallbacksCacheKey cacheKey(const QFont &font, QChar::Script script)
{
    const QFontInfo info(font);
    QFont::StyleHint hint = info.styleHint();
    if (hint == QFont::AnyStyle && info.fixedPitch())
        hint = QFont::TypeWriter;
    return {info.family(), info.style(), hint, script};
}

// The installed families by case-folded name, also without a " [foundry]" ending, as Qt
// checks fontconfig's names against its own; kept while Qt's number of families stays
// (listing them anew took 5 ms at 10,000 families).
const QSet<QString> &listedFamilies()
{
    static QSet<QString> listed;
    static int listedFrom = -1;
    const int count = QFontDatabasePrivate::ensureFontDatabase()->count;
    if (count == listedFrom)
        return listed;
    const QStringList families = QFontDatabase::families();
    listed.clear();
    listed.reserve(families.size());
    for (const QString &family : families) {
        QString folded = family.toCaseFolded();
        const qsizetype bracket = folded.lastIndexOf(QLatin1String(" ["));
        if (bracket > 0 && folded.endsWith(QLatin1Char(']')))
            listed.insert(folded.left(bracket));
        listed.insert(folded);
    }
    listedFrom = count;
    return listed;
}

// The pattern Qt's fontconfig database sorts the fonts by for a face's fallbacks, made
// the same way (QFontconfigDatabase::fallbacksForFamily), or nullptr.
FcPattern *fallbackPattern(const QtFontFallbacksCacheKey &key, const char *language)
{
    const FontconfigLibrary &fc = fontconfigLibrary();
    FcPattern *pattern = fc.patternCreate();
    if (!pattern)
        return nullptr;
    const QByteArray family = key.family.toUtf8();
    fc.patternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.constData()));
    const int slant = key.style == QFont::StyleItalic ? FC_SLANT_ITALIC
        : key.style == QFont::StyleOblique           ? FC_SLANT_OBLIQUE
                                                      : FC_SLANT_ROMAN;
    fc.patternAddInteger(pattern, FC_SLANT, slant);
    if (*language) {
        if (FcLangSet *languages = fc.langSetCreate()) {
            fc.langSetAdd(languages, reinterpret_cast<const FcChar8 *>(language));
            fc.patternAddLangSet(pattern, FC_LANG, languages);
            fc.langSetDestroy(languages);
        }
    } else if (!key.family.isEmpty()) {
        if (FcPattern *defaults = fc.patternCreate()) {
            fc.defaultSubstitute(defaults);
            FcChar8 *own = nullptr;
            if (fc.patternGetString(defaults, FC_LANG, 0, &own) == FcResultMatch)
                fc.patternAddString(pattern, FC_LANG, own);
            fc.patternDestroy(defaults);
        }
    }
    const char *generic = nullptr;
    switch (key.styleHint) {
    case QFont::SansSerif:
        generic = "sans-serif";
        break;
    case QFont::Serif:
        generic = "serif";
        break;
    case QFont::TypeWriter:
    case QFont::Monospace:
        generic = "monospace";
        break;
    case QFont::Cursive:
        generic = "cursive";
        break;
    case QFont::Fantasy:
        generic = "fantasy";
        break;
    default:
        break;
    }
    if (generic) {
        FcValue value;
        value.type = FcTypeString;
        value.u.s = reinterpret_cast<const FcChar8 *>(generic);
        fc.patternAddWeak(pattern, FC_FAMILY, value, FcTrue);
    }
    fc.configSubstitute(nullptr, pattern, FcMatchPattern);
    fc.defaultSubstitute(pattern);
    return pattern;
}

// Fontconfig's order of the listed families for a pattern whose face is left out, one
// more than Qt uses so that one face can still be taken out. A face moves only its own
// fonts to the front of the order, which Qt leaves out of its fallbacks; so every face
// with the same rules applied (most of them, none) shares one sort of all fonts, made
// once for the run.
QStringList sortedFamilies(FcPattern *withoutFace)
{
    const FontconfigLibrary &fc = fontconfigLibrary();
    static QHash<QByteArray, QStringList> sorted;
    static qsizetype sortedFrom = -1;
    const QSet<QString> &listed = listedFamilies();
    if (listed.size() != sortedFrom) {
        sorted.clear();
        sortedFrom = listed.size();
    }
    FcChar8 *unparsed = fc.nameUnparse(withoutFace);
    if (!unparsed)
        return {};
    const QByteArray rules(reinterpret_cast<const char *>(unparsed));
    std::free(unparsed);
    const auto known = sorted.constFind(rules);
    if (known != sorted.constEnd())
        return *known;

    QStringList families;
    FcResult result = FcResultMatch;
    if (FcFontSet *fonts = fc.fontSort(nullptr, withoutFace, FcFalse, nullptr, &result)) {
        QSet<QString> seen;
        for (int i = 0; i < fonts->nfont && families.size() <= kUsedFallbacks; ++i) {
            FcChar8 *family = nullptr;
            if (fc.patternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch)
                continue;
            const QString name = QString::fromUtf8(reinterpret_cast<const char *>(family));
            const QString folded = name.toCaseFolded();
            if (seen.contains(folded))
                continue;
            seen.insert(folded);
            if (listed.contains(folded))
                families.append(name);
        }
        fc.fontSetDestroy(fonts);
    }
    sorted.insert(rules, families);
    return families;
}

// The fonts by each of their family names, case-folded, as indexes into fontconfig's two
// font sets; made once for the run, and again when fontconfig's sets change.
class FontsByFamily
{
public:
    static const FontsByFamily &current()
    {
        static FontsByFamily index;
        const FontconfigLibrary &fc = fontconfigLibrary();
        const FcFontSet *system = fc.configGetFonts(nullptr, FcSetSystem);
        const FcFontSet *application = fc.configGetFonts(nullptr, FcSetApplication);
        if (!index.describes(system, application))
            index = FontsByFamily(system, application);
        return index;
    }

    // The fonts with face among their family names.
    QList<FcPattern *> named(const QString &face) const
    {
        QList<FcPattern *> fonts;
        for (const Font &font : m_fonts.value(face.toCaseFolded()))
            fonts.append(m_sets[font.set]->fonts[font.index]);
        return fonts;
    }

private:
    struct Font
    {
        int set;
        int index;
    };

    FontsByFamily() = default;
    FontsByFamily(const FcFontSet *system, const FcFontSet *application)
        : m_sets {system, application},
          m_sizes {system ? system->nfont : 0, application ? application->nfont : 0}
    {
        const FontconfigLibrary &fc = fontconfigLibrary();
        for (int set = 0; set < 2; ++set) {
            for (int i = 0; i < m_sizes[set]; ++i) {
                FcChar8 *family = nullptr;
                for (int n = 0; fc.patternGetString(m_sets[set]->fonts[i], FC_FAMILY, n, &family)
                     == FcResultMatch;
                     ++n) {
                    m_fonts[QString::fromUtf8(reinterpret_cast<const char *>(family)).toCaseFolded()]
                        .append({set, i});
                }
            }
        }
    }

    bool describes(const FcFontSet *system, const FcFontSet *application) const
    {
        return m_sets[0] == system && m_sets[1] == application
            && m_sizes[0] == (system ? system->nfont : 0)
            && m_sizes[1] == (application ? application->nfont : 0);
    }

    const FcFontSet *m_sets[2] = {nullptr, nullptr};
    int m_sizes[2] = {-1, -1};
    QHash<QString, QList<Font>> m_fonts;
};

// The families other than the face itself of the fonts that carry the face's name among
// theirs (a condensed face is often also named as its whole family, first), in
// fontconfig's order for the pattern: the ones that lead the face's order of all fonts.
QStringList namesakeFamilies(FcPattern *pattern, const QString &face)
{
    const QList<FcPattern *> named = FontsByFamily::current().named(face);
    if (named.isEmpty())
        return {};
    const FontconfigLibrary &fc = fontconfigLibrary();
    FcFontSet *namesakes = fc.fontSetCreate();
    if (!namesakes)
        return {};
    for (FcPattern *font : named) {
        fc.patternReference(font);
        fc.fontSetAdd(namesakes, font);
    }
    QStringList families;
    FcResult result = FcResultMatch;
    FcFontSet *sets[] = {namesakes};
    if (FcFontSet *sorted = fc.fontSetSort(nullptr, sets, 1, pattern, FcFalse, nullptr, &result)) {
        const QSet<QString> &listed = listedFamilies();
        QSet<QString> taken {face.toCaseFolded()};
        for (int i = 0; i < sorted->nfont; ++i) {
            FcChar8 *family = nullptr;
            if (fc.patternGetString(sorted->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch)
                continue;
            const QString name = QString::fromUtf8(reinterpret_cast<const char *>(family));
            const QString folded = name.toCaseFolded();
            if (!taken.contains(folded) && listed.contains(folded)) {
                taken.insert(folded);
                families.append(name);
            }
        }
        fc.fontSetDestroy(sorted);
    }
    fc.fontSetDestroy(namesakes);
    return families;
}

QStringList fallbacksFor(const QtFontFallbacksCacheKey &key)
{
    const char *language = languageOf(key.script);
    if (!language || !fontconfigLibrary().complete())
        return {};
    const FontconfigLibrary &fc = fontconfigLibrary();
    FcPattern *pattern = fallbackPattern(key, language);
    if (!pattern)
        return {};
    const QByteArray name = key.family.toUtf8();
    QStringList families = namesakeFamilies(pattern, key.family);
    // The rules may have put other families before the face.
    FcChar8 *family = nullptr;
    for (int i = 0; fc.patternGetString(pattern, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        if (name == reinterpret_cast<const char *>(family)) {
            fc.patternRemove(pattern, FC_FAMILY, i);
            break;
        }
    }
    QSet<QString> taken {key.family.toCaseFolded()};
    for (const QString &namesake : std::as_const(families))
        taken.insert(namesake.toCaseFolded());
    for (const QString &sorted : sortedFamilies(pattern)) {
        if (!taken.contains(sorted.toCaseFolded()))
            families.append(sorted);
    }
    fc.patternDestroy(pattern);
    if (families.size() > kUsedFallbacks)
        families.resize(kUsedFallbacks);
    return families;
}

#endif

} // namespace

void provideFallbackFaces(const QFont &font, const QString &text, int fromFamilies)
{
#ifdef LETTRINO_PROVIDE_FALLBACKS
    if (font.styleStrategy() & QFont::NoFontMerging)
        return;
    QFontDatabasePrivate *database = QFontDatabasePrivate::ensureFontDatabase();
    if (database->count < fromFamilies)
        return;
    // Qt lays Latin out as common text (Qt 6.4's QTextEngine::itemize).
    QSet<int> scripts {QChar::Script_Common, QChar::Script_Han};
    for (const char32_t codePoint : text.toUcs4()) {
        const QChar::Script script = QChar::script(codePoint);
        scripts.insert(script == QChar::Script_Latin ? QChar::Script_Common : script);
    }
    // Qt fills and reads this cache on the window's thread only, as the program draws text
    // there alone.
    QtFontFallbacksCacheKey key = cacheKey(font, QChar::Script_Common);
    for (const int script : scripts) {
        key.script = QChar::Script(script);
        if (!languageOf(key.script) || database->fallbacksCache.contains(key))
            continue;
        const QStringList faces = fallbacksFor(key);
        if (faces.isEmpty()) {
            qCDebug(lcFallback) << "no fallback faces found for" << key.family << key.script
                                << "; Qt finds them itself";
            continue;
        }
        database->fallbacksCache.insert(key, new QStringList(faces));
    }
#else
    Q_UNUSED(font);
    Q_UNUSED(text);
    Q_UNUSED(fromFamilies);
    qCDebug(lcFallback) << "fallback faces are left to Qt on this system";
#endif
}

bool canProvideFallbackFaces()
{
#ifdef LETTRINO_PROVIDE_FALLBACKS
    return fontconfigLibrary().complete();
#else
    return false;
#endif
}

QStringList fallbackFaces(const QFont &font, QChar::Script script)
{
#ifdef LETTRINO_PROVIDE_FALLBACKS
    return fallbacksFor(cacheKey(font, script));
#else
    Q_UNUSED(font);
    Q_UNUSED(script);
    return {};
#endif
}

QStringList heldFallbackFaces(const QFont &font, QChar::Script script)
{
#ifdef LETTRINO_PROVIDE_FALLBACKS
    const QStringList *held
        = QFontDatabasePrivate::instance()->fallbacksCache.object(cacheKey(font, script));
    return held ? *held : QStringList();
#else
    Q_UNUSED(font);
    Q_UNUSED(script);
    return {};
#endif
}

} // namespace lettrino
