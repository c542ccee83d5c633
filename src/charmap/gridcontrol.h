#pragma once

#include <QString>

#include <cstdint>

namespace lettrino {

// The character grid as CharacterMap drives it: a grid of text cells whose row 0 and
// column 0 are fixed heading cells. Lengths are in twips, font sizes in points. A
// setting the grid cannot take throws lettrino::Failure.
class GridControl
{
public:
    virtual ~GridControl() = default;

    // Empties every cell text; counts, fixed cells and column widths stay.
    virtual void Clear() = 0;
    virtual void setRows(std::int32_t rows) = 0;
    virtual void setCols(std::int32_t cols) = 0;
    virtual void setColWidth(std::int32_t col, std::int32_t twips) = 0;
    // Alignment of every column's cells; 4 centres horizontally and vertically.
    virtual void setColAlignment(std::int16_t alignment) = 0;
    virtual void setTextMatrix(std::int32_t row, std::int32_t col, const QString &text) = 0;

    virtual QString FontName() const = 0;
    virtual float FontSize() const = 0;
    virtual float Width() const = 0;
};

} // namespace lettrino
