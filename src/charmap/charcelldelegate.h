#pragma once

#include <QStyledItemDelegate>

namespace lettrino {

// Draws a cell's character as one line in the cell's font, or, where the model marks its
// glyphs as too large for Qt to draw, as their outlines clipped to the cell. The standard
// delegate lays cell text out as paragraphs and elides, which turns a line-feed cell
// into "…".
class CharCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

} // namespace lettrino
