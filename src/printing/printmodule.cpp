#include "printmodule.h"

#include "printerdevice.h"
#include "printinglog.h"

#include "common/checked.h"
#include "common/guarded.h"
#include "common/skiplog.h"

#include <algorithm>
#include <exception>

namespace lettrino {

Module1::Module1(PrinterDevice &printer) : m_printer(printer) { }

QString Module1::pageTitle()
{
    return QStringLiteral("字体样张");
}

void Module1::GetPrinterMetrics()
{
    guarded(skipped(lcPrinting, "GetPrinterMetrics: twips as the unit"),
            [this] { m_printer.setUnitTwips(); });
    guarded(skipped(lcPrinting, "GetPrinterMetrics: the left margin"), [this] {
        const double page = m_printer.pageWidth();
        const double printable = m_printer.printableWidth();
        LeftMargin = checked::toInt32((page - printable) / 2.0);
    });
    guarded(skipped(lcPrinting, "GetPrinterMetrics: the top margin"), [this] {
        const double page = m_printer.pageHeight();
        const double printable = m_printer.printableHeight();
        TopMargin = checked::toInt32((page - printable) / 2.0);
    });
    guarded(skipped(lcPrinting, "GetPrinterMetrics: the paper width"),
            [this] { PaperWidth = m_printer.pageWidth(); });
    guarded(skipped(lcPrinting, "GetPrinterMetrics: the paper height"),
            [this] { PaperHeight = m_printer.pageHeight(); });
}

void Module1::PrintLine(const QString &LineText)
{
    // Current y stays where the previous line or the header left it.
    m_printer.setCurrentX(static_cast<float>(LeftMargin));
    m_printer.printLine(LineText);
}

void Module1::SetPrinterFont(const QString &FaceName, std::int32_t PointSize, bool Bold,
                             bool Italic, bool Underline)
{
    m_printer.setFontName(FaceName);
    m_printer.setFontSize(static_cast<float>(PointSize));
    m_printer.setFontBold(Bold);
    m_printer.setFontItalic(Italic);
    m_printer.setFontUnderline(Underline);
}

void Module1::SetNameFont()
{
    SetPrinterFont(HeaderFontName, 12, true, true, true);
    // A name or title the header face lacks characters of still reads.
    m_printer.setFontMerging(true);
}

void Module1::SetHeaderFont()
{
    SetPrinterFont(HeaderFontName, 16, true, true, true);
    m_printer.setFontMerging(true);
}

void Module1::SetSampleFont(const QString &FaceName, std::int32_t PointSize)
{
    SetPrinterFont(FaceName, PointSize, false, false, false);
    // A sample shows the font's own glyphs, never another font's in its place.
    m_printer.setFontMerging(false);
}

void Module1::PrintPageHeader()
{
    SetHeaderFont();
    m_printer.setCurrentY(static_cast<float>(TopMargin));
    PrintLine(QString());
    m_printer.setFontSize(7.0f);
    // The header face may lack the title's characters; they then come from another face,
    // whose underline lies lower and is thinner than the one under the spaces, and the
    // header's rule steps where the title begins. Spaces and title set in the face that
    // draws the title share one underline.
    const QString titleFace = m_printer.drawingFace(pageTitle());
    const bool ownTitleFace = !titleFace.isEmpty() && titleFace != HeaderFontName;
    if (ownTitleFace)
        m_printer.setFontName(titleFace);

    QString title = pageTitle();
    const std::int32_t limit = checked::sub(PaperWidth, checked::mul(4, LeftMargin));
    double width = m_printer.textWidth(title);
    while (double(limit) > width + double(LeftMargin)) {
        const QString wider = QLatin1Char(' ') + title;
        const double widerWidth = m_printer.textWidth(wider);
        // A device that gives a space no width would never let the title reach the limit.
        if (!(widerWidth > width))
            break;
        title = wider;
        width = widerWidth;
    }
    PrintLine(title);

    if (ownTitleFace)
        m_printer.setFontName(HeaderFontName);
    m_printer.setFontSize(2.0f);
    PrintLine(QString());
    PrintLine(QString());
}

QString Module1::PrintableAscii()
{
    QString text;
    text.reserve(94);
    for (char16_t c = 33; c <= 126; ++c)
        text.append(QChar(c));
    return text;
}

void Module1::FitLine(QString &SourceText, QString &LineText, std::int32_t MarginCount)
{
    const qsizetype n = SourceText.size(); // the bound stays, however SourceText changes
    bool done = false;
    for (qsizetype i = 1; i <= n && !done; ++i) {
        for (;;) {
            try {
                const double w = double(m_printer.currentX())
                    + double(m_printer.textWidth(SourceText.left(i)));
                const std::int32_t limit
                    = checked::sub(PaperWidth, checked::mul(MarginCount, LeftMargin));
                if (w > double(limit)) {
                    // A character beyond the Basic Multilingual Plane stays whole, on the
                    // next line.
                    // Characters dropped on the way may have made the text shorter
                    // than the position measured.
                    qsizetype fits = std::min(i - 1, SourceText.size());
                    if (fits > 0 && SourceText.at(fits - 1).isHighSurrogate()
                        && fits < SourceText.size() && SourceText.at(fits).isLowSurrogate())
                        --fits;
                    LineText += SourceText.left(fits);
                    SourceText.remove(0, fits);
                    done = true;
                }
                break;
            } catch (const std::exception &error) {
                logSkipped(lcPrinting(), "FitLine: measuring a character, which is dropped", error);
                // The character that could not be measured is dropped and the same
                // position measured again. With no character left there the failure
                // would repeat for ever: the line keeps what has been measured.
                if (i > SourceText.size()) {
                    done = true;
                    break;
                }
                SourceText.remove(i - 1, 1);
            }
        }
    }
    if (LineText.isEmpty()) {
        LineText = SourceText;
        SourceText.clear();
    }
}

} // namespace lettrino
