/*
 * Replaces the grid and the font measurement with recording objects, so code that uses these
 * interfaces can be tested without a real control. A test sets the switches and the reported font
 * and width first, runs the code, then reads back the log and the maps. A refused call throws
 * lettrino::Failure before it stores its value, so the maps hold only what was accepted.
 */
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
    // Keeps the order of calls, but not of every call: cell writes and the widths of columns other
    // than 0 appear only in the maps.
    QStringList log;
    QMap<QPair<int, int>, QString> headings;
    QMap<QPair<int, int>, int> codePoints;
    QMap<int, int> widths;
    QSet<int> failingColumns;
    bool failWidthRead = false;
    int failCellWriteAfter = -1; // fail the n-th write of a heading or a cell (0-based), -1 never
    // Counts headings and cells together, refused writes included, and is not reset by Clear().
    int cellWrites = 0;
    float width = 8415;
    QString fontName = QStringLiteral("Tahoma");
    float fontSize = 9;

    // Widths survive, as do the log and the write counter; only the cell contents go.
    void Clear() override
    {
        log << QStringLiteral("Clear");
        headings.clear();
        codePoints.clear();
    }
    void setRows(std::int32_t rows) override { log << QStringLiteral("Rows=%1").arg(rows); }
    void setCols(std::int32_t cols) override { log << QStringLiteral("Cols=%1").arg(cols); }
    void setColWidth(std::int32_t col, std::int32_t twips) override
    {
        // Tested first, so a refused column leaves neither a log entry nor a width.
        if (failingColumns.contains(col))
            throw lettrino::Failure("column refused");
        if (col == 0)
            log << QStringLiteral("ColWidth(0)=%1").arg(twips);
        widths[col] = twips;
    }
    void setColAlignment(std::int16_t alignment) override
    {
        log << QStringLiteral("ColAlignment=%1").arg(alignment);
    }
    void setTextMatrix(std::int32_t row, std::int32_t col, const QString &text) override
    {
        // Compares before counting: with 2, writes 0 and 1 pass and the third throws. The counter
        // moves on even then, so a later write succeeds again.
        if (cellWrites++ == failCellWriteAfter)
            throw lettrino::Failure("heading refused");
        headings[{row, col}] = text;
    }
    void setCodePoint(std::int32_t row, std::int32_t col, char32_t codePoint) override
    {
        if (cellWrites++ == failCellWriteAfter)
            throw lettrino::Failure("cell refused");
        codePoints[{row, col}] = int(codePoint);
    }
    QString FontName() const override { return fontName; }
    float FontSize() const override { return fontSize; }
    float Width() const override
    {
        if (failWidthRead)
            throw lettrino::Failure("width unreadable");
        return width;
    }

    QString TextMatrix(std::int32_t row, std::int32_t col) const
    {
        return headings.value({row, col});
    }
    // -1 for a cell not written since the last Clear.
    int CodePoint(std::int32_t row, std::int32_t col) const
    {
        return codePoints.value({row, col}, -1);
    }
    // -1 means the width was never set, which keeps it apart from a width of 0.
    int ColWidth(int col) const { return widths.value(col, -1); }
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
        // The name from an earlier call stays in place when this one is refused.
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
