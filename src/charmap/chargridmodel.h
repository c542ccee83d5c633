#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

#include <cstdint>
#include <optional>

namespace lettrino {

class CellCoverage;

// The cell texts of the character grid. Row 0 and column 0 of the grid are its fixed
// heading cells and appear as header data; the other cells are the model's items.
//
// A rebuild writes every cell one by one after emptying them all. The texts are readable
// at once, but views hear of the rebuild once, when control returns to the event loop and
// before the next paint: one dataChanged() over the cells whose text differs from what the
// views last saw, and headerDataChanged() only for headings that really changed. So a page
// step repaints its cells once and leaves the unchanged headings alone.
class CharGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The code point of a cell whose text is the UTF-16 form of exactly one, as a uint;
    // nothing for an empty cell or any other text. Tooltips, screen-reader texts and
    // copying read this rather than the text.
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

    QString cell(std::int32_t row, std::int32_t col) const;
    std::optional<char32_t> codePoint(std::int32_t row, std::int32_t col) const;
    void setCell(std::int32_t row, std::int32_t col, const QString &text);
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
    void postNotification();

    std::int32_t m_rows = 0;
    std::int32_t m_cols = 0;
    QVector<QString> m_cells;
    QVector<std::int32_t> m_codePoints; // one per cell, -1 where the text is not one
    QVector<QString> m_notified; // the texts as views last heard of them
    QVector<GlyphDrawing> m_drawing;
    bool m_notificationPosted = false;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    const CellCoverage &m_coverage;
};

} // namespace lettrino
