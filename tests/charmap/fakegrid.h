#pragma once

#include "charmap/fontmeasure.h"
#include "charmap/gridcontrol.h"
#include "common/failure.h"

#include <QMap>
#include <QPair>
#include <QSet>
#include <QStringList>

// A grid that records what the program does to it and fails where a test says.
class FakeGrid : public lettrino::GridControl
{
public:
    QStringList log;
    QMap<QPair<int, int>, QString> cells;
    QMap<int, int> widths;
    QSet<int> failingColumns;
    bool failWidthRead = false;
    int failTextMatrixAfter = -1; // fail the n-th cell write (0-based), -1 never
    int textMatrixWrites = 0;
    float width = 8415;
    QString fontName = QStringLiteral("Tahoma");
    float fontSize = 9;

    void Clear() override
    {
        log << QStringLiteral("Clear");
        cells.clear();
    }
    std::int32_t Rows() const override { return 17; }
    void setRows(std::int32_t rows) override { log << QStringLiteral("Rows=%1").arg(rows); }
    std::int32_t Cols() const override { return 17; }
    void setCols(std::int32_t cols) override { log << QStringLiteral("Cols=%1").arg(cols); }
    std::int32_t ColWidth(std::int32_t col) const override { return widths.value(col, -1); }
    void setColWidth(std::int32_t col, std::int32_t twips) override
    {
        if (failingColumns.contains(col))
            throw lettrino::Failure("column refused");
        if (col == 0)
            log << QStringLiteral("ColWidth(0)=%1").arg(twips);
        widths[col] = twips;
    }
    std::int16_t displaySetting() const override { return 0; }
    void setDisplaySetting(std::int16_t value) override
    {
        log << QStringLiteral("Display=%1").arg(value);
    }
    std::int16_t ColAlignment() const override { return 0; }
    void setColAlignment(std::int16_t alignment) override
    {
        log << QStringLiteral("ColAlignment=%1").arg(alignment);
    }
    QString TextMatrix(std::int32_t row, std::int32_t col) const override
    {
        return cells.value({row, col});
    }
    void setTextMatrix(std::int32_t row, std::int32_t col, const QString &text) override
    {
        if (textMatrixWrites++ == failTextMatrixAfter)
            throw lettrino::Failure("cell refused");
        cells[{row, col}] = text;
    }
    QString FontName() const override { return fontName; }
    float FontSize() const override { return fontSize; }
    void setFontSize(float points) override { fontSize = points; }
    bool FontBold() const override { return false; }
    void setFontBold(bool) override { }
    bool FontItalic() const override { return false; }
    void setFontItalic(bool) override { }
    bool FontUnderline() const override { return false; }
    void setFontUnderline(bool) override { }
    bool FontStrikethru() const override { return false; }
    void setFontStrikeOut(bool) override { }
    void setFontFace(const QString &face) override { fontName = face; }
    float Left() const override { return 4320; }
    float Top() const override { return 360; }
    float Width() const override
    {
        if (failWidthRead)
            throw lettrino::Failure("width unreadable");
        return width;
    }
    float Height() const override { return 6975; }
    void setWidth(float twips) override { width = twips; }
    void setHeight(float) override { }
    bool Visible() const override { return true; }
    void setVisible(bool) override { }
};

// A measurement whose result, or failure, the test chooses.
class FakeMeasure : public lettrino::FontMeasure
{
public:
    int maxWidth = 0;
    bool failMeasure = false;
    bool failName = false;
    QString name;
    float size = 0;

    void setFontName(const QString &face) override
    {
        if (failName)
            throw lettrino::Failure("name refused");
        name = face;
    }
    void setFontSize(float points) override { size = points; }
    std::int32_t maxCharWidthPixels() override
    {
        if (failMeasure)
            throw lettrino::Failure("cannot measure");
        return maxWidth;
    }
};
