#pragma once

#include "gridcontrol.h"

#include "common/twips.h"

#include <QFont>
#include <QTableView>
#include <QVector>

namespace lettrino {

class CharGridModel;

// The character grid of the main window: a table view whose header row and header
// column are the grid's fixed heading cells. Cells are drawn in the grid font alone,
// without glyphs merged in from other fonts, because a font viewer must show what the
// chosen font really has.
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

    void Clear() override;
    std::int32_t Rows() const override;
    void setRows(std::int32_t rows) override;
    std::int32_t Cols() const override;
    void setCols(std::int32_t cols) override;
    std::int32_t ColWidth(std::int32_t col) const override;
    void setColWidth(std::int32_t col, std::int32_t twips) override;
    std::int16_t displaySetting() const override { return m_displaySetting; }
    void setDisplaySetting(std::int16_t value) override { m_displaySetting = value; }
    std::int16_t ColAlignment() const override { return m_colAlignment; }
    void setColAlignment(std::int16_t alignment) override;
    QString TextMatrix(std::int32_t row, std::int32_t col) const override;
    void setTextMatrix(std::int32_t row, std::int32_t col, const QString &text) override;

    QString FontName() const override { return m_faceName; }
    float FontSize() const override { return m_fontSize; }
    void setFontSize(float points) override;
    bool FontBold() const override { return m_font.bold(); }
    void setFontBold(bool on) override;
    bool FontItalic() const override { return m_font.italic(); }
    void setFontItalic(bool on) override;
    bool FontUnderline() const override { return m_font.underline(); }
    void setFontUnderline(bool on) override;
    bool FontStrikethru() const override { return m_font.strikeOut(); }
    void setFontStrikeOut(bool on) override;
    void setFontFace(const QString &face) override;

    float Left() const override { return float(m_geometry.rect().left); }
    float Top() const override { return float(m_geometry.rect().top); }
    float Width() const override { return float(m_geometry.rect().width); }
    float Height() const override { return float(m_geometry.rect().height); }
    void setWidth(float twips) override;
    void setHeight(float twips) override;

    bool Visible() const override { return isVisibleTo(parentWidget()); }
    void setVisible(bool visible) override { QTableView::setVisible(visible); }

protected:
    void paintEvent(QPaintEvent *event) override;

protected slots:
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;

private:
    void paintGridLines(QPainter &painter, QRect dirty) const;
    void applyFont();
    void applyColumnWidths();

    CharGridModel *m_model;
    TwipsGeometry m_geometry;
    QFont m_font;
    QString m_faceName;
    float m_fontSize;
    QVector<std::int32_t> m_colWidths; // twips; -1 until set
    std::int16_t m_displaySetting = 0;
    std::int16_t m_colAlignment = 0;
};

} // namespace lettrino
