#pragma once

#include <QRectF>
#include <QString>

class QFont;
class QRawFont;

namespace lettrino {

// Whether Qt's own text drawing can be trusted with a glyph. Qt 6.4 rasterises a glyph
// whole into its glyph cache, however little of it shows: the hostile test font's
// glyphs, 2,048 em across, took 1.9 GB at 11 points and crashed in FreeType at 16
// (measured drawing one glyph into an image). Filling the glyph's outline under a clip
// costs only the visible pixels, so such glyphs are drawn that way; this can go when Qt
// bounds its cache by what is visible. Real fonts keep their ink within about four em
// of the glyph's origin (math operators, long ligatures); eight allow twice that.
struct GlyphBounds
{
    static constexpr double kMaxEms = 8.0;
    // Nor a reach beyond this many pixels, at any size.
    static constexpr double kMaxPixels = 16384.0;

    // ink: the glyph's ink in pixels relative to its origin (y down), at pixelSize
    // pixels to the em. No ink is always drawable.
    static bool drawableByQt(const QRectF &ink, double pixelSize);

    // Every glyph font uses for text, and the font's own bounding box (its head table),
    // pass drawableByQt().
    static bool textDrawableByQt(const QFont &font, const QString &text);

    // The face's bounding box in pixels at the raw font's size; empty when it has none.
    static QRectF faceBoundingBox(const QRawFont &font);

    // A glyph's ink in pixels relative to its origin (y down). On Windows Qt asks GDI,
    // which clamps a glyph's box to the font's Windows ascent and descent (usWinAscent,
    // usWinDescent): a box that ends at one of them is read from the outline instead.
    static QRectF inkOf(const QRawFont &font, quint32 glyph);

    // Whether the system's own rasteriser cuts the glyph off: GDI draws nothing of a glyph
    // beyond the font's Windows ascent and descent. No other system does.
    static bool cutBySystem(const QRawFont &font, const QRectF &ink);

    // Why a glyph or a face is drawn otherwise, as the user is told.
    static QString cellReason();
    static QString sampleReason();
    static QString systemCutReason();
};

} // namespace lettrino
