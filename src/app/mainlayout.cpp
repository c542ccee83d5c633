/*
 * Computes places by subtracting neighbours and fixed margins from the outer size, clamping only
 * finished widths and heights.
 */
#include "mainlayout.h"

#include "common/checked.h"

#include <algorithm>

namespace lettrino {

MainLayout computeMainLayout(const MainLayoutInput &in)
{
    using namespace checked;
    const int W = in.outerWidth;
    const int H = in.outerHeight;
    const auto size = [](int v) { return std::max(0, v); };

    MainLayout out;
    out.txTypeDemoTop = sub(sub(H, in.txTypeDemo.height), 810);
    out.txTypeDemoWidth = size(sub(sub(W, in.txTypeDemo.left), 225));
    out.fontViewWindowWidth = size(sub(sub(W, in.fontViewWindow.left), 225));
    out.fontViewWindowHeight
        = size(sub(sub(sub(H, in.fontViewWindow.top), in.txTypeDemo.height), 810));
    out.cmSelectAllTop = sub(sub(sub(H, in.txTypeDemo.height), in.cmSelectAll.height), 870);
    // Unless clamped, the list ends exactly at the button's top: with H 9000, both heights 495 and
    // list top 0, both results are 7140.
    out.fontListHeight = size(
        sub(sub(sub(sub(H, in.fontList.top), in.txTypeDemo.height), in.cmSelectAll.height), 870));
    return out;
}

} // namespace lettrino
