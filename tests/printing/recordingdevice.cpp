/*
 * Acts as a printer that puts nothing on paper: it keeps a position, a current font and a page
 * number, and printLine stores each text with all three for a test to read back. Printing a line
 * or starting a page marks the document open; ending or abandoning it marks it closed. Apart from
 * abandonDocument, the overrides here run check before they change anything but unitCalls, so a
 * failure the test asks for leaves the recorded state as it was.
 */
#include "recordingdevice.h"

#include "common/failure.h"

namespace lettrino::test {

// The setters for size, bold, italic, underline and merging share Op::SetFont with setFontName but
// pass no text, so failWhen cannot tell them apart.
void RecordingDevice::check(Op op, const QString &text)
{
    if (failWhen && failWhen(op, text))
        throw Failure("测试设备故障");
}

void RecordingDevice::log(const QString &entry)
{
    if (m_log)
        m_log->append(entry);
}

QStringList RecordingDevice::texts() const
{
    QStringList result;
    for (const Line &line : lines)
        result.append(line.text);
    return result;
}

QList<RecordingDevice::Line> RecordingDevice::linesOnPage(int page) const
{
    QList<Line> result;
    for (const Line &line : lines) {
        if (line.page == page)
            result.append(line);
    }
    return result;
}

// Sums over UTF-16 units, so a character outside the BMP counts twice: by default one at 16 points
// is 2 * 10 * 16 = 320 twips.
float RecordingDevice::widthOf(const Font &f, const QString &text) const
{
    float width = 0.0f;
    for (const QChar c : text)
        width += (charWidth ? charWidth(f, c) : 10.0f) * f.size;
    return width;
}

float RecordingDevice::heightOf(const Font &f) const
{
    return lineHeight ? lineHeight(f) : 20.0f * f.size;
}

void RecordingDevice::setUnitTwips()
{
    ++unitCalls;
    check(Op::SetUnit);
}

std::int32_t RecordingDevice::pageWidth()
{
    check(Op::PageWidth);
    return page_width;
}

std::int32_t RecordingDevice::pageHeight()
{
    check(Op::PageHeight);
    return page_height;
}

float RecordingDevice::printableWidth()
{
    check(Op::PrintableWidth);
    return printable_width;
}

float RecordingDevice::printableHeight()
{
    check(Op::PrintableHeight);
    return printable_height;
}

void RecordingDevice::setFontName(const QString &face)
{
    check(Op::SetFont, face);
    font.face = face;
}

void RecordingDevice::setFontSize(float points)
{
    check(Op::SetFont);
    font.size = points;
}

void RecordingDevice::setFontBold(bool on)
{
    check(Op::SetFont);
    font.bold = on;
}

void RecordingDevice::setFontItalic(bool on)
{
    check(Op::SetFont);
    font.italic = on;
}

void RecordingDevice::setFontUnderline(bool on)
{
    check(Op::SetFont);
    font.underline = on;
}

void RecordingDevice::setFontMerging(bool on)
{
    check(Op::SetFont);
    font.merging = on;
}

void RecordingDevice::printLine(const QString &text)
{
    check(Op::PrintLine, text);
    documentOpen = true;
    // The position is stored before it moves: by default a 16 point line at y 0 is recorded there
    // and leaves y at 320.
    lines.append({text, x, y, font, pages});
    log(QStringLiteral("print ") + text);
    x = 0.0f;
    y += heightOf(font);
}

float RecordingDevice::textWidth(const QString &text)
{
    check(Op::TextWidth, text);
    widthTexts.append(text);
    return widthOf(font, text);
}

float RecordingDevice::textHeight(const QString &text)
{
    check(Op::TextHeight, text);
    heightFonts.append(font);
    return heightOf(font);
}

QString RecordingDevice::drawingFace(const QString &text)
{
    check(Op::DrawingFace, text);
    return faceFor ? faceFor(font, text) : font.face;
}

QList<CodePointRange> RecordingDevice::characterMap()
{
    check(Op::CharacterMap);
    return characterMapOf ? characterMapOf(font) : QList<CodePointRange>();
}

void RecordingDevice::newPage()
{
    check(Op::NewPage);
    documentOpen = true;
    ++pages;
    log(QStringLiteral("new page"));
    x = 0.0f;
    y = 0.0f;
}

void RecordingDevice::endDocument()
{
    check(Op::EndDocument);
    // Ending with nothing open is logged but not counted. The page number and position are not
    // reset, so a later document goes on from them.
    if (documentOpen)
        ++documentsEnded;
    documentOpen = false;
    log(QStringLiteral("end document"));
}

// Does not call check, because an exception leaving a noexcept function terminates the program.
void RecordingDevice::abandonDocument() noexcept
{
    if (documentOpen)
        ++documentsAbandoned;
    documentOpen = false;
    log(QStringLiteral("abandon document"));
}

} // namespace lettrino::test
