#pragma once

#include "printing/printerdevice.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace lettrino::test {

// A printer device whose page, text widths and line heights the test chooses, and which
// records what is printed and measured. Widths and heights follow the font size so that a
// line measured in the wrong font shows.
class RecordingDevice : public PrinterDevice
{
public:
    struct Font
    {
        QString face;
        float size = 0.0f;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool merging = true;
    };

    struct Line
    {
        QString text;
        float x = 0.0f;
        float y = 0.0f;
        Font font;
        int page = 1;
    };

    enum class Op {
        SetUnit,
        PageWidth,
        PageHeight,
        PrintableWidth,
        PrintableHeight,
        SetFont,
        PrintLine,
        TextWidth,
        TextHeight,
        DrawingFace,
        CharacterMap,
        NewPage,
        EndDocument
    };

    explicit RecordingDevice(QStringList *log = nullptr) : m_log(log) { }

    // The page; the defaults are a letter page with 1/4 inch margins.
    std::int32_t page_width = 12240;
    std::int32_t page_height = 15840;
    float printable_width = 11520.0f;
    float printable_height = 15120.0f;

    // Twips per character at 1 point; a text's width is the sum over its characters
    // times the font size. Characters not listed are 10 twips per point.
    std::function<float(const Font &, QChar)> charWidth;
    // Line height in twips; by default 20 twips per point, so a 16 point line is 320.
    std::function<float(const Font &)> lineHeight;
    // The face that draws a text; by default the font's own.
    std::function<QString(const Font &, const QString &)> faceFor;
    // The font's character map; by default none, so that a sheet has no script lines.
    std::function<QList<CodePointRange>(const Font &)> characterMapOf;
    // Returns true to make the operation fail.
    std::function<bool(Op, const QString &)> failWhen;

    QList<Line> lines;
    QList<Font> heightFonts; // the font of every textHeight
    QStringList widthTexts; // the text of every textWidth
    int unitCalls = 0;
    int pages = 1;
    bool documentOpen = false;
    int documentsEnded = 0;
    int documentsAbandoned = 0;
    Font font;
    float x = 0.0f;
    float y = 0.0f;

    // The printed texts, empty lines included.
    QStringList texts() const;
    QList<Line> linesOnPage(int page) const;

    void setUnitTwips() override;
    std::int32_t pageWidth() override;
    std::int32_t pageHeight() override;
    float printableWidth() override;
    float printableHeight() override;
    void setFontName(const QString &face) override;
    void setFontSize(float points) override;
    void setFontBold(bool on) override;
    void setFontItalic(bool on) override;
    void setFontUnderline(bool on) override;
    void setFontMerging(bool on) override;
    float currentX() override { return x; }
    void setCurrentX(float twips) override { x = twips; }
    float currentY() override { return y; }
    void setCurrentY(float twips) override { y = twips; }
    void printLine(const QString &text) override;
    float textWidth(const QString &text) override;
    float textHeight(const QString &text) override;
    QString drawingFace(const QString &text) override;
    QList<CodePointRange> characterMap() override;
    void newPage() override;
    void endDocument() override;
    void abandonDocument() noexcept override;

    float widthOf(const Font &f, const QString &text) const;
    float heightOf(const Font &f) const;

private:
    void check(Op op, const QString &text = QString());
    void log(const QString &entry);

    QStringList *m_log;
};

} // namespace lettrino::test
