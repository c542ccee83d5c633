#pragma once

#include <QBitArray>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>

#include <optional>

class QColor;
class QPaintDevice;
class QPainter;
class QRect;
class QString;

namespace lettrino {

// Paints a grid cell's one character exactly as QPainter::drawText(rect, alignment |
// Qt::TextSingleLine, text) does in the given font and colour, but without laying the
// text out and shaping it where shaping could not change anything: a character of a
// script without script-specific shaping, that the font's layout tables leave alone,
// is drawn as the font's own glyph for it (its missing-glyph form when it has none) at
// the place and with the decorations that the text layout gives it. Everything else goes
// through drawText().
class CellTextPainter
{
public:
    // Leaves the painter's state as it found it.
    void paint(QPainter &painter, const QFont &font, const QColor &color, const QRect &rect,
               Qt::Alignment alignment, const QString &text);

    // Whether paint() draws `text` as a glyph of its own rather than through drawText().
    bool drawsAsGlyph(const QPainter &painter, const QFont &font, const QRect &rect,
                      Qt::Alignment alignment, const QString &text);

    // A character that shaping on its own maps straight to the font's glyph for it, unless
    // the font's layout tables act on that glyph: not a mark, space, control, format or
    // default-ignorable character, and of a script shaped without script-specific rules.
    static bool isPlainCharacter(char32_t character);

private:
    struct Glyph
    {
        quint32 index = 0;
        qreal advance = 0;
        // How far the ink reaches right of the advance, as text layout reckons it; for a
        // character beyond the first plane only known within bounds.
        qreal leastOverhang = 0;
        qreal mostOverhang = 0;
    };

    struct Plan
    {
        Glyph glyph;
        bool clip = false;
    };

    static bool isPlainDevice(const QPainter &painter);
    std::optional<Plan> planFor(const QPainter &painter, const QFont &font, const QRect &rect,
                                Qt::Alignment alignment, const QString &text);
    void prepareFor(const QFont &font, const QPaintDevice *device);
    std::optional<Glyph> glyphFor(const QString &text);
    std::optional<bool> clipsTo(const QRect &rect, Qt::Alignment alignment,
                                const Glyph &glyph) const;
    void drawGlyph(QPainter &painter, const QRect &rect, Qt::Alignment alignment,
                   const Glyph &glyph, bool clip) const;

    enum class AdvanceRounding { Unknown, Rounded, Exact };

    struct GlyphMetrics
    {
        qreal advance = 0; // as text layout has it
        qreal rawAdvance = 0; // before text layout's rounding
        qreal inkRight = 0;
        std::optional<qreal> overhang; // known once a character of the first plane used it
    };

    QFont m_font; // the font and the device resolution the state below describes
    int m_dpi = 0;
    QFont m_deviceFont;
    std::optional<QFontMetricsF> m_metrics;
    bool m_prepared = false;
    bool m_usable = false;
    QRawFont m_rawFont;
    QBitArray m_changedAlone;
    qreal m_ascent = 0;
    qreal m_descent = 0;
    AdvanceRounding m_rounding = AdvanceRounding::Unknown;
    QHash<quint32, GlyphMetrics> m_glyphMetrics;
};

} // namespace lettrino
