#pragma once

#include "common/twips.h"

namespace lettrino {

// The layout rules of the main window for an outer size W x H in twips (frame, title
// bar and menu bar included), from the controls' current places.
struct MainLayoutInput
{
    int outerWidth = 0;
    int outerHeight = 0;
    TwipsRect txTypeDemo;
    TwipsRect fontViewWindow;
    TwipsRect cmSelectAll;
    TwipsRect fontList;
};

struct MainLayout
{
    int txTypeDemoTop = 0;
    int txTypeDemoWidth = 0;
    int fontViewWindowWidth = 0;
    int fontViewWindowHeight = 0;
    int cmSelectAllTop = 0;
    int fontListHeight = 0;
};

// A rule that gives a negative width or height gives 0 instead: the control collapses
// and stays in place until the window grows again. Tops may go negative. Checked
// arithmetic: an overflow throws lettrino::OverflowFailure.
MainLayout computeMainLayout(const MainLayoutInput &in);

} // namespace lettrino
