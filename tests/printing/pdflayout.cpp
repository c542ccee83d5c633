/*
 * Runs the command-line tools pdftotext, pdffonts and pdftoppm on a PDF and turns their results
 * into data or images for tests. readPdfLayout parses the markup from pdftotext in one pass,
 * gathering words into a line and lines into a page, then sorts each page. The functions share no
 * state, and each waits for its tool.
 */
#include "pdflayout.h"

#include <QProcess>
#include <QXmlStreamReader>

#include <algorithm>

namespace lettrino::test {

QList<PdfPage> readPdfLayout(const QString &file, QString *error)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox-layout"), file, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0) {
        if (error)
            *error = QString::fromLocal8Bit(pdftotext.readAllStandardError())
                + pdftotext.errorString();
        return {};
    }

    QList<PdfPage> pages;
    QXmlStreamReader xml(pdftotext.readAllStandardOutput());
    PdfLine line;
    // Reads the attributes of the current start tag, so it must be called before the reader moves
    // on.
    const auto number = [&xml](const char *name) {
        return xml.attributes().value(QLatin1String(name)).toDouble();
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("page")) {
                pages.append({QSizeF(number("width"), number("height")), {}});
            } else if (xml.name() == QLatin1String("line")) {
                line = {QString(), number("xMin"), number("yMin"), number("xMax"), number("yMax")};
            } else if (xml.name() == QLatin1String("word")) {
                // This also consumes the word's end tag, so the loop goes on after it.
                const QString word = xml.readElementText();
                line.text += line.text.isEmpty() ? word : QLatin1Char(' ') + word;
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("line") && !pages.isEmpty()) {
            pages.last().lines.append(line);
        }
    }
    // Blocks come in reading order, which need not be top to bottom.
    for (PdfPage &page : pages) {
        // The sort is stable, so lines with the same yMin keep the order pdftotext gave them.
        std::stable_sort(page.lines.begin(), page.lines.end(),
                         [](const PdfLine &a, const PdfLine &b) { return a.yMin < b.yMin; });
    }
    // Pages read before an XML error are still returned, so the caller learns of it only through
    // error, which is left untouched on success.
    if (xml.hasError() && error)
        *error = xml.errorString();
    return pages;
}

QStringList readPdfFonts(const QString &file)
{
    QProcess pdffonts;
    pdffonts.start(QStringLiteral("pdffonts"), {file});
    if (!pdffonts.waitForFinished(60000) || pdffonts.exitCode() != 0)
        return {};
    // Two heading lines, then one font a line, its name first.
    QStringList fonts;
    const QList<QByteArray> lines = pdffonts.readAllStandardOutput().split('\n');
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines.at(i));
        if (line.trimmed().isEmpty())
            continue;
        // Empty fields are skipped, so a blank name column would yield the next column instead,
        // hence the check below.
        QString name = line.section(u' ', 0, 0, QString::SectionSkipEmpty);
        if (line.startsWith(u' '))
            name.clear(); // a font with no name
        // ABCDEF+Name becomes Name. With no plus sign indexOf gives -1, so mid(0) keeps the whole
        // name.
        fonts.append(name.mid(name.indexOf(u'+') + 1));
    }
    return fonts;
}

bool renderPdfPages(const QString &file, const QString &prefix, int dpi)
{
    // execute returns a negative value when the tool cannot start or crashes, so those count as
    // failure too. Unlike the waits above, it has no time limit.
    return QProcess::execute(
               QStringLiteral("pdftoppm"),
               {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), file, prefix})
        == 0;
}

} // namespace lettrino::test
