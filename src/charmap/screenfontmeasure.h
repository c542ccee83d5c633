#pragma once

#include "charmap/charactermap.h"

#include <memory>

class QWidget;

namespace lettrino {

class FontMeasure;

// How this platform measures the grid font's widest character on the screen, and the
// screen's horizontal twips per pixel that its pixels go with. Each platform's file defines
// it: GDI's on Windows (gdifontmeasure.cpp), Qt's elsewhere (qtscreenfontmeasure.cpp).
struct ScreenFontMeasure
{
    std::unique_ptr<FontMeasure> measure;
    CharacterMap::TwipsPerPixel twipsPerPixelX;
};

// The measure for the grid on the window, which outlives it.
ScreenFontMeasure screenFontMeasure(const QWidget *window);

} // namespace lettrino
