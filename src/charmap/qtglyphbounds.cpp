#include "glyphbounds.h"

#include <QRawFont>

namespace lettrino {

// FreeType gives every glyph its whole box, and draws it whole.

QRectF GlyphBounds::inkOf(const QRawFont &font, quint32 glyph)
{
    return font.boundingRect(glyph);
}

bool GlyphBounds::cutBySystem(const QRawFont &, const QRectF &)
{
    return false;
}

} // namespace lettrino
