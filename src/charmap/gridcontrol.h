#pragma once

#include <QString>

#include <cstdint>

namespace lettrino {

// The character grid as the program drives it: a grid of text cells whose row 0 and
// column 0 are fixed heading cells. Lengths are in twips, font sizes in points. A
// setting the grid cannot take throws lettrino::Failure.
class GridControl
{
public:
    virtual ~GridControl() = default;

    // Empties every cell text; counts, fixed cells and column widths stay.
    virtual void Clear() = 0;

    virtual std::int32_t Rows() const = 0;
    virtual void setRows(std::int32_t rows) = 0;
    virtual std::int32_t Cols() const = 0;
    virtual void setCols(std::int32_t cols) = 0;

    virtual std::int32_t ColWidth(std::int32_t col) const = 0;
    virtual void setColWidth(std::int32_t col, std::int32_t twips) = 0;

    // A further display setting that is set to 4 before every rebuild; the grid only
    // records it.
    virtual std::int16_t displaySetting() const = 0;
    virtual void setDisplaySetting(std::int16_t value) = 0;

    // Alignment of every column's cells; 4 centres horizontally and vertically.
    virtual std::int16_t ColAlignment() const = 0;
    virtual void setColAlignment(std::int16_t alignment) = 0;

    virtual QString TextMatrix(std::int32_t row, std::int32_t col) const = 0;
    virtual void setTextMatrix(std::int32_t row, std::int32_t col, const QString &text) = 0;

    virtual QString FontName() const = 0;
    virtual float FontSize() const = 0;
    virtual void setFontSize(float points) = 0;
    virtual bool FontBold() const = 0;
    virtual void setFontBold(bool on) = 0;
    virtual bool FontItalic() const = 0;
    virtual void setFontItalic(bool on) = 0;
    virtual bool FontUnderline() const = 0;
    virtual void setFontUnderline(bool on) = 0;
    virtual bool FontStrikethru() const = 0;
    virtual void setFontStrikeOut(bool on) = 0;
    // The grid's font object's Name: changes the face at once, size and style stay.
    virtual void setFontFace(const QString &face) = 0;

    virtual float Left() const = 0;
    virtual float Top() const = 0;
    virtual float Width() const = 0;
    virtual float Height() const = 0;
    virtual void setWidth(float twips) = 0;
    virtual void setHeight(float twips) = 0;

    virtual bool Visible() const = 0;
    virtual void setVisible(bool visible) = 0;
};

} // namespace lettrino
