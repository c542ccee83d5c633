#include "charmap/fontinfo/fontsource.h"

#include "charmap/characters/cellcoverage.h"

#include <QFontDatabase>
#include <QRawFont>

namespace lettrino::fontinfo {

// Windows' font folder is not asked: the dialog shows the face's own tables without files.
QList<FontFile> fontFilesOf(const QString &)
{
    return {};
}

class CharacterFontIndex::Private
{
public:
    bool built = false;
};

CharacterFontIndex::CharacterFontIndex(QObject *parent) : QObject(parent), d(new Private) {}

CharacterFontIndex::~CharacterFontIndex() = default;

// Windows lists far fewer fonts than a Linux desktop, and GDI answers from each font's own
// map: each question asks every family's face in turn, on the window's thread.
void CharacterFontIndex::build()
{
    if (d->built)
        return;
    d->built = true;
    QMetaObject::invokeMethod(this, &CharacterFontIndex::built, Qt::QueuedConnection);
}

bool CharacterFontIndex::isBuilt() const
{
    return d->built;
}

QStringList CharacterFontIndex::familiesWith(char32_t codePoint) const
{
    QStringList families;
    for (const QString &family : QFontDatabase::families()) {
        const QRawFont face = QRawFont::fromFont(CellCoverage::unmergedFont(QFont(family)));
        if (face.isValid() && face.supportsCharacter(codePoint))
            families << family;
    }
    return families;
}

} // namespace lettrino::fontinfo
