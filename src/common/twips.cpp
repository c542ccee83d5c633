/*
 * Converts between twips and pixels with the scale of a given screen or of the primary one. The
 * free functions ask for the primary screen's scale at each call, so a changed DPI counts from the
 * next call.
 */
#include "twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace lettrino {

namespace {

float twipsPerPixel(qreal dpi)
{
    // Without a usable DPI the scale is that of 96 DPI: 1440 / 96 = 15.
    return dpi > 0 ? static_cast<float>(1440.0 / dpi) : 15.0f;
}

int roundToPixels(double twips, float perPixel)
{
    // Halves round away from zero: at 15 twips per pixel, 100 twips give 7 pixels.
    return static_cast<int>(std::lround(twips / perPixel));
}

} // namespace

TwipsScale TwipsScale::of(const QScreen *screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, the default member values of 15 apply.
    if (!screen)
        return {};
    return {twipsPerPixel(screen->logicalDotsPerInchX()),
            twipsPerPixel(screen->logicalDotsPerInchY())};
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

} // namespace lettrino
