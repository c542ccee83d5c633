#pragma once

#include "charmap/pagemodel.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace lettrino {

class FontMeasure;
class GridControl;

// The character map of the main window: the page model, the rebuild of the grid for
// the current page (SetUpType) and the fitting of the character columns (SizeRows).
class CharacterMap
{
public:
    using LabelSetter = std::function<void(const QString &caption)>;
    using TwipsPerPixel = std::function<float()>;

    CharacterMap(GridControl &grid, FontMeasure &measure, LabelSetter setLabel,
                 TwipsPerPixel twipsPerPixelX);

    std::int32_t PageBase = 0;

    // The last successful measurement's widest character in pixels; 0 until the first.
    std::int32_t tmMaxCharWidth() const { return m_tmMaxCharWidth; }

    // Moves PageBase by the step, then rebuilds the grid. A failing rebuild throws, with
    // PageBase already moved.
    void navigate(PageModel::Step step);

    // Shows the page holding the code point: PageBase moves to its page, then the grid is
    // rebuilt. A surrogate or a value outside the code space is refused with a Failure
    // before anything changes.
    void showPageOf(std::int32_t codePoint);

    void SetUpType();
    void SizeRows();

    // "U+" and the page base in upper-case hexadecimal without leading zeros.
    static QString pageLabel(std::int32_t pageBase);

private:
    GridControl &m_grid;
    FontMeasure &m_measure;
    LabelSetter m_setLabel;
    TwipsPerPixel m_twipsPerPixelX;
    std::int32_t m_tmMaxCharWidth = 0;
};

} // namespace lettrino
