/*
 * Turns a font's cmap table into the sorted ranges of code points that have a glyph. readCmap()
 * ranks the subtables, hands the best one to the reader for its format, and passes the result
 * through normalised(). The readers go through addRange(), which keeps surrogates and values
 * beyond U+10FFFF out. countInRange() and rangesContain() rely on the order and disjointness that
 * normalised() establishes.
 */
#include "charmap/characters/cmaptable.h"

#include "charmap/characters/fonttablereader.h"

#include <QtEndian>

#include <algorithm>

namespace lettrino {
namespace {

// Adds [first, last] minus the surrogates, clamped to the code space.
void addRange(CodePointRanges &ranges, std::uint32_t first, std::uint32_t last)
{
    last = std::min<std::uint32_t>(last, 0x10FFFF);
    if (first > last)
        return;
    // A range across the surrogates is split: D700–E010 becomes D700–D7FF and E000–E010. If it
    // ends inside them, first now exceeds last and the final test drops the second part.
    if (first < 0xD800 && last >= 0xD800) {
        ranges.append({char32_t(first), char32_t(0xD7FF)});
        first = 0xE000;
    } else if (first >= 0xD800 && first <= 0xDFFF) {
        first = 0xE000;
    }
    if (first <= last)
        ranges.append({char32_t(first), char32_t(last)});
}

CodePointRanges normalised(CodePointRanges ranges)
{
    std::sort(ranges.begin(), ranges.end());
    CodePointRanges merged;
    for (const auto &range : ranges) {
        // The + 1 joins ranges that merely touch: 41–5A and 5B–60 become 41–60. Taking the larger
        // end matters when a range lies wholly inside the previous one.
        if (!merged.isEmpty() && range.first <= merged.last().second + 1)
            merged.last().second = std::max(merged.last().second, range.second);
        else
            merged.append(range);
    }
    return merged;
}

// Format 4 keeps four parallel arrays of 16-bit values, with two bytes of padding after the first.
// Codes with a glyph are gathered into runs that may continue across segments.
std::optional<CodePointRanges> readFormat4(const TableReader &t, qint64 at)
{
    const auto segCountX2 = t.u16(at + 6);
    if (!segCountX2)
        return std::nullopt;
    const qint64 segCount = *segCountX2 / 2;
    const qint64 ends = at + 14;
    const qint64 starts = ends + 2 * segCount + 2;
    const qint64 deltas = starts + 2 * segCount;
    const qint64 rangeOffsets = deltas + 2 * segCount;
    // This one check covers all four arrays and the padding, which is what allows the unchecked
    // dereferences in the loop.
    if (!t.has(ends, 8 * segCount + 2))
        return std::nullopt;
    CodePointRanges ranges;
    std::int64_t previousEnd = -1;
    std::int64_t runStart = -1;
    std::int64_t runEnd = -1;
    const auto flush = [&] {
        if (runStart >= 0)
            addRange(ranges, std::uint32_t(runStart), std::uint32_t(runEnd));
        runStart = -1;
    };
    for (qint64 i = 0; i < segCount; ++i) {
        const quint16 end = *t.u16(ends + 2 * i);
        // Segments are sorted by their end; a code point already passed is looked up in
        // the earlier segment, as a binary search over the ends finds it. This also bounds
        // the work to one visit of each of the 65,536 codes.
        const std::int64_t start = std::max<std::int64_t>(*t.u16(starts + 2 * i), previousEnd + 1);
        const quint16 delta = *t.u16(deltas + 2 * i);
        const quint16 rangeOffset = *t.u16(rangeOffsets + 2 * i);
        for (std::int64_t c = start; c <= end; ++c) {
            // 0xFFFF ends the segment list and is a noncharacter, so it is not counted whatever it
            // maps to.
            if (c == 0xFFFF)
                break;
            quint16 glyph = 0;
            if (rangeOffset == 0) {
                // The sum wraps modulo 65536, which is how a delta lowers a code: 0x41 + 0xFFC4
                // gives glyph 5.
                glyph = quint16(c + delta);
            } else {
                // The offset counts from its own entry in the array, and the index from the
                // segment's stored start, not the clipped one. With start 0x30 and offset 8, code
                // 0x32 is read 12 bytes after that entry.
                const qint64 address
                    = rangeOffsets + 2 * i + rangeOffset + 2 * (c - *t.u16(starts + 2 * i));
                const auto id = t.u16(address);
                // Zero means no glyph and must not have the delta added; an address that cannot be
                // read counts the same.
                glyph = id && *id != 0 ? quint16(*id + delta) : 0;
            }
            if (glyph != 0) {
                if (runStart >= 0 && c == runEnd + 1) {
                    runEnd = c;
                } else {
                    flush();
                    runStart = runEnd = c;
                }
            }
        }
        previousEnd = std::max<std::int64_t>(previousEnd, end);
    }
    flush();
    return ranges;
}

std::optional<CodePointRanges> readFormat6(const TableReader &t, qint64 at)
{
    const auto first = t.u16(at + 6);
    const auto count = t.u16(at + 8);
    if (!first || !count || !t.has(at + 10, 2 * qint64(*count)))
        return std::nullopt;
    CodePointRanges ranges;
    for (quint32 i = 0; i < *count; ++i) {
        // Each hit becomes a range of one code; normalised() later joins neighbours.
        if (*t.u16(at + 10 + 2 * i) != 0)
            addRange(ranges, *first + i, *first + i);
    }
    return ranges;
}

std::optional<CodePointRanges> readFormat12or13(const TableReader &t, qint64 at, bool manyToOne)
{
    const auto groups = t.u32(at + 12);
    // The product is computed in 64 bits because a 32-bit group count times 12 could wrap and pass
    // the check.
    if (!groups || !t.has(at + 16, 12 * qint64(*groups)))
        return std::nullopt;
    CodePointRanges ranges;
    for (quint32 i = 0; i < *groups; ++i) {
        const qint64 group = at + 16 + 12 * qint64(i);
        std::uint32_t first = *t.u32(group);
        const std::uint32_t last = *t.u32(group + 4);
        const std::uint32_t glyph = *t.u32(group + 8);
        // In format 12 glyphs rise with the codes, so a group 20–2F starting at glyph 0 still
        // covers 21–2F. The test for 0xFFFFFFFF keeps the increment from wrapping to 0.
        if (glyph == 0) {
            // Format 13 maps the whole group to .notdef; format 12 only its first code.
            if (manyToOne || first == 0xFFFFFFFF)
                continue;
            ++first;
        }
        addRange(ranges, first, last);
    }
    return ranges;
}
} // namespace

// Returns nothing when no subtable is usable or the chosen one is cut short; a lower-ranked one is
// not tried then. subtable may be null and is written only on success.
std::optional<CodePointRanges> readCmap(const QByteArray &table, CmapSubtable *subtable)
{
    const TableReader t(table);
    const auto count = t.u16(2);
    if (!count)
        return std::nullopt;
    // The best subtable: full Unicode (formats 12 and 13), then the BMP (4 and 6), then a
    // symbol font's own codes.
    int bestRank = -1;
    qint64 bestAt = -1;
    quint16 bestFormat = 0;
    for (int i = 0; i < *count; ++i) {
        const qint64 record = 4 + 8 * qint64(i);
        const auto platform = t.u16(record);
        const auto encoding = t.u16(record + 2);
        const auto offset = t.u32(record + 4);
        // Later records lie further on, so they would be unreadable too; candidates already found
        // still count. An unreadable format below skips just that record.
        if (!platform || !encoding || !offset)
            break;
        const auto format = t.u16(*offset);
        if (!format)
            continue;
        const bool unicode
            = *platform == 0 || (*platform == 3 && (*encoding == 1 || *encoding == 10));
        const bool symbol = *platform == 3 && *encoding == 0;
        int rank = -1;
        if (unicode && (*format == 12 || *format == 13))
            rank = *format == 12 ? 4 : 3;
        else if (unicode && (*format == 4 || *format == 6))
            rank = 2;
        else if (symbol && (*format == 4 || *format == 6))
            rank = 1;
        // The strict comparison keeps the first of equally ranked subtables, and rank -1 can never
        // be chosen.
        if (rank > bestRank) {
            bestRank = rank;
            bestAt = *offset;
            bestFormat = *format;
        }
    }
    if (bestRank < 0)
        return std::nullopt;
    std::optional<CodePointRanges> ranges;
    switch (bestFormat) {
    case 4:
        ranges = readFormat4(t, bestAt);
        break;
    case 6:
        ranges = readFormat6(t, bestAt);
        break;
    default:
        ranges = readFormat12or13(t, bestAt, bestFormat == 13);
        break;
    }
    if (!ranges)
        return std::nullopt;
    if (subtable)
        *subtable = bestRank == 1 ? CmapSubtable::Symbol : CmapSubtable::Unicode;
    return normalised(*ranges);
}

// Needs sorted, disjoint ranges and first no greater than last. With 41–5A and 61–7A, asking for
// 50–65 adds 11 and 5 to give 16.
std::uint32_t countInRange(const CodePointRanges &ranges, char32_t first, char32_t last)
{
    // The first range that ends at or after `first`.
    auto it = std::lower_bound(ranges.begin(), ranges.end(), first,
                               [](const auto &range, char32_t c) { return range.second < c; });
    std::uint32_t count = 0;
    for (; it != ranges.end() && it->first <= last; ++it)
        count += std::min(it->second, last) - std::max(it->first, first) + 1;
    return count;
}

bool rangesContain(const CodePointRanges &ranges, char32_t codePoint)
{
    return countInRange(ranges, codePoint, codePoint) == 1;
}

} // namespace lettrino
