#include "fontcharactermap.h"

#include <QByteArray>
#include <QRawFont>

#include <cstdint>

namespace lettrino {

namespace {

// Big-endian reads that answer 0 past the end of the table, so a truncated table reads as
// one that maps fewer characters.
class TableReader
{
public:
    explicit TableReader(const QByteArray &table) : m_table(table) { }

    bool has(qsizetype offset, qsizetype bytes) const
    {
        return offset >= 0 && bytes >= 0 && offset <= m_table.size() - bytes;
    }
    std::uint32_t u16(qsizetype offset) const
    {
        if (!has(offset, 2))
            return 0;
        const auto *p = reinterpret_cast<const unsigned char *>(m_table.constData()) + offset;
        return (std::uint32_t(p[0]) << 8) | p[1];
    }
    std::uint32_t u32(qsizetype offset) const { return (u16(offset) << 16) | u16(offset + 2); }

private:
    const QByteArray &m_table;
};

void add(QList<CodePointRange> &ranges, char32_t cp)
{
    if (!ranges.isEmpty() && ranges.last().last + 1 == cp)
        ranges.last().last = cp;
    else
        ranges.append({cp, cp});
}

void addRange(QList<CodePointRange> &ranges, char32_t first, char32_t last)
{
    if (!ranges.isEmpty() && ranges.last().last + 1 >= first) {
        if (last > ranges.last().last)
            ranges.last().last = last;
    } else {
        ranges.append({first, last});
    }
}

QList<CodePointRange> readFormat4(const TableReader &cmap, qsizetype at)
{
    QList<CodePointRange> ranges;
    const qsizetype segments = cmap.u16(at + 6) / 2;
    const qsizetype ends = at + 14;
    const qsizetype starts = ends + 2 * segments + 2;
    const qsizetype deltas = starts + 2 * segments;
    const qsizetype rangeOffsets = deltas + 2 * segments;
    for (qsizetype s = 0; s < segments; ++s) {
        const std::uint32_t end = cmap.u16(ends + 2 * s);
        const std::uint32_t start = cmap.u16(starts + 2 * s);
        const std::uint32_t delta = cmap.u16(deltas + 2 * s);
        const qsizetype rangeOffsetAt = rangeOffsets + 2 * s;
        const std::uint32_t rangeOffset = cmap.u16(rangeOffsetAt);
        // Segments come sorted; one out of order or reaching back is skipped.
        if (start > end || (!ranges.isEmpty() && start <= ranges.last().last))
            continue;
        for (std::uint32_t c = start; c <= end && c != 0xFFFF; ++c) {
            std::uint32_t glyph = 0;
            if (rangeOffset == 0) {
                glyph = (c + delta) & 0xFFFF;
            } else {
                glyph = cmap.u16(rangeOffsetAt + rangeOffset + 2 * (c - start));
                if (glyph != 0)
                    glyph = (glyph + delta) & 0xFFFF;
            }
            if (glyph != 0)
                add(ranges, c);
        }
    }
    return ranges;
}

QList<CodePointRange> readFormat12(const TableReader &cmap, qsizetype at)
{
    QList<CodePointRange> ranges;
    const std::uint32_t groups = cmap.u32(at + 12);
    for (std::uint32_t g = 0; g < groups && cmap.has(at + 16 + 12 * qsizetype(g), 12); ++g) {
        const qsizetype group = at + 16 + 12 * qsizetype(g);
        char32_t first = cmap.u32(group);
        const char32_t last = cmap.u32(group + 4);
        if (cmap.u32(group + 8) == 0)
            ++first; // its first character maps to the missing glyph
        if (first > last || last > 0x10FFFF || (!ranges.isEmpty() && first <= ranges.last().last))
            continue;
        addRange(ranges, first, last);
    }
    return ranges;
}

} // namespace

QList<CodePointRange> fontCharacterMap(const QRawFont &font)
{
    const QByteArray table = font.fontTable("cmap");
    const TableReader cmap(table);
    // The Unicode subtables, the full repertoire first.
    qsizetype full = -1;
    qsizetype bmp = -1;
    const qsizetype count = cmap.u16(2);
    for (qsizetype i = 0; i < count && cmap.has(4 + 8 * i, 8); ++i) {
        const std::uint32_t platform = cmap.u16(4 + 8 * i);
        const std::uint32_t encoding = cmap.u16(4 + 8 * i + 2);
        const qsizetype at = cmap.u32(4 + 8 * i + 4);
        const std::uint32_t format = cmap.u16(at);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (unicode && format == 12 && full < 0)
            full = at;
        else if (unicode && format == 4 && bmp < 0)
            bmp = at;
    }
    if (full >= 0)
        return readFormat12(cmap, full);
    if (bmp >= 0)
        return readFormat4(cmap, bmp);

    // No Unicode table of these formats: a bitmap font, a symbol font, an old format.
    QList<CodePointRange> ranges;
    if (!font.isValid())
        return ranges;
    for (char32_t cp = 0; cp <= 0x1FFFF; ++cp) {
        if (cp == 0xD800)
            cp = 0xE000;
        if (font.supportsCharacter(uint(cp)))
            add(ranges, cp);
    }
    return ranges;
}

} // namespace lettrino
