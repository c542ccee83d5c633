#pragma once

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
    const CellCoverage &m_coverage;
};

} // namespace lettrino
