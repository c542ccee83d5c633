/*
 * Asks fontconfig which files hold a family and which families' character maps hold a code point.
 * The first question is answered directly in the caller's thread, with listings of the same face
 * merged into one entry. The second goes through an index that a worker thread fills once: build()
 * starts it, the worker stores the fonts, sets the done flag and then queues built() to the
 * index's own thread. Lookups give nothing until that flag is set, and from then on the font list
 * is no longer written, so it is read without a lock.
 */
#include "charmap/fontinfo/fontsource.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>
#include <QHash>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <tuple>
#include <mutex>
#include <thread>
#include <vector>

namespace lettrino::fontinfo {
namespace {

Q_LOGGING_CATEGORY(lcFontInfo, "lettrino.charmap.fontinfo", QtInfoMsg)

QString stringOf(FcPattern *pattern, const char *object, int n = 0)
{
    FcChar8 *value = nullptr;
    // A missing property and one of another type both end as an empty string, which the callers
    // use as their stop or skip sign.
    if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch || !value)
        return {};
    // The pattern keeps ownership of the value, so the text is copied before the pattern can be
    // destroyed.
    return QString::fromUtf8(reinterpret_cast<const char *>(value));
}

// Tells a collection by the tag in the file's first four bytes; a file that cannot be opened or is
// shorter counts as a single font.
bool isCollection(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(4) == "ttcf";
}

struct IndexedFont {
    QStringList families;
    FcCharSet *charset = nullptr; // owned
};

} // namespace

// Returns one entry per face, told apart by path and face index, sorted by style, then path, then
// index. An allocation that fails leads to an empty list.
QList<FontFile> fontFilesOf(const QString &family)
{
    QList<FontFile> files;
    FcPattern *pattern = FcPatternCreate();
    if (!pattern)
        return files;
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_STYLE, FC_FONTFORMAT,
                                            FC_VARIABLE, FC_COLOR, nullptr);
    FcFontSet *set = objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    // Maps path and face index to a position in `files`. The positions hold only while entries are
    // appended, so the sort has to wait until the loop is over.
    QHash<QString, qsizetype> seen;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern *font = set->fonts[i];
        FontFile file;
        file.path = stringOf(font, FC_FILE);
        int index = 0;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        // The upper bits name an instance of a variable font, not another face of the file.
        file.index = index & 0xFFFF;
        if (file.path.isEmpty())
            continue;
        FcBool flag = FcFalse;
        const bool variable = FcPatternGetBool(font, FC_VARIABLE, 0, &flag) == FcResultMatch && flag;
        flag = FcFalse;
        const bool colour = FcPatternGetBool(font, FC_COLOR, 0, &flag) == FcResultMatch && flag;
        // A variable font is listed once as itself and once per named instance.
        const QString key = file.path + QLatin1Char('#') + QString::number(file.index);
        if (const auto known = seen.constFind(key); known != seen.constEnd()) {
            // Listings of one face may disagree on these flags, so one that sets a flag is enough;
            // style and format stay those of the listing met first.
            files[*known].variable = files[*known].variable || variable;
            files[*known].colour = files[*known].colour || colour;
            continue;
        }
        seen.insert(key, files.size());
        file.style = stringOf(font, FC_STYLE);
        file.format = stringOf(font, FC_FONTFORMAT);
        file.variable = variable;
        file.colour = colour;
        const QFileInfo about(file.path);
        // -1 marks a file that is listed but not found on disk, which keeps it apart from an empty
        // file.
        file.size = about.exists() ? about.size() : -1;
        // An index above 0 already proves a collection, so the file is opened only for face 0,
        // which a single font and a collection both have.
        file.collection = file.index > 0 || isCollection(file.path);
        files.append(file);
    }
    std::sort(files.begin(), files.end(), [](const FontFile &a, const FontFile &b) {
        return std::tie(a.style, a.path, a.index) < std::tie(b.style, b.path, b.index);
    });
    if (set)
        FcFontSetDestroy(set);
    if (objects)
        FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return files;
}

class CharacterFontIndex::Private
{
public:
    ~Private()
    {
        // The worker writes to `fonts` and `done`, so it must finish before they go; destroying a
        // std::thread that is still joinable would also end the program. Destroying the index
        // during a build therefore waits for the build.
        if (worker.joinable())
            worker.join();
        for (IndexedFont &font : fonts)
            FcCharSetDestroy(font.charset);
    }

    std::thread worker;
    // Set after the last write to `fonts`; a thread that reads true here also sees the complete
    // list.
    std::atomic<bool> done{false};
    // Read and written by build() alone, and never reset, so the index is built at most once.
    bool started = false;
    std::vector<IndexedFont> fonts; // written by the worker before done, read after
};

CharacterFontIndex::CharacterFontIndex(QObject *parent) : QObject(parent), d(new Private) {}

CharacterFontIndex::~CharacterFontIndex() = default;

void CharacterFontIndex::build()
{
    if (d->started)
        return;
    d->started = true;
    // The configuration current now, held for the worker: the program swaps fontconfig's
    // current configuration for moments on the window's thread, and the index must not be
    // built from the swapped-in one.
    FcConfig *config = FcConfigReference(nullptr);
    QPointer<CharacterFontIndex> self(this);
    Private *p = d.get();
    p->worker = std::thread([p, config, self] {
        FcPattern *all = FcPatternCreate();
        FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_CHARSET, nullptr);
        FcFontSet *set = all && objects ? FcFontList(config, all, objects) : nullptr;
        for (int i = 0; set && i < set->nfont; ++i) {
            IndexedFont font;
            // A font can carry several family names, such as localized ones; the first empty
            // answer ends the list.
            for (int n = 0;; ++n) {
                const QString family = stringOf(set->fonts[i], FC_FAMILY, n);
                if (family.isEmpty())
                    break;
                font.families << family;
            }
            FcCharSet *charset = nullptr;
            if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch
                && charset && !font.families.isEmpty()) {
                // Takes a reference of the index's own, since the listing that lent the set is
                // destroyed below. ~Private() gives it back.
                font.charset = FcCharSetCopy(charset);
                p->fonts.push_back(font);
            }
        }
        if (!set)
            qCDebug(lcFontInfo) << "fontconfig listed no fonts for the character index";
        if (set)
            FcFontSetDestroy(set);
        if (objects)
            FcObjectSetDestroy(objects);
        if (all)
            FcPatternDestroy(all);
        // Gives back the reference taken before the thread started.
        FcConfigDestroy(config);
        // Set before built() is queued, so that a slot on built() finds isBuilt() true. It is set
        // after a failed listing too: the index then counts as built and names no families.
        p->done = true;
        // Queued to the object's thread; dropped when the object is gone meanwhile (its
        // destructor joins this thread first, so `self` is still valid to test).
        QMetaObject::invokeMethod(
            self.data(), [self] { if (self) emit self->built(); }, Qt::QueuedConnection);
    });
}

bool CharacterFontIndex::isBuilt() const
{
    return d->done;
}

QStringList CharacterFontIndex::familiesWith(char32_t codePoint) const
{
    QStringList families;
    if (!d->done)
        return families;
    for (const IndexedFont &font : d->fonts) {
        if (FcCharSetHasChar(font.charset, codePoint)) {
            for (const QString &family : font.families) {
                // Styles of one family are separate fonts with the same name, so names already
                // found are skipped; the order is that of fontconfig's listing.
                if (!families.contains(family))
                    families << family;
            }
        }
    }
    return families;
}

} // namespace lettrino::fontinfo
