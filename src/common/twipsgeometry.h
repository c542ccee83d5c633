#pragma once

#include "common/twips.h"

class QWidget;

namespace lettrino {

// The twips per pixel of the screen the widget's window is on.
TwipsScale twipsScaleOf(const QWidget *widget);

// Keeps one widget's geometry in twips relative to its parent and applies it in pixels.
class TwipsGeometry
{
public:
    explicit TwipsGeometry(QWidget *widget = nullptr, TwipsRect rect = {});

    void attach(QWidget *widget);
    TwipsRect rect() const { return m_rect; }
    void setRect(const TwipsRect &rect);
    void setTop(int twips);
    void setWidth(int twips);
    void setHeight(int twips);

    // Re-applies the twips geometry with the scale of the widget's screen, e.g. after
    // the window moved to a screen of another resolution.
    void apply();

private:
    QWidget *m_widget = nullptr;
    TwipsRect m_rect;
};

} // namespace lettrino
