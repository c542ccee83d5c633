#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace lettrino {

// Steps through the Unicode code space by page (256 code points) or plane (65,536),
// wrapping at both ends and never stopping inside the surrogate block.
namespace PageModel {

inline constexpr std::int32_t kPageSize = 0x100;
inline constexpr std::int32_t kPlaneSize = 0x10000;
inline constexpr std::int32_t kCodeSpace = 0x110000;
inline constexpr std::int32_t kLastPage = 0x10FF00;
inline constexpr std::int32_t kSurrogateFirst = 0xD800;
inline constexpr std::int32_t kSurrogateLast = 0xDFFF;
inline constexpr std::int32_t kFirstPageAfterSurrogates = 0xE000;
inline constexpr std::int32_t kLastPageBeforeSurrogates = 0xD700;

enum class Step { PageDown, PageUp, PlaneDown, PlaneUp };

// The page base after one step from pageBase: add the step, wrap, then skip the
// surrogate block (forward to 0xE000, backward to 0xD700). Checked arithmetic.
std::int32_t step(std::int32_t pageBase, Step step);

// A multiple of 0x100 in 0..0x10FF00 and outside 0xD800..0xDFFF.
bool isValidPageBase(std::int32_t pageBase);

// The first page after pageBase, stepping by page (PageDown) or back (PageUp) as step()
// does, wrapping and skipping the surrogate block, for which covered(page base) is true.
// pageBase itself comes last, after a full round; nothing when no page is covered.
std::optional<std::int32_t> nextCoveredPage(std::int32_t pageBase, Step direction,
                                            const std::function<bool(std::int32_t)> &covered);

} // namespace PageModel
} // namespace lettrino
