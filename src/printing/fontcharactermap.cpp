/*
 * Turns a font's Unicode cmap subtable into code point ranges, or probes the font itself when
 * there is none to read.
 */
#include "fontcharactermap.h"

#include "charmap/characters/cmaptable.h"

#include <QByteArray>
#include <QRawFont>

namespace lettrino {

QList<CodePointRange> fontCharacterMap(const QRawFont &font)
{
    QList<CodePointRange> ranges;
    CmapSubtable subtable = CmapSubtable::Unicode;
    if (const auto read = readCmap(font.fontTable("cmap"), &subtable);
        read && subtable == CmapSubtable::Unicode) {
        ranges.reserve(read->size());
        for (const auto &range : *read)
            ranges.append({range.first, range.second});
        return ranges;
    }

    // No Unicode table: a bitmap font, a symbol font, an old format.
    if (!font.isValid())
        return ranges;
    for (char32_t cp = 0; cp <= 0x1FFFF; ++cp) {
        // Surrogates are not characters: after 0xD7FF the probe goes on at 0xE000.
        if (cp == 0xD800)
            cp = 0xE000;
        if (!font.supportsCharacter(uint(cp)))
            continue;
        // Code points come in ascending order, so a neighbour extends the last range: 0x41, 0x42,
        // 0x44 give 0x41-0x42 and 0x44-0x44.
        if (!ranges.isEmpty() && ranges.last().last + 1 == cp)
            ranges.last().last = cp;
        else
            ranges.append({cp, cp});
    }
    return ranges;
}

} // namespace lettrino
