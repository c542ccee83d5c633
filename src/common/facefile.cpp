#include "facefile.h"

#include "installedface.h"

#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QHash>
#include <QSet>
#include <QStringList>


#if defined(Q_OS_LINUX) && __has_include(<fontconfig/fontconfig.h>)
#include "fontconfiglibrary.h"

#include <sys/stat.h>
#define LETTRINO_FACE_FILES 1
#endif

namespace lettrino {

namespace {

// A family name as a key: case-folded, without the foundry that Qt adds to a family that
// several foundries make ("Family [Foundry]").
QString familyKey(const QString &family)
{
    QString key = family.toCaseFolded();
    const qsizetype bracket = key.lastIndexOf(QLatin1String(" ["));
    if (bracket > 0 && key.endsWith(QLatin1Char(']')))
        key.truncate(bracket);
    return key;
}

#ifdef LETTRINO_FACE_FILES


// Every font file fontconfig knows, application fonts among them, by family key: one
// pass over fontconfig's own font sets (not a listing of copies of them), whatever the
// number of fonts.
QHash<QString, QStringList> listFamilyFiles()
{
    QHash<QString, QStringList> files;
    const FontconfigLibrary &fc = fontconfigLibrary();
    if (!fc.complete())
        return files;
    for (const FcSetName setName : {FcSetSystem, FcSetApplication}) {
        const FcFontSet *fonts = fc.configGetFonts(nullptr, setName);
        for (int i = 0; fonts && i < fonts->nfont; ++i) {
            FcChar8 *file = nullptr;
            if (fc.patternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
                continue;
            const QString path = QFile::decodeName(reinterpret_cast<const char *>(file));
            FcChar8 *family = nullptr;
            for (int n = 0;
                 fc.patternGetString(fonts->fonts[i], FC_FAMILY, n, &family) == FcResultMatch;
                 ++n) {
                QStringList &paths
                    = files[familyKey(QString::fromUtf8(reinterpret_cast<const char *>(family)))];
                if (!paths.contains(path))
                    paths << path;
            }
        }
    }
    return files;
}

// The files of a family. Listed once, and again for a family the list lacks (an
// application font added since), at most once each.
QStringList familyFiles(const QString &family)
{
    static QHash<QString, QStringList> files;
    static QSet<QString> missing;
    static bool listed = false;
    const QString key = familyKey(family);
    if (!listed || (!files.contains(key) && !missing.contains(key))) {
        files = listFamilyFiles();
        listed = true;
        if (!files.contains(key))
            missing.insert(key);
    }
    return files.value(key);
}

// What tells a file's content from another: the same file (device and inode) with the
// same size and modification time has not been written to.
struct FileState
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};

    static FileState of(const QString &path)
    {
        FileState state;
        struct stat info;
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return state;
        state.exists = true;
        state.device = info.st_dev;
        state.inode = info.st_ino;
        state.size = info.st_size;
        state.modified = info.st_mtim;
        return state;
    }

    bool sameFile(const FileState &other) const
    {
        return exists && other.exists && device == other.device && inode == other.inode;
    }

    bool sameContent(const FileState &other) const
    {
        return size == other.size && modified.tv_sec == other.modified.tv_sec
            && modified.tv_nsec == other.modified.tv_nsec;
    }
};

// Whether the file was written to since it was first seen. A file replaced by another
// or removed is harmless and remembered anew; one written to stays so for the run, since
// a face opened from it may hold its old offsets whatever is written later.
bool changedInPlace(const QString &path)
{
    static QHash<QString, FileState> seen;
    static QSet<QString> changed;
    if (changed.contains(path))
        return true;
    const FileState now = FileState::of(path);
    const auto known = seen.find(path);
    if (known == seen.end()) {
        seen.insert(path, now);
        return false;
    }
    if (now.sameFile(*known) && !now.sameContent(*known)) {
        changed.insert(path);
        return true;
    }
    *known = now;
    return false;
}

#endif

} // namespace

QString faceFileProblem(const QString &family)
{
#ifdef LETTRINO_FACE_FILES
    // A name that is no installed face (an alias, a generic name) has no files of its own.
    if (installedFace(family) != family)
        return QString();
    for (const QString &path : familyFiles(family)) {
        if (changedInPlace(path))
            return QStringLiteral("字体“%1”的文件 %2 在程序打开它之后被改动（截短或改写），"
                                  "本次运行不再从中读取；重新启动程序后可再查看此字体")
                .arg(family, path);
    }
#else
    Q_UNUSED(family);
#endif
    return QString();
}

QString drawnFaceProblem(const QString &family, const QString &drawnFamily)
{
    if (familyKey(drawnFamily) == familyKey(family) || installedFace(family) != family)
        return QString();
    return QStringLiteral("无法打开字体“%1”：字体文件已不存在或已损坏；"
                          "这里不用别的字体代替它显示")
        .arg(family);
}

QString faceProblem(const QFont &font)
{
    const QString family = font.family();
    const QString problem = faceFileProblem(family);
    if (!problem.isEmpty())
        return problem;
    // The font as it is: Qt names a merging font after the face it draws the font's own
    // characters in, and asking for it unmerged would open a second engine (each a match
    // over every installed font) that nothing draws with. QFontInfo rather than
    // QRawFont::familyName(), which Qt 6.4 ends in a crash for the stand-in face of a
    // machine without fonts: its family list is empty.
    return drawnFaceProblem(family, QFontInfo(font).family());
}

} // namespace lettrino
