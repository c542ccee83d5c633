#pragma once

// Which cells of the grid the grid font really covers, and how a combining mark is shown.

#include <QFont>
#include <QRawFont>
#include <QString>

class QColor;
class QPalette;

namespace lettrino {

inline constexpr char32_t kDottedCircle = 0x25CC;

// How the grid draws one code point's cell.
struct CellLook {
    // The grid font has no glyph for the code point: the cell gets a shaded background
    // and the font's own missing-glyph form on top.
    bool shaded = false;
    // A combining mark (Mn, Mc or Me) that the font has, in a font that also has U+25CC:
    // the mark is drawn on a dotted circle, as Unicode's charts show marks.
    bool dottedCircle = false;
};

// Answers for one grid font; build one per font change, not one per cell.
class CellCoverage
{
public:
    explicit CellCoverage(const QFont &gridFont);

    // The font as the grid draws a cell: the face alone, without falling back to other
    // fonts for characters the face lacks.
    static QFont unmergedFont(const QFont &font);

    bool hasGlyph(char32_t codePoint) const;
    CellLook look(char32_t codePoint) const;

    // What to draw in the cell: the character, with U+25CC before it when it stands on a
    // dotted circle. The cell's own text (and what is copied) stays the character alone.
    QString drawnText(char32_t codePoint) const;

    // The background of a cell without a glyph, from the palette so that dark themes work.
    static QColor shadedBackground(const QPalette &palette);

private:
    QRawFont m_raw;
    bool m_hasDottedCircle = false;
};

} // namespace lettrino
