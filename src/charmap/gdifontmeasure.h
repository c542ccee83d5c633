#pragma once

#include "charmap/fontmeasure.h"

#include <string>

namespace lettrino {

// Measures the widest character with GDI: GetTextMetricsW on a screen device context that
// holds a font of the given face and size only. Its pixels are the device context's, so
// they go with twipsPerPixelX() rather than with Qt's idea of the screen.
class GdiFontMeasure : public FontMeasure
{
public:
    GdiFontMeasure();

    void setFontName(const QString &face) override;
    void setFontSize(float points) override;
    std::int32_t maxCharWidthPixels() override;

    // The screen's horizontal twips per pixel: 1440 / LOGPIXELSX.
    static float twipsPerPixelX();

private:
    std::wstring m_face;
    float m_points;
};

} // namespace lettrino
