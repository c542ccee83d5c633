/*
 * Keeps a widget's rectangle in twips and pushes it to the widget in pixels: each setter stores
 * its value and calls apply(), which converts the whole rectangle afresh, so rounding to pixels
 * never feeds back into the stored twips.
 */
#include "twipsgeometry.h"

#include <QWidget>

#include <algorithm>

namespace lettrino {

TwipsScale twipsScaleOf(const QWidget *widget)
{
    return TwipsScale::of(widget ? widget->screen() : nullptr);
}

TwipsGeometry::TwipsGeometry(QWidget *widget, TwipsRect rect) : m_widget(widget), m_rect(rect)
{
    apply();
}

void TwipsGeometry::attach(QWidget *widget)
{
    m_widget = widget;
    apply();
}

void TwipsGeometry::setRect(const TwipsRect &rect)
{
    m_rect = rect;
    apply();
}

void TwipsGeometry::setTop(int twips)
{
    m_rect.top = twips;
    apply();
}

void TwipsGeometry::setWidth(int twips)
{
    m_rect.width = twips;
    apply();
}

void TwipsGeometry::setHeight(int twips)
{
    m_rect.height = twips;
    apply();
}

void TwipsGeometry::apply()
{
    // Without a widget the rectangle is only remembered; attach() applies it later.
    if (!m_widget)
        return;
    QRect px = twipsScaleOf(m_widget).toPixels(m_rect);
    // A widget cannot be smaller than nothing; the twips value is kept as given.
    px.setWidth(std::max(0, px.width()));
    px.setHeight(std::max(0, px.height()));
    m_widget->setGeometry(px);
}

} // namespace lettrino
