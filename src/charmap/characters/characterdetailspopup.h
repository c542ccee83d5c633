#pragma once

// A tooltip-like popup next to a grid cell: the glyph large, in the grid font alone, and
// what CharacterDetails tells about the code point. It goes when the pointer leaves it
// and when another window, such as a dialog, takes the focus.

#include "charmap/characters/characterdetails.h"

#include <QFrame>

class QLabel;

namespace lettrino {

class CharacterDetailsPopup : public QFrame
{
    Q_OBJECT

public:
    // The glyph is drawn at this pixel size, or the grid font's when that is larger.
    static constexpr int kGlyphPixelSize = 64;

    explicit CharacterDetailsPopup(QWidget *parent = nullptr);

    // Fills the popup for the code point in the grid font, whose coverage the grid holds,
    // and shows it beside the cell, given in global coordinates, on the screen that holds
    // the cell. hide() hides it.
    void showFor(char32_t codePoint, const QFont &gridFont, const CellCoverage &coverage,
                 const QRect &globalCellRect);

    // The font the popup draws the glyph in: the grid font alone, at least
    // kGlyphPixelSize pixels, without underline and strike-out.
    static QFont glyphFont(const QFont &gridFont);

    const CharacterDetails &details() const { return m_details; }

    // Whether the pointer is over the popup: the grid keeps it open for the pointer to
    // reach its links.
    bool underPointer() const;
    // Whether a pointer at this global position is on its way from the cell into the
    // popup: in the gap between them. The grid does not move the popup to the cell there.
    bool onWayIn(const QPoint &globalPosition) const;

    // The top left corner for a popup of the given size: right of the cell, or left of it
    // when the right would leave the screen, top edges aligned, and kept within the
    // available screen area as far as the popup fits.
    static QPoint placement(const QSize &popupSize, const QRect &cell, const QRect &available);

signals:
    // A linked character (a simplified or traditional form, a cross reference) was clicked.
    void codePointActivated(char32_t codePoint);
    // "包含此字符的字体…" was clicked: the installed fonts that hold the popup's code point.
    void fontsWithCharacterRequested(char32_t codePoint);

protected:
    void leaveEvent(QEvent *event) override;

private:
    void followLink(const QString &link);

    // The href of the link to the fonts that hold the character; no code point's text.
    static constexpr const char *kFontsLink = "fonts";

    CharacterDetails m_details;
    QRect m_cell; // global
    QLabel *m_glyph;
    QLabel *m_lines;
};

} // namespace lettrino
