#pragma once

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace lettrino::test {

// The text lines of a PDF's pages as pdftotext finds them, in points from the page's
// top-left corner, top to bottom.
struct PdfLine
{
    QString text; // words joined by one space
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};

struct PdfPage
{
    QSizeF size;
    QList<PdfLine> lines;
};

// Reads the file with pdftotext -bbox-layout; an empty list when that fails.
QList<PdfPage> readPdfLayout(const QString &file, QString *error = nullptr);

// The PostScript names of the fonts the file holds (pdffonts), without a subset's prefix;
// an empty list when that fails.
QStringList readPdfFonts(const QString &file);

// Renders the pages to PNG files (pdftoppm) named PREFIX-N.png, for looking at them.
bool renderPdfPages(const QString &file, const QString &prefix, int dpi = 60);

} // namespace lettrino::test
