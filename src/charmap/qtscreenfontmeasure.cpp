#include "screenfontmeasure.h"

#include "qtfontmeasure.h"

#include "common/twipsgeometry.h"

namespace lettrino {

ScreenFontMeasure screenFontMeasure(const QWidget *window)
{
    // A scratch font of the face and size alone, measured in the pixels of the window's
    // screen.
    return {std::make_unique<QtFontMeasure>(), [window] { return twipsScaleOf(window).x; }};
}

} // namespace lettrino
