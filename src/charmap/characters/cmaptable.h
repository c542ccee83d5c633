#pragma once

// The code points a font's own character map (its `cmap` table) maps to glyphs, read from
// the table's bytes. Each offset is checked against the table's length, so a damaged or
// hostile table gives fewer code points, never a crash or a long loop.

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <optional>
#include <utility>

namespace lettrino {

// The code points a `cmap` table maps to a glyph other than .notdef, as sorted, disjoint,
// inclusive ranges, from its best Unicode subtable (format 12 or 13 over format 4 or 6, and
// a symbol font's format 4 too). No value is U+110000 or over, nor a surrogate.
using CodePointRanges = QList<std::pair<char32_t, char32_t>>;

// Which subtable the ranges were read from. A symbol font's codes are its own (U+F020 and
// on, mostly), which font engines also draw at the Latin-1 code points.
enum class CmapSubtable { Unicode, Symbol };

std::optional<CodePointRanges> readCmap(const QByteArray &table, CmapSubtable *subtable = nullptr);

// How many code points of the ranges lie in [first, last].
std::uint32_t countInRange(const CodePointRanges &ranges, char32_t first, char32_t last);
bool rangesContain(const CodePointRanges &ranges, char32_t codePoint);

} // namespace lettrino
