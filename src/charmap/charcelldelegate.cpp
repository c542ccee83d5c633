#include "charcelldelegate.h"

#include <QApplication>
#include <QPainter>

namespace lettrino {

void CharCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    // The view has filled the cell with its base colour already; only a selected or
    // focused cell needs the style's panel and frame. Skipping the style and the full
    // option set-up for the others is most of the cost of a page step.
    const bool selected = option.state & QStyle::State_Selected;
    const bool decorated = selected || (option.state & QStyle::State_HasFocus);
    const QString text = index.data(Qt::DisplayRole).toString();
    if (decorated) {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    }
    if (text.isEmpty())
        return;

    const QPalette::ColorGroup group
        = (option.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    const Qt::Alignment alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    m_textPainter.paint(
        *painter, option.font,
        option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text),
        option.rect, alignment, text);
}

} // namespace lettrino
