#pragma once

#include <QBitArray>
#include <QByteArray>

namespace lettrino {

// Reads a font's OpenType layout tables to find the glyphs that shaping may draw
// differently from the character map's glyph when the glyph stands alone: glyphs that a
// lookup of a feature applied by default may substitute or move, and glyphs classed as
// marks, whose advance shaping sets to zero. Lookups that need a second glyph (pair
// kerning, cursive and mark attachment) cannot act on a lone glyph and are left out.
namespace LayoutCoverage {

// One bit per glyph of the font, set for a glyph that shaping may change alone. A table
// that cannot be read marks every glyph, so that a damaged font is always shaped.
QBitArray glyphsChangedAlone(const QByteArray &gsub, const QByteArray &gpos, const QByteArray &gdef,
                             int glyphCount);

// The number of glyphs a 'maxp' table states, or -1 when it cannot be read.
int glyphCount(const QByteArray &maxp);

// Whether a 'cmap' table has a symbol subtable (platform 3, encoding 0); such fonts
// map their characters in a way of their own. True when the table cannot be read.
bool hasSymbolCharacterMap(const QByteArray &cmap);

} // namespace LayoutCoverage
} // namespace lettrino
