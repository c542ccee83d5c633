#pragma once

// Everything the program can tell about one font: its names, files, version and makers,
// embedding rights, metrics, features, axes and coverage by Unicode block. Read from the
// font's own tables (through the font engine Qt chose for the face) and, where the system
// says which files hold a family, from those files.

#include "charmap/fontinfo/fonttables.h"

#include <QList>
#include <QRawFont>
#include <QString>
#include <QStringList>

namespace lettrino::fontinfo {

// One file of a family, as the system's font configuration lists it.
struct FontFile {
    QString path;
    int index = 0;      // the face's index in a collection (.ttc, .otc)
    QString style;      // "Regular", "Bold Italic"
    QString format;     // "TrueType", "CFF", "PCF", ...
    bool variable = false;
    bool colour = false;
    qint64 size = -1;   // bytes, -1 when the file cannot be read
    bool collection = false;
};

// The glyphs of one Unicode block the font covers.
struct BlockCoverage {
    QString name;
    char32_t first = 0;
    char32_t last = 0;
    int glyphs = 0;   // assigned code points of the block the font maps to a glyph
    int assigned = 0; // assigned code points of the block
};

struct FontInfo {
    QString family;     // as the font list shows it
    QString styleName;  // the face the grid shows
    bool opened = false;

    QString englishFamily, englishStyle;
    QString simplifiedFamily, simplifiedStyle;
    QString traditionalFamily, traditionalStyle;
    QString fullName, postScriptName, version, designer, manufacturer, vendorId,
        copyright, licence, licenceUrl, trademark, vendorUrl, designerUrl, description;

    QList<FontFile> files;
    QString format;     // of the face shown: "TrueType", "OpenType (CFF)", "位图" ...

    bool hasFsType = false;
    quint16 fsType = 0;
    int glyphCount = -1;
    int unitsPerEm = -1;
    bool hasHhea = false;
    HheaFacts hhea;
    bool hasOs2 = false;
    Os2Facts os2;
    bool colour = false;
    QStringList colourTables; // COLR, CBDT, sbix, SVG
    QStringList features;     // GSUB and GPOS tags, each once
    QList<VariationAxis> axes;
    QList<BlockCoverage> blocks; // blocks with at least one glyph, in code-point order
    int mappedCodePoints = 0;

    // What could not be read, one sentence each.
    QStringList problems;

    // The facts as labelled lines, in the order the dialog shows them; empty ones left out.
    struct Field {
        QString label;
        QString value;
    };
    QList<Field> fields() const;

    // The whole as plain text, for the clipboard.
    QString plainText() const;
};

// Reads what the face and its files tell; never fails: what cannot be read is listed in
// problems.
FontInfo readFontInfo(const QString &family, const QRawFont &face, const QList<FontFile> &files);

// Every Unicode block with its number of assigned code points, computed once.
struct UnicodeBlock {
    QString name;
    char32_t first = 0;
    char32_t last = 0;
    int assigned = 0;
};
const QList<UnicodeBlock> &unicodeBlocks();

// The blocks of the ranges' code points, with how many assigned code points each covers.
QList<BlockCoverage> coverageByBlock(const CodePointRanges &ranges);

// A file's size in Chinese: "1.5 MB（1,572,864 字节）".
QString fileSizeText(qint64 bytes);

} // namespace lettrino::fontinfo
