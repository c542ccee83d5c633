#pragma once

#include "charmap/characters/cellcoverage.h"
#include "charmap/chargridmodel.h"
#include "charmap/gridcontrol.h"

#include "common/twipsgeometry.h"

#include <QFont>
#include <QList>
#include <QPersistentModelIndex>
#include <QTableView>
#include <QVector>

#include <optional>

class QTimer;

namespace lettrino {

class CharacterDetailsPopup;

// The character grid of the main window: a table view whose header row and header
// column are the grid's fixed heading cells. Cells are drawn in the grid font alone,
// without glyphs merged in from other fonts, because a font viewer must show what the
// chosen font really has.
//
// Hovering or selecting a cell shows the character's details beside it. Its context menu
// copies the character or its code point and asks for a character to go to (also Ctrl+G
// anywhere in the window), a block (Ctrl+Shift+G), the next or previous page with a glyph
// (Ctrl+PageDown, Ctrl+PageUp) and an ideograph's other forms; PageUp and PageDown ask
// for the previous and next page. The grid does not own the page: the window answers
// those requests.
class FontViewWindow : public QTableView, public GridControl
{
    Q_OBJECT

public:
    // Large enough for any real use, small enough that drawing and measuring stay fast.
    static constexpr float kMaxFontPoints = 1000.0f;

    explicit FontViewWindow(QWidget *parent = nullptr);

    // The grid's place on its window in twips.
    void setTwipsRect(const TwipsRect &rect);
    TwipsRect twipsRect() const { return m_geometry.rect(); }

    // The font the cells are drawn in (face, size and style as last set).
    QFont gridFont() const { return m_font; }
    // Which code points the grid font has glyphs for; follows every font change.
    const CellCoverage &coverage() const { return m_coverage; }

    // The code point of a cell of this grid; nothing for an empty or heading cell.
    std::optional<char32_t> codePointAt(const QModelIndex &index) const;
    std::optional<char32_t> currentCodePoint() const;
    // Makes the cell showing the code point current and selected; false when the page
    // shown does not hold it.
    bool selectCodePoint(char32_t codePoint);

    // GridControl: how CharacterMap drives the grid.
    void Clear() override;
    void setRows(std::int32_t rows) override;
    void setCols(std::int32_t cols) override;
    void setColWidth(std::int32_t col, std::int32_t twips) override;
    void setColAlignment(std::int16_t alignment) override;
    void setTextMatrix(std::int32_t row, std::int32_t col, const QString &text) override;
    void setCodePoint(std::int32_t row, std::int32_t col, char32_t codePoint) override;
    QString FontName() const override { return m_faceName; }
    float FontSize() const override { return m_fontSize; }
    float Width() const override { return float(m_geometry.rect().width); }

    std::int32_t Rows() const;
    std::int32_t Cols() const;
    // The width last set, in twips; -1 when none was.
    std::int32_t ColWidth(std::int32_t col) const;
    // The text a cell shows: a heading's, or the UTF-16 form of a character cell's code point.
    QString TextMatrix(std::int32_t row, std::int32_t col) const;

    // The style and size the main window applies; all cells follow at once. A new face
    // keeps size and style.
    void setFontFace(const QString &face);
    void setFontSize(double points);
    void setFontBold(bool on);
    void setFontItalic(bool on);
    void setFontUnderline(bool on);
    void setFontStrikeOut(bool on);
    // While a hold is on, a font setter only takes its value (FontName(), FontSize() and
    // gridFont() report it); the font is applied, with its coverage and row heights, once
    // the last hold is released. For a run of changes that nothing draws or reads between.
    void holdFontChanges();
    void releaseFontChanges();

    void setWidth(float twips);
    void setHeight(float twips);

    // Whether the glyphs of the pages after and before the one shown are drawn ahead, a
    // slice at a time while the window is idle, so that a step either way finds them
    // rasterised. The next page comes first: onward is the common direction. On unless
    // turned off.
    void setPrefetchEnabled(bool on);
    // Whether glyphs of a page beside the one shown are still to be drawn ahead.
    bool prefetchPending() const;
    // The pages beside the one shown whose glyphs were drawn ahead in full, in the order
    // drawn; none since the page or the font changed.
    QList<char32_t> prefetchedPages() const { return m_prefetchedPages; }

    // Actions of the window's own shown after the grid's in its context menu.
    void setMoreContextActions(const QList<QAction *> &actions) { m_moreContextActions = actions; }

public slots:
    // Put the current cell's character, or its code point as "U+4E00", on the clipboard.
    void copyCharacter();
    void copyCodePoint();

signals:
    void goToCharacterRequested();
    // Ctrl+PageDown, Ctrl+PageUp and the block list, from anywhere in the window.
    void nextCoveredPageRequested();
    void previousCoveredPageRequested();
    void goToBlockRequested();
    // A character to show: a simplified or traditional form or a cross reference, chosen
    // in the details or in the context menu.
    void codePointRequested(char32_t codePoint);
    // The fonts that hold a character, asked in its details.
    void fontsWithCharacterRequested(char32_t codePoint);
    void pageUpRequested();
    void pageDownRequested();
    void characterDoubleClicked(char32_t codePoint);
    // Sent when the grid font's face, size or style changed.
    void fontApplied();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

protected slots:
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    // Whether the grid font's files still hold what was opened; see CellCoverage.
    bool checkFace();
    void showDetails(const QModelIndex &index);
    // Whether the details popup may draw the code point's glyph large in the grid font.
    bool detailsGlyphDrawable(char32_t codePoint) const;
    void hideDetails();
    void paintGridLines(QPainter &painter, QRect dirty) const;
    void applyFont();
    // The part of applyFont() after the coverage of m_font is made.
    void showAppliedFont();
    void fitRowHeights();
    // How a character cell's glyphs are drawn in the grid font; widens overshoot by how far
    // their ink reaches beyond the line.
    CharGridModel::GlyphDrawing measureCell(char32_t codePoint, qreal &overshoot) const;
    void schedulePrefetch();
    void prefetchSlice();
    // Stops drawing ahead and forgets which page it was for; the pages drawn stay listed.
    void stopPrefetch();
    void applyColumnWidths();
    void applyColumnWidth(int col);

    CellCoverage m_coverage; // before the model and the delegate, which read it
    CharGridModel *m_model;
    CharacterDetailsPopup *m_popup;
    QPersistentModelIndex m_popupIndex;
    QAction *m_goToAction;
    QAction *m_nextCoveredAction;
    QAction *m_previousCoveredAction;
    QAction *m_goToBlockAction;
    QAction *m_copyCharacterAction;
    QAction *m_copyCodePointAction;
    QList<QAction *> m_moreContextActions;
    TwipsGeometry m_geometry;
    QFont m_font;
    QString m_faceName;
    float m_fontSize;
    int m_fontHolds = 0;
    bool m_fontPending = false; // a change made while held, not yet applied
    QVector<std::int32_t> m_colWidths; // twips; -1 until set
    QTimer *m_prefetchTimer;
    bool m_prefetchEnabled = true;
    // The page whose neighbours are drawn ahead, those still to draw (the one being drawn
    // first), and the next grid cell of it to draw.
    std::optional<char32_t> m_prefetchFrom;
    QList<char32_t> m_prefetchQueue;
    int m_prefetchCell = 0;
    QList<char32_t> m_prefetchedPages;
};

} // namespace lettrino
