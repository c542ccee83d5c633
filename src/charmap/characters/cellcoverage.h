#pragma once

// Which cells of the grid the grid font really covers, and how a combining mark is shown.

#include "charmap/characters/cmaptable.h"

#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <QStringList>

#include <bitset>
#include <optional>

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

// How much of one page of 256 code points a grid font covers.
struct PageCoverage {
    int covered = 0;    // code points with a glyph
    QStringList blocks; // the blocks the page spans, in code point order
    QString faceProblem; // why the font cannot be drawn at all; empty when it can

    // The page label's tooltip: "本页 256 个码位中，此字体有 95 个字形" and the blocks,
    // after the face's problem where it has one.
    QString tooltip() const;
};

// Answers for one grid font; build one per font change, not one per cell. The answers of
// a page are read from the font once, on the first question about the page.
//
// A font that cannot be drawn (see faceProblem() in common/facefile.h) covers nothing and
// has no raw font: nothing is read from its file.
class CellCoverage
{
public:
    explicit CellCoverage(const QFont &gridFont);

    // The font as the grid draws a cell: the face alone, without falling back to other
    // fonts for characters the face lacks.
    static QFont unmergedFont(const QFont &font);

    // Whether the font's own character map gives the code point a glyph, as fontconfig
    // and the font information count it. Not Qt's engine: its FreeType engine stands the
    // space glyph in for a tab and a no-break space the font lacks. A face without a
    // Unicode character map (a bitmap or symbol font) is asked of the engine, less those
    // two where they are only the space.
    bool hasGlyph(char32_t codePoint) const;

    CellLook look(char32_t codePoint) const;

    // What to draw in the cell: the character, with U+25CC before it when it stands on a
    // dotted circle. The cell's own text (and what is copied) stays the character alone.
    QString drawnText(char32_t codePoint) const;

    // The page starting at pageBase (a multiple of 0x100).
    PageCoverage page(char32_t pageBase) const;

    // The font alone as the screen draws it, for the ink of its glyphs; not valid for a
    // font that cannot be drawn.
    const QRawFont &rawFont() const { return m_raw; }

    // Why the font cannot be drawn, as the user is told; empty when it can.
    QString faceProblem() const { return m_faceProblem; }
    // Looks at the font's files again, before something is drawn from them: false, and a
    // face problem from now on, when one was written to since the font was chosen.
    bool checkFace() const;

    // The background of a cell without a glyph, from the palette so that dark themes work.
    static QColor shadedBackground(const QPalette &palette);

private:
    std::bitset<256> readPage(char32_t pageBase) const;

    QString m_family;
    mutable QRawFont m_raw;
    mutable QString m_faceProblem;
    mutable QHash<char32_t, std::bitset<256>> m_pages; // covered code points, by page
    // The font's Unicode character map, read with the first page; none for a face
    // without one.
    mutable bool m_cmapRead = false;
    mutable std::optional<CodePointRanges> m_cmap;
    bool m_hasDottedCircle = false;
};

} // namespace lettrino
