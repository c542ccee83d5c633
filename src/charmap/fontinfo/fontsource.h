#pragma once

// What the system's font configuration knows beyond Qt's font database: which files hold a
// family, and which fonts' character maps hold a code point.

#include "charmap/fontinfo/fontinfo.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace lettrino::fontinfo {

// The files of every style of the family, as the system lists them; empty where the system
// does not say (Windows).
QList<FontFile> fontFilesOf(const QString &family);

// An index of every installed font's character map. Building it reads every font's map
// (fontconfig's cache on Linux), so it runs off the window's thread, once; asking it is
// then a lookup per font.
class CharacterFontIndex : public QObject
{
    Q_OBJECT

public:
    explicit CharacterFontIndex(QObject *parent = nullptr);
    ~CharacterFontIndex() override;

    // Starts building unless built or building; built() follows, on the window's thread.
    void build();
    bool isBuilt() const;

    // Every family name of every font whose character map holds the code point; only
    // once built.
    QStringList familiesWith(char32_t codePoint) const;

    // The families of `listed` (in that order) that familiesWith names, compared the way
    // the font list compares names (case-insensitively).
    static QStringList listedAmong(const QStringList &listed, const QStringList &holders);

signals:
    void built();

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace lettrino::fontinfo
