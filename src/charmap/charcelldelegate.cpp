#include "charcelldelegate.h"

#include "chargridmodel.h"

#include "charmap/characters/cellcoverage.h"
#include "charmap/glyphbounds.h"

#include <QApplication>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <cmath>

namespace lettrino {

namespace {

// The cell's glyphs as their outlines, laid out as drawText() lays out the centred line
// and clipped to the cell: filling a path costs only the pixels it covers, and shows what
// the system's rasteriser would cut off.
void drawClippedOutlines(QPainter *painter, const QRect &cell, const QRawFont &raw,
                         const QList<quint32> &glyphs, const QColor &color)
{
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
    // The clip does not bound the fill's cost: Qt 6.4's rasteriser walks every edge over
    // its whole length, so a slanted edge of 2,048 em took 80 ms at 11 points and 5 s at
    // 1000 (the diamond test font, one glyph). The part within the cell, and a pixel round
    // it for the smoothed edge, is cut out first; curves come back as short lines.
    QPainterPath visible;
    visible.addRect(QRectF(cell).adjusted(-1, -1, 1, 1));
    if (!visible.controlPointRect().contains(outlines.controlPointRect()))
        outlines = outlines.intersected(visible);
    painter->save();
    painter->setClipRect(cell, Qt::IntersectClip);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(outlines, color);
    painter->restore();
}

// The font's missing-glyph form (glyph 0), centred as drawText() centres a character;
// as its clipped outline where Qt could not draw it (see GlyphBounds).
void drawMissingGlyph(QPainter *painter, const QRect &cell, const QRawFont &raw, bool asOutline,
                      const QColor &color)
{
    const QList<quint32> glyphs {0};
    if (asOutline) {
        drawClippedOutlines(painter, cell, raw, glyphs, color);
        return;
    }
    const qreal width = raw.advancesForGlyphIndexes(glyphs).value(0).x();
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions({QPointF(0, 0)});
    const QPointF origin(cell.left() + (cell.width() - width) / 2,
                         cell.top() + (cell.height() - raw.ascent() - raw.descent()) / 2
                             + raw.ascent());
    painter->save();
    painter->setClipRect(cell, Qt::IntersectClip);
    painter->setPen(color);
    painter->drawGlyphRun(origin, run);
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
    // A font that cannot be drawn leaves its cells empty; the grid says why.
    const bool drawable = m_coverage.faceProblem().isEmpty();
    QString text = drawable ? index.data(Qt::DisplayRole).toString() : QString();
    const QVariant codePoint = index.data(CharGridModel::CodePointRole);
    bool missingForm = false;
    if (codePoint.isValid() && drawable) {
        const char32_t cp = char32_t(codePoint.toUInt());
        const CellLook look = m_coverage.look(cp);
        // No character at all: a hatch and no missing-glyph form, unlike a character the
        // font lacks. A selected cell keeps the highlight, which already sets it apart.
        const bool unassigned = look.shaded && index.data(CharGridModel::UnassignedRole).toBool();
        if (unassigned)
            text.clear();
        if (unassigned && !selected)
            fillHatched(painter, option.rect, CellCoverage::shadedBackground(option.palette));
        else if (look.shaded && !selected)
            painter->fillRect(option.rect, CellCoverage::shadedBackground(option.palette));
        if (look.dottedCircle)
            text = m_coverage.drawnText(cp);
        // The missing glyph is drawn by hand, not as the cell's text: Qt draws a tab and a
        // no-break space the font lacks with the space, and line breaks (U+000A, U+000D)
        // not at all, so those cells would stand empty.
        missingForm = look.shaded && !unassigned;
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
    if (missingForm) {
        const QRawFont &raw = rawFontFor(option.font, painter->device());
        drawMissingGlyph(painter, option.rect, raw, m_missingAsOutline, color);
        return;
    }
    if (index.data(CharGridModel::OutlineGlyphRole).toBool()) {
        const QRawFont &raw = rawFontFor(option.font, painter->device());
        drawClippedOutlines(painter, option.rect, raw, raw.glyphIndexesForString(text), color);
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

// Qt 6.4 draws a pattern brush through its 8 by 8 tile: a blend call for every 8 pixels
// of a row, 9 % of the median page step, whose page is all unassigned. The same pattern
// over a tile as wide as a cell is the same pixels in a call or two a row. Its pixels are
// the shade or clear, blended as Qt blends the pattern's, so that what lies under the cell
// shows through as before.
//
// Qt draws the pattern in device pixels whatever the scale, starting at the painter's
// offset divided by its scale; the tile is laid on the same pixels. Where it would not
// land on whole pixels (a fractional offset, a brush origin, a rotation) Qt's own pattern
// is drawn.
void CharCellDelegate::fillHatched(QPainter *painter, const QRect &rect, const QColor &color) const
{
    const QTransform device = painter->deviceTransform();
    const qreal scale = device.m11();
    const qreal startX = device.dx() / scale;
    const qreal startY = device.dy() / scale;
    // Tile pixel p lands on device pixel p + start.
    const QTransform place(1 / scale, 0, 0, 1 / scale, (startX - device.dx()) / scale,
                           (startY - device.dy()) / scale);
    const QTransform landing = place * device;
    const bool exact = device.type() <= QTransform::TxScale && device.m22() == scale && scale >= 1
        && painter->brushOrigin().isNull() && startX == std::floor(startX)
        && startY == std::floor(startY) && landing.type() <= QTransform::TxTranslate
        && landing.dx() == startX && landing.dy() == startY;
    if (!exact) {
        painter->fillRect(rect, QBrush(color, Qt::BDiagPattern));
        return;
    }
    if (m_hatchTile.isNull() || m_hatchColor != color) {
        // A whole number of the pattern's 8 pixels each way, as wide as a cell at 2 x.
        QImage tile(256, 8, QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::transparent);
        QPainter tilePainter(&tile);
        tilePainter.fillRect(tile.rect(), QBrush(color, Qt::BDiagPattern));
        tilePainter.end();
        m_hatchTile = tile;
        m_hatchColor = color;
    }
    QBrush brush(m_hatchTile);
    brush.setTransform(place);
    painter->fillRect(rect, brush);
}

const QRawFont &CharCellDelegate::rawFontFor(const QFont &font, QPaintDevice *device) const
{
    const int dpi = device ? device->logicalDpiY() : 0;
    if (!m_raw.isValid() || font != m_rawOf || dpi != m_rawDpi) {
        m_raw = QRawFont::fromFont(device ? QFont(font, device) : font);
        m_rawOf = font;
        m_rawDpi = dpi;
        const QRectF ink = GlyphBounds::inkOf(m_raw, 0);
        m_missingAsOutline = !GlyphBounds::drawableByQt(ink, m_raw.pixelSize())
            || GlyphBounds::cutBySystem(m_raw, ink);
    }
    return m_raw;
}

} // namespace lettrino
