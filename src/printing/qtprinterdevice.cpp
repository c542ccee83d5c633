#include "qtprinterdevice.h"

#include "documentsink.h"
#include "fontcharactermap.h"
#include "printdestination.h"
#include "printserver.h"

#include "common/checked.h"
#include "common/failure.h"
#include "common/installedface.h"
#include "common/version.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <QtEndian>

#include <algorithm>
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
    m_printer.reset();
    m_printerSpent = false;
    forgetMetrics();
}

QPrinter &QtPrinterDevice::printer() const
{
    if (!m_printer) {
        // Until a sink says otherwise, text is measured as for a PDF.
        m_printer = makePdfPrinter();
        m_printer->setDocName(QStringLiteral("%1 字体样张").arg(QString::fromUtf8(kProgramTitle)));
    }
    return *m_printer;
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
    return twips * printer().resolution() / kTwipsPerInch;
}

double QtPrinterDevice::toTwips(double devicePixels) const
{
    return devicePixels * kTwipsPerInch / printer().resolution();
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

// Only the pointer is dropped; the metrics stay cached for a return to the font. The painter takes
// the new font at the next drawn line, so several setters cost one setFont().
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
            loadOutlineFont(m_font, &printer());
            auto *measured = new QFontMetricsF(m_font, &printer());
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
    const float width = static_cast<float>(
        toTwips(metrics().horizontalAdvance(text) * drawing().scale));
    widths->insert(text, width);
    return width;
}

float QtPrinterDevice::textHeight(const QString &)
{
    requirePrinter();
    return static_cast<float>(toTwips(metrics().lineSpacing() * drawing().scale));
}

namespace {

// Whether the face has glyphs with ink but no outline, judged by its first glyph with a
// box among some ordinary characters and its first glyphs.
bool drawsWithoutOutlines(const QRawFont &raw)
{
    QList<quint32> glyphs = raw.glyphIndexesForString(QStringLiteral("Aa0!"));
    for (quint32 glyph = 1; glyph <= 64; ++glyph)
        glyphs.append(glyph);
    for (quint32 glyph : glyphs) {
        // Its box, not its pixels: rendering a glyph of a hostile face can take all memory.
        if (glyph != 0 && !raw.boundingRect(glyph).isEmpty())
            return raw.pathForGlyph(glyph).isEmpty();
    }
    return false;
}

} // namespace

const QtPrinterDevice::Drawing &QtPrinterDevice::drawing()
{
    const QString key = m_font.key();
    const auto known = m_drawings.constFind(key);
    if (known != m_drawings.constEnd())
        return *known;

    // The PDF engine draws a glyph by its outline, and a glyph without one (a colour
    // bitmap, a bitmap face) comes out as nothing: such faces print as pictures.
    Drawing drawing;
    const QRawFont raw = QRawFont::fromFont(m_font);
    if (raw.isValid()) {
        // Absent tables cost nothing to ask for; the outline tables, present in most
        // faces, would be copied whole (megabytes in a Chinese face), so a face without
        // colour tables is judged by its glyphs.
        const bool colour = !raw.fontTable("CBDT").isEmpty() || !raw.fontTable("sbix").isEmpty()
            || !raw.fontTable("COLR").isEmpty();
        drawing.asImage = colour || drawsWithoutOutlines(raw);
    }
    if (drawing.asImage) {
        // A bitmap face is drawn at its own size, the nearest it has: the picture is
        // scaled to the size asked for, and measured so.
        const double asked = m_font.pointSizeF() * printer().resolution() / 72.0;
        const int drawn = QFontInfo(QFont(m_font, &printer())).pixelSize();
        if (drawn > 0 && drawn < asked * 0.9)
            drawing.scale = asked / drawn;
    }
    // Every font of a long run passes here once; what is known of the recent ones is enough.
    if (m_drawings.size() >= 4 * kRecentFonts)
        m_drawings.clear();
    return *m_drawings.insert(key, drawing);
}

void QtPrinterDevice::drawImageLine(const QString &text, const QPointF &baseline)
{
    const QFontMetricsF &fm = metrics();
    const double scale = drawing().scale;
    // The line's box with room for glyphs that reach a little beyond it, in the face's own
    // pixels. Not the glyphs' bounding box: Qt 6.4 gives a scaled colour bitmap face's eight
    // times too wide (73,759 pixels for a line 9,000 wide, at 1,200 dpi).
    // What lies beyond the page's right edge is left out, so that a line of enormous
    // glyphs needs no picture larger than the page.
    const double overhang = fm.ascent() / 4.0;
    const double visible = (printer().width() - baseline.x()) / scale + overhang;
    const double width = std::min(fm.horizontalAdvance(text) + overhang, visible) + overhang;
    const QRectF bounds
        = QRectF(-overhang, -fm.ascent(), width, fm.ascent() + fm.descent()).toAlignedRect();
    if (bounds.isEmpty())
        return;
    QImage image(bounds.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw failure(QStringLiteral("内存不足，无法打印字体“%1”的位图字形。").arg(m_font.family()));
    // At the printer's resolution, so that the face is drawn at the size it prints at.
    const int dotsPerMeter = qRound(printer().resolution() / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(m_font);
    painter.setPen(Qt::black);
    painter.drawText(-bounds.topLeft(), text);
    painter.end();
    const QRectF target(baseline + bounds.topLeft() * scale, bounds.size() * scale);
    m_painter.drawImage(target, image);
}

#ifdef Q_OS_WIN
namespace {

// Whether the face's own tables make it bold or italic: a face that is neither, asked for
// in bold or italic, is drawn with a simulated style.
bool faceHasStyle(const QRawFont &raw, bool bold, bool italic)
{
    const QByteArray head = raw.fontTable("head");
    const QByteArray os2 = raw.fontTable("OS/2");
    const auto at = [](const QByteArray &table, int offset) {
        return table.size() >= offset + 2 ? qFromBigEndian<quint16>(table.constData() + offset)
                                          : quint16(0);
    };
    const quint16 macStyle = at(head, 44);
    const quint16 weightClass = at(os2, 4);
    const quint16 selection = at(os2, 62);
    const bool faceBold = (macStyle & 0x1) || weightClass >= 600;
    const bool faceItalic = (macStyle & 0x2) || (selection & 0x201); // italic or oblique
    return (!bold || faceBold) && (!italic || faceItalic);
}

} // namespace
#endif

bool QtPrinterDevice::drawSimulatedStyleLine(const QString &text, const QPointF &baseline)
{
#ifdef Q_OS_WIN
    // Qt's Windows font engines give a face drawn in a simulated bold or italic (a
    // Chinese face in the bold italic header, say) emboldened and slanted outlines, and
    // the PDF writer embeds one font for each face file, made from the first such
    // engine: the face's plain samples further on printed bold italic. Runs in a
    // simulated style are drawn as outlines, so that only the plain face is embedded.
    if ((!m_font.bold() && !m_font.italic())
        || printer().outputFormat() != QPrinter::PdfFormat)
        return false;
    QTextLayout layout(text, m_font, &printer());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    const auto simulated = [this](const QGlyphRun &run) {
        return !faceHasStyle(run.rawFont(), m_font.bold(), m_font.italic());
    };
    if (std::none_of(runs.begin(), runs.end(), simulated))
        return false;
    // The runs' positions are from the line's top-left corner.
    const QPointF origin(baseline.x(), baseline.y() - line.ascent());
    QPainterPath outlines;
    for (QGlyphRun run : runs) {
        run.setUnderline(false);
        if (!simulated(run)) {
            m_painter.drawGlyphRun(origin, run);
            continue;
        }
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
            outlines.addPath(raw.pathForGlyph(glyphs[i]).translated(origin + positions[i]));
    }
    // One underline under the whole line, as the font would draw it.
    if (m_font.underline()) {
        const QFontMetricsF &fm = metrics();
        outlines.addRect(QRectF(baseline.x(), baseline.y() + fm.underlinePos(),
                                line.naturalTextWidth(), std::max(1.0, fm.lineWidth())));
    }
    m_painter.fillPath(outlines, m_painter.pen().color());
    return true;
#else
    Q_UNUSED(text);
    Q_UNUSED(baseline);
    return false;
#endif
}

QString QtPrinterDevice::drawingFace(const QString &text)
{
    requirePrinter();
    // Qt splits a laid-out line into one run of glyphs per face.
    QTextLayout layout(text, m_font, &printer());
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

QList<CodePointRange> QtPrinterDevice::characterMap()
{
    requirePrinter();
    QFont face = m_font;
    face.setStyleStrategy(QFont::StyleStrategy(face.styleStrategy() | QFont::NoFontMerging));
    return fontCharacterMap(QRawFont::fromFont(face));
}

void QtPrinterDevice::openDocument()
{
    if (m_painter.isActive())
        return;
    requirePrinter();
    // Each document gets a printer of its own: Qt's PDF writer keeps a failed write's
    // state for the next document, which then writes nothing at all.
    if (m_printerSpent)
        resetPrinter();
    m_printerSpent = true;
    std::unique_ptr<DocumentSink> sink = m_destination.makeSink();
    sink->begin(printer());
    printer().setPageLayout(pageLayout());
    // The sink may have given the printer another resolution.
    forgetMetrics();
    if (printer().resolution() != m_widthsResolution) {
        m_widths.clear();
        m_drawings.clear();
        m_widthsResolution = printer().resolution();
    }
    if (!m_painter.begin(&printer())) {
        sink->abandon();
        throw failure(QStringLiteral("无法开始打印文档。"));
    }
    m_sink = std::move(sink);
    m_painterFontStale = true;
}

QString QtPrinterDevice::sinkFault(const QString &otherwise) const
{
    // The printer stops at a failed write without saying why; the sink can tell.
    const QString fault = m_sink ? m_sink->fault() : QString();
    return fault.isEmpty() ? otherwise : fault;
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
        const Drawing &how = drawing();
        const QPointF baseline(toDevice(m_x), toDevice(m_y) + fm.ascent() * how.scale);
        if (how.asImage)
            drawImageLine(text, baseline);
        else if (!drawSimulatedStyleLine(text, baseline))
            m_painter.drawText(baseline, text);
    }
    m_x = 0.0f;
    m_y += static_cast<float>(toTwips(fm.lineSpacing() * drawing().scale));
}

void QtPrinterDevice::newPage()
{
    openDocument();
    if (!printer().newPage())
        throw failure(sinkFault(QStringLiteral("打印机无法开始新的一页。")));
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
        const QString fault = sink->fault();
        sink->abandon();
        throw failure(fault.isEmpty() ? QStringLiteral("无法完成打印文档。") : fault);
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
    if (m_painter.isActive() && m_printer) {
        m_printer->abort();
        m_painter.end();
    }
    if (m_sink) {
        m_sink->abandon();
        m_sink.reset();
    }
    m_x = 0.0f;
    m_y = 0.0f;
}

} // namespace lettrino
