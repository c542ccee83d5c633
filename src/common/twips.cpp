#include "twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace lettrino {

namespace {

float twipsPerPixel(qreal dpi)
{
    return dpi > 0 ? static_cast<float>(1440.0 / dpi) : 15.0f;
}

int roundToPixels(double twips, float perPixel)
{
    return static_cast<int>(std::lround(twips / perPixel));
}

} // namespace

TwipsScale TwipsScale::of(const QScreen *screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return {twipsPerPixel(screen->logicalDotsPerInchX()),
            twipsPerPixel(screen->logicalDotsPerInchY())};
}

TwipsScale TwipsScale::of(const QWidget *widget)
{
    return of(widget ? widget->screen() : nullptr);
}

namespace {

TwipsScale primaryScale()
{
    return TwipsScale::of(static_cast<const QScreen *>(nullptr));
}

} // namespace

int TwipsScale::toPixelsX(double twips) const
{
    return roundToPixels(twips, x);
}

int TwipsScale::toPixelsY(double twips) const
{
    return roundToPixels(twips, y);
}

QRect TwipsScale::toPixels(const TwipsRect &r) const
{
    return QRect(toPixelsX(r.left), toPixelsY(r.top), toPixelsX(r.width), toPixelsY(r.height));
}

float TwipsPerPixelX()
{
    return primaryScale().x;
}

float TwipsPerPixelY()
{
    return primaryScale().y;
}

int twipsToPixelsX(double twips)
{
    return primaryScale().toPixelsX(twips);
}

int twipsToPixelsY(double twips)
{
    return primaryScale().toPixelsY(twips);
}

QRect twipsToPixels(const TwipsRect &r)
{
    return primaryScale().toPixels(r);
}

float pixelsToTwipsX(int pixels)
{
    return primaryScale().toTwipsX(pixels);
}

float pixelsToTwipsY(int pixels)
{
    return primaryScale().toTwipsY(pixels);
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
    if (!m_widget)
        return;
    QRect px = TwipsScale::of(m_widget).toPixels(m_rect);
    // A widget cannot be smaller than nothing; the twips value is kept as given.
    px.setWidth(std::max(0, px.width()));
    px.setHeight(std::max(0, px.height()));
    m_widget->setGeometry(px);
}

} // namespace lettrino
