#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

#include <cstdint>
#include <optional>

namespace lettrino {

class CellCoverage;

// The character grid's contents. Row 0 and column 0 of the grid are its fixed heading
// cells, which hold texts and appear as header data; every other cell holds one code point
// or nothing, and is one of the model's items. A cell's text, its screen-reader name and
// its tooltip are all derived from its code point.
//
// A rebuild writes every cell one by one after emptying them all. The contents are readable
// at once, but views hear of the rebuild once, when control returns to the event loop and
// before the next paint: one dataChanged() over the cells whose code point differs from
// what the views last saw, and headerDataChanged() only for headings that really changed.
// So a page step repaints its cells once and leaves the unchanged headings alone.
class CharGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The cell's code point as a uint; nothing for an empty cell. Tooltips, screen-reader
    // texts and copying read this rather than the text.
    static constexpr int CodePointRole = Qt::UserRole;
    // True for a cell whose glyphs are too large for Qt to draw: they are drawn clipped
    // to the cell, and the tooltip says why.
    static constexpr int ClippedGlyphRole = Qt::UserRole + 1;
    // True for a cell whose glyphs are drawn from their outlines rather than by the
    // system's text drawing: the clipped cells, and glyphs the system would cut off.
    static constexpr int OutlineGlyphRole = Qt::UserRole + 2;
    // True for a code point with no character, unassigned or a noncharacter: where the
    // font has no glyph either, it is drawn as such rather than as a missing glyph.
    static constexpr int UnassignedRole = Qt::UserRole + 3;

    // How a cell's glyphs are drawn; of several, the cell takes the last that applies.
    enum class GlyphDrawing : std::uint8_t {
        Text, // by the system's text drawing
        Outline, // beyond what the system draws of a glyph: whole, from the outline
        Clipped, // too large for Qt: the outline clipped to the cell
    };

    // The grid font's coverage tells the cells' descriptions; it outlives the model.
    explicit CharGridModel(const CellCoverage &coverage, QObject *parent = nullptr);

    std::int32_t gridRows() const { return m_rows; }
    std::int32_t gridCols() const { return m_cols; }
    void setGridRows(std::int32_t rows);
    void setGridCols(std::int32_t cols);

    // The text a cell shows: a heading's own text, or the UTF-16 form of the cell's code
    // point (a surrogate pair from U+10000 up).
    QString cell(std::int32_t row, std::int32_t col) const;
    std::optional<char32_t> codePoint(std::int32_t row, std::int32_t col) const;
    // A heading cell's text; throws lettrino::Failure for any other cell.
    void setHeading(std::int32_t row, std::int32_t col, const QString &text);
    // A character cell's code point, a Unicode scalar value; throws lettrino::Failure for
    // a heading cell or any other value.
    void setCodePoint(std::int32_t row, std::int32_t col, char32_t codePoint);
    void clearCells();

    void setAlignment(Qt::Alignment alignment);

    // One entry a grid cell, row by row; the heading cells' are ignored.
    void setGlyphDrawing(const QVector<GlyphDrawing> &drawing);

    // Tells views now of the texts that changed since they last heard.
    void notifyChanges();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void resize(std::int32_t rows, std::int32_t cols);
    void checkCell(std::int32_t row, std::int32_t col) const;
    // Where a heading cell's text is kept: row 0 left to right, then column 0 top to bottom.
    static int headingSlot(std::int32_t row, std::int32_t col, std::int32_t cols);
    void postNotification();

    std::int32_t m_rows = 0;
    std::int32_t m_cols = 0;
    QVector<std::int32_t> m_codePoints; // one per cell, row by row; -1 for empty and headings
    QVector<QString> m_headings; // one per heading cell, by headingSlot()
    // The contents as views last heard of them.
    QVector<std::int32_t> m_notifiedCodePoints;
    QVector<QString> m_notifiedHeadings;
    QVector<GlyphDrawing> m_drawing;
    bool m_notificationPosted = false;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    const CellCoverage &m_coverage;
};

} // namespace lettrino
