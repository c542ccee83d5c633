/*
 * Measures and draws lines of text in twips on a QPrinter that writes a PDF into a temporary spool
 * file, then moves that spool to the chosen PDF file or queues it with CUPS. setChoice() fixes the
 * page layout or records why printing is impossible, and the measuring calls then throw that
 * reason. The first printLine() or newPage() opens the document; endDocument() delivers it,
 * abandonDocument() discards it. The font setters share one QFont with measuring and drawing.
 */
#include "qtprinterdevice.h"

#include "common/checked.h"
#include "common/failure.h"
#include "common/version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QTemporaryFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cups/cups.h>
#endif

#include <cmath>
#include <cstdio>

namespace lettrino {

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerPoint = 20.0;

Failure failure(const QString &text)
{
    return Failure(text.toStdString());
}

QString documentName()
{
    return QStringLiteral("%1 字体样张").arg(QString::fromUtf8(kProgramTitle));
}

} // namespace

QtPrinterDevice::QtPrinterDevice() : QtPrinterDevice(systemDefault()) { }

QtPrinterDevice::QtPrinterDevice(const PrinterChoice &choice)
{
    // Drawing always goes to a spool PDF; the choice decides where it goes from there.
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setDocName(documentName());
    // Output to a PDF file gets the margins Qt gives a PDF page of its own.
    m_pdfMargins = m_printer.pageLayout().margins(QPageLayout::Point);
    // Hinting fits glyphs to a screen's pixels; at a printer's resolution it only costs
    // time, and measuring and drawing must agree on it.
    m_font.setHintingPreference(QFont::PreferNoHinting);
    // Comes last, because a PDF choice builds its layout from m_pdfMargins.
    setChoice(choice);
}

QtPrinterDevice::~QtPrinterDevice()
{
    abandonDocument();
}

// Takes the first installed printer when the system names no default. With no printer at all the
// choice goes back as PrinterChoice() makes it.
PrinterChoice QtPrinterDevice::systemDefault()
{
    PrinterChoice choice;
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        if (!printers.isEmpty())
            info = printers.first();
    }
    if (info.isNull())
        return choice;
    choice.printerName = info.printerName();
    const QPageSize size = info.defaultPageSize();
    if (size.isValid())
        choice.pageSize = size;
    return choice;
}

// An unusable destination doesn't throw here; the reason is kept in m_unavailable until
// requirePrinter() raises it. A device can so be built with no printer installed and given a
// working choice later.
void QtPrinterDevice::setChoice(const PrinterChoice &choice)
{
    m_choice = choice;
    m_unavailable.clear();
    if (choice.output == PrinterChoice::Output::PdfFile) {
        m_layout
            = QPageLayout(choice.pageSize, choice.orientation, m_pdfMargins, QPageLayout::Point);
        if (choice.pdfFileName.isEmpty())
            m_unavailable = QStringLiteral("没有选择 PDF 文件。");
    } else if (choice.printerName.isEmpty()) {
        m_layout = QPageLayout(choice.pageSize, choice.orientation, QMarginsF());
        m_unavailable = QStringLiteral("没有可用的打印机。请用“设置打印机”选择打印机，"
                                       "或选择输出到 PDF 文件。");
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(choice.printerName);
        if (info.isNull()) {
            m_layout = QPageLayout(choice.pageSize, choice.orientation, QMarginsF());
            m_unavailable = QStringLiteral("打印机“%1”不可用。").arg(choice.printerName);
        } else {
            // The printer's own printable area for this paper and orientation.
            QPrinter probe(info, QPrinter::HighResolution);
            probe.setPageSize(choice.pageSize);
            probe.setPageOrientation(choice.orientation);
            m_layout = probe.pageLayout();
        }
    }
    // The printer keeps its layout while a document is being drawn; openDocument() and
    // closeSpool() set the stored one.
    if (!isDocumentOpen()) {
        m_printer.setPageLayout(m_layout);
        forgetMetrics();
        m_widths.clear();
    }
}

int QtPrinterDevice::resolution() const
{
    return m_printer.resolution();
}

void QtPrinterDevice::requirePrinter() const
{
    if (!m_unavailable.isEmpty())
        throw failure(m_unavailable);
}

// At 1200 dots per inch 720 twips, half an inch, become 720 * 1200 / 1440 = 600 device pixels.
double QtPrinterDevice::toDevice(double twips) const
{
    return twips * m_printer.resolution() / kTwipsPerInch;
}

double QtPrinterDevice::toTwips(double devicePixels) const
{
    return devicePixels * kTwipsPerInch / m_printer.resolution();
}

void QtPrinterDevice::setUnitTwips()
{
    // Twips are this device's only unit.
}

std::int32_t QtPrinterDevice::pageWidth()
{
    requirePrinter();
    return checked::toInt32(m_layout.fullRect(QPageLayout::Point).width() * kTwipsPerPoint);
}

std::int32_t QtPrinterDevice::pageHeight()
{
    requirePrinter();
    return checked::toInt32(m_layout.fullRect(QPageLayout::Point).height() * kTwipsPerPoint);
}

// The paint rectangle is the page less its margins. With 12 points on each side of 595, 571 points
// or 11420 twips remain, from which Module1 gets a left margin of (11900 - 11420) / 2 = 240.
float QtPrinterDevice::printableWidth()
{
    requirePrinter();
    return static_cast<float>(m_layout.paintRect(QPageLayout::Point).width() * kTwipsPerPoint);
}

float QtPrinterDevice::printableHeight()
{
    requirePrinter();
    return static_cast<float>(m_layout.paintRect(QPageLayout::Point).height() * kTwipsPerPoint);
}

// Only the pointer is dropped; the metrics stay cached for a return to the font. The painter takes
// the new font at the next drawn line, so several setters cost one setFont().
void QtPrinterDevice::fontChanged()
{
    m_metrics = nullptr;
    m_painterFontStale = true;
}

void QtPrinterDevice::setFontName(const QString &face)
{
    m_font.setFamilies({face});
    fontChanged();
}

void QtPrinterDevice::setFontSize(float points)
{
    // QFont ignores a size of zero or below with a warning, so printing would go on in the old
    // size; NaN and infinity are refused too.
    if (!std::isfinite(points) || points <= 0.0f)
        throw failure(QStringLiteral("打印机不接受字号 %1。").arg(points));
    m_font.setPointSizeF(points);
    fontChanged();
}

void QtPrinterDevice::setFontBold(bool on)
{
    m_font.setBold(on);
    fontChanged();
}

void QtPrinterDevice::setFontItalic(bool on)
{
    m_font.setItalic(on);
    fontChanged();
}

void QtPrinterDevice::setFontUnderline(bool on)
{
    m_font.setUnderline(on);
    fontChanged();
}

const QFontMetricsF &QtPrinterDevice::metrics()
{
    // Measured on the printer itself, at its resolution, as the text is drawn.
    if (!m_metrics) {
        const QString key = m_font.key();
        m_metrics = m_recentMetrics.object(key);
        if (!m_metrics) {
            auto *measured = new QFontMetricsF(m_font, &m_printer);
            // The cache owns the object from here and may delete an older font's metrics to make
            // room.
            m_recentMetrics.insert(key, measured);
            m_metrics = measured;
        }
    }
    return *m_metrics;
}

// m_metrics points into the cache, so clearing the cache alone would leave it dangling.
void QtPrinterDevice::forgetMetrics()
{
    m_metrics = nullptr;
    m_recentMetrics.clear();
}

float QtPrinterDevice::textWidth(const QString &text)
{
    requirePrinter();
    // Every page header measures the same title with ever more spaces in front, so the
    // widths are kept for the recent fonts.
    const QString key = m_font.key();
    QHash<QString, float> *widths = m_widths.object(key);
    if (!widths) {
        widths = new QHash<QString, float>;
        m_widths.insert(key, widths);
    }
    const auto known = widths->constFind(text);
    if (known != widths->constEnd())
        return *known;
    // The advance width counts spaces, which PrintPageHeader() relies on when it pads the title
    // with them.
    const float width = static_cast<float>(toTwips(metrics().horizontalAdvance(text)));
    widths->insert(text, width);
    return width;
}

// The text doesn't matter: a line takes the font's line spacing, the same step printLine() moves
// down.
float QtPrinterDevice::textHeight(const QString &)
{
    requirePrinter();
    return static_cast<float>(toTwips(metrics().lineSpacing()));
}

// Does nothing while a document is open. The position is left alone, since the caller may have set
// it before the first line, as PrintPageHeader() does with the top margin.
void QtPrinterDevice::openDocument()
{
    if (m_painter.isActive())
        return;
    requirePrinter();
    if (m_choice.output == PrinterChoice::Output::Printer
        && QPrinterInfo::printerInfo(m_choice.printerName).isNull())
        throw failure(QStringLiteral("打印机“%1”不可用。").arg(m_choice.printerName));

    // The spool for a PDF file sits beside it, so that finishing is a rename and a
    // failed run leaves an existing file as it was.
    const QString pattern = m_choice.output == PrinterChoice::Output::PdfFile
        ? QFileInfo(m_choice.pdfFileName).absoluteFilePath() + QStringLiteral(".XXXXXX")
        : QDir::temp().filePath(QStringLiteral("lettrino-XXXXXX.pdf"));
    auto spool = std::make_unique<QTemporaryFile>(pattern);
    if (!spool->open()) {
        if (m_choice.output == PrinterChoice::Output::PdfFile)
            throw failure(QStringLiteral("无法写入 PDF 文件“%1”：%2")
                              .arg(m_choice.pdfFileName, spool->errorString()));
        throw failure(QStringLiteral("无法建立打印缓存文件：%1").arg(spool->errorString()));
    }
    // Only the reserved unique name is needed, as QPrinter opens the file itself. QTemporaryFile
    // still deletes it when destroyed.
    spool->close();
    m_spool = std::move(spool);

    m_printer.setOutputFileName(m_spool->fileName());
    m_printer.setPageLayout(m_layout);
    forgetMetrics();
    if (!m_painter.begin(&m_printer)) {
        m_spool.reset();
        throw failure(QStringLiteral("无法开始打印文档。"));
    }
    // begin() gives the painter the device's default font, not m_font.
    m_painterFontStale = true;
}

// An empty text draws nothing but still moves down one line of the current font. Nothing here
// checks for the bottom of the page; PrintSamples() decides on breaks.
void QtPrinterDevice::printLine(const QString &text)
{
    openDocument();
    // Fetched after openDocument(), which clears the cached metrics and would leave an earlier
    // reference dangling.
    const QFontMetricsF &fm = metrics();
    if (!text.isEmpty()) {
        if (m_painterFontStale) {
            m_painter.setFont(m_font);
            m_painterFontStale = false;
        }
        // The position is the line's top-left corner; QPainter draws from the baseline.
        m_painter.drawText(QPointF(toDevice(m_x), toDevice(m_y) + fm.ascent()), text);
    }
    m_x = 0.0f;
    m_y += static_cast<float>(toTwips(fm.lineSpacing()));
}

void QtPrinterDevice::newPage()
{
    openDocument();
    if (!m_printer.newPage())
        throw failure(QStringLiteral("打印机无法开始新的一页。"));
    m_x = 0.0f;
    m_y = 0.0f;
}

void QtPrinterDevice::endDocument()
{
    if (!m_painter.isActive())
        return;
    m_x = 0.0f;
    m_y = 0.0f;
    // The PDF is complete only after end(), so the hand-over has to wait for it.
    if (!m_painter.end()) {
        closeSpool();
        throw failure(QStringLiteral("无法完成打印文档。"));
    }
    try {
        handOver();
    } catch (...) {
        closeSpool();
        throw;
    }
    closeSpool();
}

void QtPrinterDevice::handOver()
{
    const QString spool = m_spool->fileName();
    if (m_choice.output == PrinterChoice::Output::PdfFile) {
        const QString target = QFileInfo(m_choice.pdfFileName).absoluteFilePath();
        // QTemporaryFile creates its file for the owner alone, and the rename would carry those
        // permissions to the finished PDF.
        QFile::setPermissions(
            spool, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
#ifdef Q_OS_WIN
        // A QTemporaryFile holds its file open even when closed, and Windows moves no open
        // file: it is let go of first, and removed here if the move fails.
        m_spool->setAutoRemove(false);
        m_spool.reset();
        if (!MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(spool).utf16()),
                         reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(target).utf16()),
                         MOVEFILE_REPLACE_EXISTING)) {
            QFile::remove(spool);
            throw failure(QStringLiteral("无法写入 PDF 文件“%1”。").arg(m_choice.pdfFileName));
        }
#else
        // rename() replaces an existing target in one step but can't cross file systems; a spool
        // beside the target stays on the same one.
        if (std::rename(QFile::encodeName(spool).constData(), QFile::encodeName(target).constData())
            != 0)
            throw failure(QStringLiteral("无法写入 PDF 文件“%1”。").arg(m_choice.pdfFileName));
        // The spool's old name no longer exists, so there is nothing left for QTemporaryFile to
        // remove; after a failed rename it still removes the spool.
        m_spool->setAutoRemove(false);
#endif
        return;
    }

#ifdef Q_OS_WIN
    // No hand-over to a Windows printer yet: output to a PDF file works there.
    throw failure(QStringLiteral("打印机“%1”没有接受打印作业：此版本只能输出到 PDF 文件。")
                      .arg(m_choice.printerName));
#else
    cups_option_t *options = nullptr;
    int optionCount = 0;
    const QByteArray media = m_choice.pageSize.key().toUtf8();
    if (!media.isEmpty())
        optionCount = cupsAddOption("media", media.constData(), optionCount, &options);
    // The job number is 0 on failure. CUPS has taken its own copy by the time this returns, so
    // closeSpool() can delete the file.
    const int job = cupsPrintFile(m_choice.printerName.toUtf8().constData(),
                                  QFile::encodeName(spool).constData(),
                                  documentName().toUtf8().constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (job == 0)
        throw failure(QStringLiteral("打印机“%1”没有接受打印作业：%2")
                          .arg(m_choice.printerName, QString::fromUtf8(cupsLastErrorString())));
#endif
}

void QtPrinterDevice::closeSpool()
{
    m_spool.reset();
    // A choice made while the document was open takes effect now.
    m_printer.setPageLayout(m_layout);
    forgetMetrics();
}

// Runs from the destructor and from error handling, where a second exception must not escape. The
// painter ends first so that the spool is no longer written to when it is deleted.
void QtPrinterDevice::abandonDocument() noexcept
{
    if (m_painter.isActive())
        m_painter.end();
    m_spool.reset();
    m_x = 0.0f;
    m_y = 0.0f;
}

} // namespace lettrino
