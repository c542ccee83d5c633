#include "qtprinterdevice.h"

#include "documentsink.h"
#include "printdestination.h"

#include "common/checked.h"
#include "common/failure.h"
#include "common/installedface.h"
#include "common/version.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>

// Works around Qt 6.4's font cache sweeping itself at every new engine (forgetQtFonts):
// measured on 6.4.2, so only 6.4.x runs it; it goes when Qt's cache stops those sweeps.
#if defined(LETTRINO_QT_FONT_CACHE) && QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) \
    && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#define LETTRINO_CLEAR_QT_FONT_CACHE 1
#include <QtGui/private/qfont_p.h>
#endif

namespace lettrino {

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerPoint = 20.0;
// Fonts measured between two emptyings of Qt's font cache, see forgetQtFonts.
constexpr int kFontsBetweenCacheClears = 256;

Failure failure(const QString &text)
{
    return Failure(text.toStdString());
}

} // namespace

QtPrinterDevice::QtPrinterDevice(const PrintDestination &destination) : m_destination(destination)
{
    resetPrinter();
    // Hinting fits glyphs to a screen's pixels; at a printer's resolution it only costs
    // time, and measuring and drawing must agree on it.
    m_font.setHintingPreference(QFont::PreferNoHinting);
}

QtPrinterDevice::~QtPrinterDevice()
{
    abandonDocument();
}

void QtPrinterDevice::resetPrinter()
{
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Until a sink says otherwise, text is measured as for a PDF.
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setDocName(QStringLiteral("%1 字体样张").arg(QString::fromUtf8(kProgramTitle)));
    m_printerSpent = false;
    forgetMetrics();
}

const QPageLayout &QtPrinterDevice::pageLayout() const
{
    return m_destination.pageLayout();
}

void QtPrinterDevice::requirePrinter() const
{
    if (!m_destination.unavailable().isEmpty())
        throw failure(m_destination.unavailable());
}

double QtPrinterDevice::toDevice(double twips) const
{
    return twips * m_printer->resolution() / kTwipsPerInch;
}

double QtPrinterDevice::toTwips(double devicePixels) const
{
    return devicePixels * kTwipsPerInch / m_printer->resolution();
}

void QtPrinterDevice::setUnitTwips()
{
    // Twips are this device's only unit.
}

std::int32_t QtPrinterDevice::pageWidth()
{
    requirePrinter();
    return checked::toInt32(pageLayout().fullRect(QPageLayout::Point).width() * kTwipsPerPoint);
}

std::int32_t QtPrinterDevice::pageHeight()
{
    requirePrinter();
    return checked::toInt32(pageLayout().fullRect(QPageLayout::Point).height() * kTwipsPerPoint);
}

float QtPrinterDevice::printableWidth()
{
    requirePrinter();
    return static_cast<float>(pageLayout().paintRect(QPageLayout::Point).width() * kTwipsPerPoint);
}

float QtPrinterDevice::printableHeight()
{
    requirePrinter();
    return static_cast<float>(pageLayout().paintRect(QPageLayout::Point).height() * kTwipsPerPoint);
}

void QtPrinterDevice::fontChanged()
{
    m_metrics = nullptr;
    m_painterFontStale = true;
}

void QtPrinterDevice::setFontName(const QString &face)
{
    // A face the machine lacks (the header face, often) is named by the face Qt would put
    // in its place: Qt's own search for it goes through every installed family, and
    // again through each family it falls back to, at every new size.
    m_font.setFamilies({installedFace(face)});
    fontChanged();
}

void QtPrinterDevice::setFontSize(float points)
{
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

void QtPrinterDevice::setFontMerging(bool on)
{
    m_font.setStyleStrategy(on ? QFont::PreferDefault : QFont::NoFontMerging);
    fontChanged();
}

const QFontMetricsF &QtPrinterDevice::metrics()
{
    // Measured on the printer itself, at its resolution, as the text is drawn.
    if (!m_metrics) {
        const QString key = m_font.key();
        m_metrics = m_recentMetrics.object(key);
        if (!m_metrics) {
            if (++m_fontsMeasured % kFontsBetweenCacheClears == 0)
                forgetQtFonts();
            // Every printed font is new; the printer takes text as outlines.
            loadOutlineFont(m_font, m_printer.get());
            auto *measured = new QFontMetricsF(m_font, m_printer.get());
            m_recentMetrics.insert(key, measured);
            m_metrics = measured;
        }
    }
    return *m_metrics;
}

void QtPrinterDevice::forgetQtFonts()
{
#ifdef LETTRINO_CLEAR_QT_FONT_CACHE
    // Qt 6.4 sweeps its whole font cache at every new font engine once the cache holds 256
    // entries and 8 MB (QFontCache::insertEngine calls decreaseCache), and a run over all
    // fonts adds a few entries a font that the sweeps do not free: at 5,000 families a
    // fifth of the run went to them (perf), and 1,018 fonts made 1,648 sweeps (gdb).
    // Emptying the cache every few hundred fonts keeps the sweeps short (493 for 1,018
    // fonts) and at 10,000 families the run's peak memory fell from 1.05 GB to 0.36 GB.
    // The document keeps the fonts it used; the header and name fonts are loaded again,
    // with the same faces. Can go when Qt's cache stops growing with the fonts in use.
    QFontCache::instance()->clear();
#endif
}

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
    const float width = static_cast<float>(toTwips(metrics().horizontalAdvance(text)));
    widths->insert(text, width);
    return width;
}

float QtPrinterDevice::textHeight(const QString &)
{
    requirePrinter();
    return static_cast<float>(toTwips(metrics().lineSpacing()));
}

QString QtPrinterDevice::drawingFace(const QString &text)
{
    requirePrinter();
    // Qt splits a laid-out line into one run of glyphs per face.
    QTextLayout layout(text, m_font, m_printer.get());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QString face;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QString family = run.rawFont().familyName();
        if (!face.isEmpty() && family != face)
            return QString();
        face = family;
    }
    return face;
}

void QtPrinterDevice::openDocument()
{
    if (m_painter.isActive())
        return;
    requirePrinter();
    // A printer whose run broke off may keep a state that refuses the next run.
    if (m_printerSpent)
        resetPrinter();
    std::unique_ptr<DocumentSink> sink = m_destination.makeSink();
    sink->begin(*m_printer);
    m_printer->setPageLayout(pageLayout());
    // The sink may have given the printer another resolution.
    forgetMetrics();
    if (m_printer->resolution() != m_widthsResolution) {
        m_widths.clear();
        m_widthsResolution = m_printer->resolution();
    }
    if (!m_painter.begin(m_printer.get())) {
        sink->abandon();
        m_printerSpent = true;
        throw failure(QStringLiteral("无法开始打印文档。"));
    }
    m_sink = std::move(sink);
    m_painterFontStale = true;
}

void QtPrinterDevice::printLine(const QString &text)
{
    openDocument();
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
    if (!m_printer->newPage())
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
    const std::unique_ptr<DocumentSink> sink = std::move(m_sink);
    if (!m_painter.end()) {
        sink->abandon();
        m_printerSpent = true;
        throw failure(QStringLiteral("无法完成打印文档。"));
    }
    try {
        sink->end();
    } catch (...) {
        sink->abandon();
        throw;
    }
}

void QtPrinterDevice::abandonDocument() noexcept
{
    if (m_painter.isActive()) {
        m_printer->abort();
        m_painter.end();
        m_printerSpent = true;
    }
    if (m_sink) {
        m_sink->abandon();
        m_sink.reset();
    }
    m_x = 0.0f;
    m_y = 0.0f;
}

} // namespace lettrino
