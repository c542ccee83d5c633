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

int toPixels(double twips, float perPixel)
{
    return static_cast<int>(std::lround(twips / perPixel));
}

} // namespace

float TwipsPerPixelX()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return twipsPerPixel(screen ? screen->logicalDotsPerInchX() : 96.0);
}

float TwipsPerPixelY()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return twipsPerPixel(screen ? screen->logicalDotsPerInchY() : 96.0);
}

int twipsToPixelsX(double twips)
{
    return toPixels(twips, TwipsPerPixelX());
}

int twipsToPixelsY(double twips)
{
    return toPixels(twips, TwipsPerPixelY());
}

QRect twipsToPixels(const TwipsRect &r)
{
    return QRect(twipsToPixelsX(r.left), twipsToPixelsY(r.top), twipsToPixelsX(r.width),
                 twipsToPixelsY(r.height));
}

float pixelsToTwipsX(int pixels)
{
    return static_cast<float>(pixels) * TwipsPerPixelX();
}

float pixelsToTwipsY(int pixels)
{
    return static_cast<float>(pixels) * TwipsPerPixelY();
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
    QRect px = twipsToPixels(m_rect);
    // A widget cannot be smaller than nothing; the twips value is kept as given.
    px.setWidth(std::max(0, px.width()));
    px.setHeight(std::max(0, px.height()));
    m_widget->setGeometry(px);
}

} // namespace lettrino
