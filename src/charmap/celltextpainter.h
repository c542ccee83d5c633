#pragma once

#include <QBitArray>
#include <QFont>
#include <QRawFont>

#include <optional>

class QPainter;
class QRect;
class QString;

namespace lettrino {

// Paints a grid cell's one character exactly as QPainter::drawText(rect, alignment |
// Qt::TextSingleLine, text) does, in the painter's font and pen, but without laying the
// text out and shaping it where shaping could not change anything: a character of a
// script without script-specific shaping, that the font's layout tables leave alone,
// is drawn as the font's own glyph for it (its missing-glyph form when it has none) at
// the place and with the decorations that the text layout gives it. Everything else goes
// through drawText().
class CellTextPainter
{
public:
    void paint(QPainter &painter, const QRect &rect, Qt::Alignment alignment, const QString &text);

    // Whether paint() draws `text` as a glyph of its own in the painter's current font.
    bool drawsAsGlyph(QPainter &painter, const QString &text);

    // A character that shaping on its own maps straight to the font's glyph for it, unless
    // the font's layout tables act on that glyph: not a mark, space, control, format or
    // default-ignorable character, and of a script shaped without script-specific rules.
    static bool isPlainCharacter(char32_t character);

private:
    struct Glyph
    {
        quint32 index = 0;
        qreal advance = 0;
        qreal overhang = 0; // how far the ink reaches right of the advance
    };

    static bool isPlainDevice(const QPainter &painter);
    void prepareFor(QPainter &painter);
    std::optional<Glyph> glyphFor(const QString &text);
    void drawGlyph(QPainter &painter, const QRect &rect, Qt::Alignment alignment,
                   const Glyph &glyph) const;

    enum class AdvanceRounding { Unknown, Rounded, Exact };

    QFont m_font; // the painter's font the state below describes
    int m_dpi = 0;
    bool m_prepared = false;
    bool m_usable = false;
    QRawFont m_rawFont;
    QBitArray m_changedAlone;
    qreal m_ascent = 0;
    qreal m_descent = 0;
    AdvanceRounding m_rounding = AdvanceRounding::Unknown;
};

} // namespace lettrino
