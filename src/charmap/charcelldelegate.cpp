#include "charcelldelegate.h"

#include "chargridmodel.h"

#include "charmap/characters/cellcoverage.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

namespace lettrino {

namespace {

// The cell's glyphs as their outlines, laid out as drawText() lays out the centred line
// and clipped to the cell: filling a path costs only the pixels it covers, and shows what
// the system's rasteriser would cut off.
void drawClippedOutlines(QPainter *painter, const QRect &cell, const QFont &font,
                         const QString &text, const QColor &color)
{
    const QRawFont raw = QRawFont::fromFont(QFont(font, painter->device()));
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    qreal width = 0;
    for (const QPointF &advance : advances)
        width += advance.x();
    QPointF pen(cell.left() + (cell.width() - width) / 2,
                cell.top() + (cell.height() - raw.ascent() - raw.descent()) / 2 + raw.ascent());
    QPainterPath outlines;
    for (int i = 0; i < glyphs.size(); ++i) {
        outlines.addPath(raw.pathForGlyph(glyphs[i]).translated(pen));
        pen.rx() += advances.value(i).x();
    }
    painter->save();
    painter->setClipRect(cell, Qt::IntersectClip);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(outlines, color);
    painter->restore();
}

} // namespace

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

    // The colour group the style drew the selection in: a grid without the focus shows an
    // inactive selection, on Windows a light grey that the active highlighted text (white)
    // could not be read on.
    QPalette::ColorGroup group = QPalette::Disabled;
    if (option.state & QStyle::State_Enabled)
        group = (option.state & QStyle::State_Active) ? QPalette::Normal : QPalette::Inactive;
    const QColor color
        = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    if (index.data(CharGridModel::OutlineGlyphRole).toBool()) {
        drawClippedOutlines(painter, option.rect, option.font, text, color);
        return;
    }
    const Qt::Alignment alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    // Only the pen, and the font where the painter holds another one, change; putting them
    // back by hand instead of save() and restore() takes about 0.2 ms off a page step.
    const QPen pen = painter->pen();
    const QFont font = painter->font();
    const bool refont = font != option.font;
    if (refont)
        painter->setFont(option.font);
    painter->setPen(color);
    painter->drawText(option.rect, int(alignment) | Qt::TextSingleLine, text);
    painter->setPen(pen);
    if (refont)
        painter->setFont(font);
}

} // namespace lettrino
