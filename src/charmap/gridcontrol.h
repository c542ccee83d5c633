#pragma once

#include <QString>

#include <cstdint>

namespace lettrino {

// The character grid as CharacterMap drives it: row 0 and column 0 are fixed heading
// cells that hold texts, every other cell holds the code point of one character and shows
// its UTF-16 form. Lengths are in twips, font sizes in points. A setting the grid cannot
// take throws lettrino::Failure.
class GridControl
{
public:
    virtual ~GridControl() = default;

    // Empties every cell; counts, fixed cells and column widths stay.
    virtual void Clear() = 0;
    virtual void setRows(std::int32_t rows) = 0;
    virtual void setCols(std::int32_t cols) = 0;
    virtual void setColWidth(std::int32_t col, std::int32_t twips) = 0;
    // Aligns the cells of every column; 4 centres them horizontally and vertically.
    virtual void setColAlignment(std::int16_t alignment) = 0;
    // Sets the text of a heading cell.
    virtual void setTextMatrix(std::int32_t row, std::int32_t col, const QString &text) = 0;
    // Sets the character of a cell in row and column 1 and on, a Unicode scalar value.
    virtual void setCodePoint(std::int32_t row, std::int32_t col, char32_t codePoint) = 0;

    virtual QString FontName() const = 0;
    virtual float FontSize() const = 0;
    virtual float Width() const = 0;
};

} // namespace lettrino
