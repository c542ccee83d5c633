#include "glyphbounds.h"

#include <QPainterPath>
#include <QRawFont>

namespace lettrino {

// GDI clamps a glyph's box to the font's Windows ascent and descent (usWinAscent,
// usWinDescent) and draws nothing beyond them.

QRectF GlyphBounds::inkOf(const QRawFont &font, quint32 glyph)
{
    const QRectF box = font.boundingRect(glyph);
    // A glyph wholly beyond the line comes back turned inside out (a negative height).
    // Outlines are read only for the few glyphs at the line, as they cost a call each.
    if (box.height() <= 0 || box.top() <= 1 - font.ascent() || box.bottom() >= font.descent() - 1) {
        const QRectF outline = font.pathForGlyph(glyph).boundingRect();
        if (!outline.isEmpty())
            return outline;
    }
    return box;
}

bool GlyphBounds::cutBySystem(const QRawFont &font, const QRectF &ink)
{
    // A pixel's rounding either way is no visible cut.
    return ink.height() > 0 && (ink.top() < -font.ascent() - 1 || ink.bottom() > font.descent() + 1);
}

} // namespace lettrino
