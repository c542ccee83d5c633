#include "charcelldelegate.h"

#include "chargridmodel.h"

#include "charmap/characters/cellcoverage.h"

#include <QApplication>
#include <QPainter>

namespace lettrino {

CharCellDelegate::CharCellDelegate(const CellCoverage &coverage, QObject *parent)
    : QStyledItemDelegate(parent), m_coverage(coverage)
{ }

void CharCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    // The view has filled the cell with its base colour already; only a selected or
    // focused cell needs the style's panel and frame. Skipping the style and the full
    // option set-up for the others is most of the cost of a page step.
    const bool selected = option.state & QStyle::State_Selected;
    const bool decorated = selected || (option.state & QStyle::State_HasFocus);
    QString text = index.data(Qt::DisplayRole).toString();
    const QVariant codePoint = index.data(CharGridModel::CodePointRole);
    if (codePoint.isValid()) {
        const char32_t cp = char32_t(codePoint.toUInt());
        const CellLook look = m_coverage.look(cp);
        // A selected cell keeps the highlight, which already sets it apart.
        if (look.shaded && !selected)
            painter->fillRect(option.rect, CellCoverage::shadedBackground(option.palette));
        if (look.dottedCircle)
            text = m_coverage.drawnText(cp);
    }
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
    // Only the pen, and the font where the painter holds another one, change; putting them
    // back by hand instead of save() and restore() takes about 0.2 ms off a page step.
    const QPen pen = painter->pen();
    const QFont font = painter->font();
    const bool refont = font != option.font;
    if (refont)
        painter->setFont(option.font);
    painter->setPen(
        option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(option.rect, int(alignment) | Qt::TextSingleLine, text);
    painter->setPen(pen);
    if (refont)
        painter->setFont(font);
}

} // namespace lettrino
