#include "installedface.h"

#include "commonlog.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>


#if defined(Q_OS_LINUX) && __has_include(<fontconfig/fontconfig.h>)
#include "fontconfiglibrary.h"

#define LETTRINO_ASK_FONTCONFIG 1
#endif

// Works around Qt 6.4 matching every new font engine against all fonts (loadOutlineFont):
// measured on 6.4.2, so only 6.4.x runs it; it goes when Qt drops that match.
#if defined(LETTRINO_ASK_FONTCONFIG) && QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) \
    && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#define LETTRINO_FONTLESS_MATCH 1
#endif

namespace lettrino {

namespace {

// The installed families by case-folded name, to Qt's name of each. Qt names a family
// that several foundries make "Family [Foundry]"; fontconfig names it without the foundry.
QHash<QString, QString> listedFamilies(const QStringList &families)
{
    QHash<QString, QString> listed;
    listed.reserve(families.size());
    for (const QString &family : families) {
        QString folded = family.toCaseFolded();
        listed.insert(folded, family);
        const qsizetype bracket = folded.lastIndexOf(QLatin1String(" ["));
        if (bracket > 0 && folded.endsWith(QLatin1Char(']'))) {
            folded.truncate(bracket);
            if (!listed.contains(folded))
                listed.insert(folded, family);
        }
    }
    return listed;
}

#ifdef LETTRINO_ASK_FONTCONFIG


// The face Qt puts in place of a missing one, found the way Qt finds it: fontconfig's
// order of fonts for the name, of which the first family Qt lists (`listed`). Qt itself
// checks each of that order against every installed family, which grows with the square
// of the number of fonts; one look-up table of the families keeps it linear. Empty when
// fontconfig cannot be asked.
QString fontconfigSubstitute(const QString &face, const QHash<QString, QString> &listed)
{
    const FontconfigLibrary &fc = fontconfigLibrary();
    if (!fc.complete())
        return {};

    FcPattern *pattern = fc.patternCreate();
    if (!pattern)
        return {};
    const QByteArray name = face.toUtf8();
    fc.patternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
    fc.patternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // The language fontconfig assumes for this user, as Qt adds it for text of no
    // particular script.
    if (FcPattern *defaults = fc.patternCreate()) {
        fc.defaultSubstitute(defaults);
        FcChar8 *language = nullptr;
        if (fc.patternGetString(defaults, FC_LANG, 0, &language) == FcResultMatch)
            fc.patternAddString(pattern, FC_LANG, language);
        fc.patternDestroy(defaults);
    }
    fc.configSubstitute(nullptr, pattern, FcMatchPattern);
    fc.defaultSubstitute(pattern);

    const QString missing = face.toCaseFolded();
    const auto qtName = [&](FcPattern *font) {
        FcChar8 *family = nullptr;
        if (fc.patternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch)
            return QString();
        const QString folded
            = QString::fromUtf8(reinterpret_cast<const char *>(family)).toCaseFolded();
        return folded == missing ? QString() : listed.value(folded);
    };
    // The best match is the head of that order, and one pass over the fonts; only when
    // Qt does not list it is the whole order needed.
    FcResult result = FcResultMatch;
    QString found;
    if (FcPattern *best = fc.fontMatch(nullptr, pattern, &result)) {
        found = qtName(best);
        fc.patternDestroy(best);
    }
    FcFontSet *sorted
        = found.isEmpty() ? fc.fontSort(nullptr, pattern, FcFalse, nullptr, &result) : nullptr;
    fc.patternDestroy(pattern);
    if (!sorted)
        return found;
    for (int i = 0; i < sorted->nfont && found.isEmpty(); ++i)
        found = qtName(sorted->fonts[i]);
    fc.fontSetDestroy(sorted);
    return found;
}

#endif

#ifdef LETTRINO_FONTLESS_MATCH

// While it lives, fontconfig's current configuration is one without fonts or rules, so
// that a match asked meanwhile finds nothing at once; afterwards the program's own
// configuration is current again. Does nothing when fontconfig cannot be asked.
class FontlessFontconfig
{
public:
    FontlessFontconfig()
    {
        const FontconfigLibrary &fc = fontconfigLibrary();
        if (!fc.complete())
            return;
        // Made once, kept for the run: making it current builds its (empty) font set.
        static FcConfig *const fontless = fc.configCreate();
        if (!fontless) {
            qCDebug(lcCommon) << "no fontless fontconfig configuration: fonts load with Qt's match";
            return;
        }
        m_own = fc.configReference(nullptr);
        if (m_own && !fc.configSetCurrent(fontless)) {
            qCDebug(lcCommon) << "fontconfig refused the fontless configuration: fonts load with "
                                 "Qt's match";
            fc.configDestroy(m_own);
            m_own = nullptr;
        }
    }

    ~FontlessFontconfig()
    {
        if (!m_own)
            return;
        const FontconfigLibrary &fc = fontconfigLibrary();
        fc.configSetCurrent(m_own);
        fc.configDestroy(m_own);
    }

    FontlessFontconfig(const FontlessFontconfig &) = delete;
    FontlessFontconfig &operator=(const FontlessFontconfig &) = delete;

private:
    FcConfig *m_own = nullptr; // the configuration to put back, referenced
};

#else

struct FontlessFontconfig
{
};

#endif

#ifndef LETTRINO_ASK_FONTCONFIG

QString fontconfigSubstitute(const QString &, const QHash<QString, QString> &)
{
    return {};
}

#endif

} // namespace

QString installedFace(const QString &face)
{
    static QHash<QString, QString> resolved;
    const auto known = resolved.constFind(face);
    if (known != resolved.constEnd())
        return *known;
    // Qt's families by case-folded name, kept while their number stays: the table takes
    // a while to make, and so does Qt's list of them, which is asked again only for a
    // face the table lacks (every printed face is asked once).
    static QHash<QString, QString> listed;
    static qsizetype listedFrom = -1;
    const QString folded = face.toCaseFolded();
    if (listedFrom < 0 || !listed.contains(folded)) {
        const QStringList families = QFontDatabase::families();
        if (families.size() != listedFrom) {
            listed = listedFamilies(families);
            listedFrom = families.size();
        }
    }
    // Qt lists the generic names it knows in fontconfig's terms ("Sans Serif") as families
    // of their own, with no font behind them: they are no installed face.
    static const QStringList generic {QStringLiteral("serif"), QStringLiteral("sans serif"),
                                      QStringLiteral("monospace")};
    QString result;
    if (listed.contains(folded) && !generic.contains(folded)) {
        result = face;
    } else {
        // Asking Qt for a font of a missing face costs a search that grows with the
        // square of the number of fonts, at every new style and size of it.
        result = fontconfigSubstitute(face, listed);
        if (result.isEmpty())
            result = QFontInfo(QFont(face)).family();
        if (result.isEmpty())
            result = face;
    }
    resolved.insert(face, result);
    return result;
}

void loadOutlineFont(const QFont &font, QPaintDevice *device)
{
    // Qt 6.4 (QFontconfigDatabase::setupFontEngine) asks fontconfig for a full match of
    // every font engine it opens, only to read the screen rendering settings (hinting,
    // antialiasing, subpixel order), and that match scores every installed font: with
    // 10,000 families it took 7 ms a printed font, against 0.7 ms with 1,000 (gdb: one
    // FcFontMatch a printed family, from QFontDatabasePrivate::loadSingleEngine). Output
    // drawn as outlines has no use for those settings, so here the match meets a
    // configuration without fonts and Qt keeps its defaults. Qt asks fontconfig for
    // fallback families only when a family is missing or cannot be opened; an installed
    // family alone is loaded this way, so no fallback list is taken from the empty
    // configuration (a family whose file vanished after start-up could still get one).
    // Can go when Qt reads those settings without a match over all fonts.
    if (installedFace(font.family()) == font.family()) {
        [[maybe_unused]] const FontlessFontconfig fontless;
        static_cast<void>(QFontMetricsF(font, device).height());
    }
}

QFont designedFont(const QString &face, int pointSize)
{
    QFont font(installedFace(face));
    font.setPointSize(pointSize);
    return font;
}

QFont installedFont(const QFont &font)
{
    QFont installed = font;
    installed.setFamilies({installedFace(font.family())});
    return installed;
}

} // namespace lettrino
