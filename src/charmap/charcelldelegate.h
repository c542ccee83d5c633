#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRawFont>
#include <QStyledItemDelegate>

namespace lettrino {

class CellCoverage;

// Draws a cell's character as one line in the cell's font, or, where the model marks its
// glyphs as too large for Qt to draw, as their outlines clipped to the cell. The standard
// delegate lays cell text out as paragraphs and elides, which turns a line-feed cell
// into "…". A cell the grid font has no glyph for is shaded; a combining mark stands on a
// dotted circle.
class CharCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The coverage of the grid font; it outlives the delegate.
    CharCellDelegate(const CellCoverage &coverage, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    // The font as it draws on device, made once a font and resolution rather than once a
    // cell.
    const QRawFont &rawFontFor(const QFont &font, QPaintDevice *device) const;
    // Fills rect with Qt's BDiagPattern in color, pixel for pixel as the pattern brush
    // does, from a tile made once a colour.
    void fillHatched(QPainter *painter, const QRect &rect, const QColor &color) const;

    const CellCoverage &m_coverage;
    mutable QRawFont m_raw;
    mutable QFont m_rawOf;
    mutable int m_rawDpi = 0;
    // Whether the raw font's missing glyph must be drawn as its clipped outline.
    mutable bool m_missingAsOutline = false;
    mutable QImage m_hatchTile;
    mutable QColor m_hatchColor;
};

} // namespace lettrino
