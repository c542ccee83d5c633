#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace lettrino {

class PrinterDevice;

// The printing module: the page metrics of the current printer, the header face, the
// lines of one font's sample, and the primitives all printed output passes through.
// Everything is written against PrinterDevice, so it runs the same on a printer, a PDF
// file or a recording device.
class Module1
{
public:
    explicit Module1(PrinterDevice &printer);

    PrinterDevice &Printer() const { return m_printer; }

    // Face of the page header and of the font-name lines.
    QString HeaderFontName;
    // Page metrics in twips, 0 until first read.
    std::int32_t LeftMargin = 0;
    std::int32_t TopMargin = 0;
    std::int32_t PaperWidth = 0;
    std::int32_t PaperHeight = 0;
    // The lines of one font's sample between fitting and printing; empty otherwise.
    std::array<QString, 5> SampleLines;
    // The lines of the font's own script below them (see scriptSample), fitted, measured
    // and printed with them; empty otherwise.
    std::array<QString, 2> ScriptLines;

    // Sets the unit to twips and reads the four metrics; each step that fails keeps its
    // value and nothing is reported.
    void GetPrinterMetrics();

    // Prints one line at x = LeftMargin, below what was printed last.
    void PrintLine(const QString &LineText);

    void SetPrinterFont(const QString &FaceName, std::int32_t PointSize, bool Bold, bool Italic,
                        bool Underline);
    void SetNameFont();
    void SetHeaderFont();
    void SetSampleFont(const QString &FaceName, std::int32_t PointSize);

    // Prints a page header from the top margin of the current page: the title pushed
    // to the right with spaces. Leaves the header face at 2 points.
    void PrintPageHeader();

    // The 94 printable ASCII characters, "!" to "~".
    static QString PrintableAscii();

    // Moves the longest prefix of SourceText that fits on the current line, within
    // PaperWidth - MarginCount x LeftMargin, to the end of LineText.
    void FitLine(QString &SourceText, QString &LineText, std::int32_t MarginCount);

    static QString pageTitle();

private:
    PrinterDevice &m_printer;
};

} // namespace lettrino
