/*
 * Moves a page base through the code space and tells which bases are valid. nextCoveredPage()
 * repeats step(), so its search wraps and jumps the surrogates as a single step does.
 */
#include "pagemodel.h"

#include "common/checked.h"

namespace lettrino::PageModel {

std::int32_t step(std::int32_t pageBase, Step step)
{
    const bool forward = step == Step::PageDown || step == Step::PlaneDown;
    const std::int32_t amount
        = (step == Step::PageDown || step == Step::PageUp) ? kPageSize : kPlaneSize;
    // PlaneDown from 0x10D800 reaches 0x11D800, wraps to 0xD800 and so ends at 0xE000; a test
    // before the wrap would miss this.
    std::int32_t next;
    if (forward) {
        next = checked::add(pageBase, amount);
        if (next >= kCodeSpace)
            next = checked::sub(next, kCodeSpace);
    } else {
        next = checked::sub(pageBase, amount);
        if (next < 0)
            next = checked::add(next, kCodeSpace);
    }
    // Tested after the wrap, on the new value.
    if (next >= kSurrogateFirst && next <= kSurrogateLast)
        next = forward ? kFirstPageAfterSurrogates : kLastPageBeforeSurrogates;
    return next;
}

bool isValidPageBase(std::int32_t pageBase)
{
    return pageBase % kPageSize == 0 && pageBase >= 0 && pageBase <= kLastPage
        && !(pageBase >= kSurrogateFirst && pageBase <= kSurrogateLast);
}

std::optional<std::int32_t> nextCoveredPage(std::int32_t pageBase, Step direction,
                                            const std::function<bool(std::int32_t)> &covered)
{
    std::int32_t page = pageBase;
    // With no covered page only the return to pageBase ends the loop, so pageBase must be valid
    // and direction a page step.
    do {
        page = step(page, direction);
        if (covered(page))
            return page;
    } while (page != pageBase);
    return std::nullopt;
}

} // namespace lettrino::PageModel
