#include "headersections.h"

#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionHeaderV2>

#include <cmath>
#include <optional>

namespace lettrino {

namespace {

// What a section's background depends on besides where it lies. The section's text and
// icon are drawn apart from it (CE_HeaderLabel), so they are no part of it.
struct SectionLook
{
    QSize size;
    int state;
    int direction;
    qint64 palette;
    int position;
    int selectedPosition;
    int sortIndicator;
    int orientation;
    bool dragTarget;
    int dpr;
    // Where the section lies against the painter's brush origin, for patterned fills.
    QPoint phase;

    bool operator==(const SectionLook &other) const
    {
        return size == other.size && state == other.state && direction == other.direction
            && palette == other.palette && position == other.position
            && selectedPosition == other.selectedPosition
            && sortIndicator == other.sortIndicator && orientation == other.orientation
            && dragTarget == other.dragTarget && dpr == other.dpr && phase == other.phase;
    }
};

size_t qHash(const SectionLook &look, size_t seed = 0)
{
    return qHashMulti(seed, look.size.width(), look.size.height(), look.state, look.palette,
                      look.position, look.orientation, look.phase.x(), look.phase.y());
}

// Sections of each look are drawn by the style once, into an image copied to every section
// of that look. Only where the copy lands on whole device pixels, untransformed but for a
// shift, at full opacity: there it is the very pixels the style would draw.
class SectionImageStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option);
        const std::optional<SectionLook> look
            = element == CE_HeaderSection && header ? lookOf(*header, *painter) : std::nullopt;
        if (!look) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        auto image = m_images.constFind(*look);
        if (image == m_images.constEnd()) {
            // The looks of sizes gone with earlier fonts are dropped now and then: a header
            // shows only a few looks at a time.
            if (m_images.size() > 64)
                m_images.clear();
            image = m_images.insert(*look, draw(*header, *painter, widget, look->dpr));
        }
        painter->drawImage(option->rect.topLeft(), *image);
    }

    using QProxyStyle::polish;
    void polish(QWidget *widget) override
    {
        // A new theme or palette: sections are drawn anew.
        m_images.clear();
        QProxyStyle::polish(widget);
    }

private:
    static std::optional<SectionLook> lookOf(const QStyleOptionHeader &header,
                                             const QPainter &painter)
    {
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
        const QTransform &transform = painter.deviceTransform();
        const QPointF shift(transform.dx(), transform.dy());
        const auto whole = [](qreal value) { return value == std::floor(value); };
        if (header.rect.isEmpty() || !whole(ratio) || ratio < 1.0
            || transform.type() > QTransform::TxScale || transform.m11() != ratio
            || transform.m22() != ratio || !whole(shift.x()) || !whole(shift.y())
            || painter.opacity() != 1.0
            || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
            return std::nullopt;
        const auto *v2 = qstyleoption_cast<const QStyleOptionHeaderV2 *>(&header);
        const QPoint origin = painter.brushOrigin();
        return SectionLook {header.rect.size(),
                            int(header.state),
                            int(header.direction),
                            header.palette.cacheKey(),
                            int(header.position),
                            int(header.selectedPosition),
                            int(header.sortIndicator),
                            int(header.orientation),
                            v2 && v2->isSectionDragTarget,
                            int(ratio),
                            QPoint((header.rect.x() - origin.x()) & 7,
                                   (header.rect.y() - origin.y()) & 7)};
    }

    QImage draw(const QStyleOptionHeader &header, const QPainter &target, const QWidget *widget,
                int ratio) const
    {
        QImage image(header.rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setFont(target.font());
        painter.setPen(target.pen());
        painter.setBrush(target.brush());
        painter.setRenderHints(target.renderHints());
        painter.setBrushOrigin(target.brushOrigin() - header.rect.topLeft());
        QStyleOptionHeaderV2 section;
        if (const auto *v2 = qstyleoption_cast<const QStyleOptionHeaderV2 *>(&header))
            section = *v2;
        else
            static_cast<QStyleOptionHeader &>(section) = header;
        section.rect.moveTopLeft(QPoint(0, 0));
        QProxyStyle::drawControl(CE_HeaderSection, &section, &painter, widget);
        return image;
    }

    mutable QHash<SectionLook, QImage> m_images;
};

} // namespace

void drawHeaderSectionsOnce(QHeaderView *header)
{
    // The widget does not own a style it is given; the header owns this one. A style of
    // the same kind as the header's draws the sections.
    auto *style = new SectionImageStyle(header->style()->name());
    style->setParent(header);
    header->setStyle(style);
}

} // namespace lettrino
