#pragma once

#include <QRect>

class QScreen;

namespace lettrino {

// Positions and sizes of windows and controls are kept in twips (1/1440 inch), so that the
// layout is the same on every screen; this is the one place where they become pixels.
struct TwipsRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const TwipsRect &o) const
    {
        return left == o.left && top == o.top && width == o.width && height == o.height;
    }
};

// Twips per pixel of one screen: 1440 / logical DPI (15 at 96 DPI). A window converts
// with the scale of the screen it is on; a null screen means the primary one.
struct TwipsScale
{
    float x = 15.0f;
    float y = 15.0f;

    static TwipsScale of(const QScreen *screen);

    int toPixelsX(double twips) const;
    int toPixelsY(double twips) const;
    QRect toPixels(const TwipsRect &r) const;
    float toTwipsX(int pixels) const { return static_cast<float>(pixels) * x; }
    float toTwipsY(int pixels) const { return static_cast<float>(pixels) * y; }
};

// The same for the primary screen.
float TwipsPerPixelX();
float TwipsPerPixelY();

int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
QRect twipsToPixels(const TwipsRect &r);
float pixelsToTwipsX(int pixels);
float pixelsToTwipsY(int pixels);

} // namespace lettrino
