#pragma once

#include "printing/printerdevice.h"

#include <QCache>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPrinter>

#include <memory>

namespace lettrino {

class DocumentSink;
class PrintDestination;

// The printer device over QPrinter (high resolution) and QPainter: it measures and draws
// on the destination's page. Each document goes to a sink of the destination, made when
// the document opens; a document that fails is abandoned there, so nothing of it prints.
// While the destination cannot print, every query fails with its reason.
class QtPrinterDevice : public PrinterDevice
{
public:
    explicit QtPrinterDevice(const PrintDestination &destination);
    ~QtPrinterDevice() override;

    // The page as the printer lays it out: paper and printable area.
    const QPageLayout &pageLayout() const;
    bool isDocumentOpen() const { return m_painter.isActive(); }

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

    float currentX() override { return m_x; }
    void setCurrentX(float twips) override { m_x = twips; }
    float currentY() override { return m_y; }
    void setCurrentY(float twips) override { m_y = twips; }

    void printLine(const QString &text) override;
    float textWidth(const QString &text) override;
    float textHeight(const QString &text) override;
    QString drawingFace(const QString &text) override;
    QList<CodePointRange> characterMap() override;
    void newPage() override;
    void endDocument() override;
    void abandonDocument() noexcept override;

private:
    void requirePrinter() const;
    void resetPrinter();
    QPrinter &printer() const;
    void openDocument();
    QString sinkFault(const QString &otherwise) const;
    void fontChanged();
    const QFontMetricsF &metrics();
    // How the current font draws: as outlines, or as pictures at a scale.
    struct Drawing
    {
        bool asImage = false;
        // Printed size over the size Qt draws the face at: above 1 for a bitmap face with
        // no size as large as the printer's.
        double scale = 1.0;
    };
    const Drawing &drawing();
    void drawImageLine(const QString &text, const QPointF &baseline);
    // Draws the line where part of it is in a simulated bold or italic (Windows, PDF);
    // false leaves it to be drawn as text.
    bool drawSimulatedStyleLine(const QString &text, const QPointF &baseline);
    void forgetMetrics();
    void forgetQtFonts();
    double toDevice(double twips) const;
    double toTwips(double devicePixels) const;

    const PrintDestination &m_destination;
    // Made when first needed: a new QPrinter loads the print system's libraries, which the
    // window's first frame has no use for.
    mutable std::unique_ptr<QPrinter> m_printer;
    bool m_printerSpent = false; // it has served a document
    QPainter m_painter;
    std::unique_ptr<DocumentSink> m_sink; // the open document's

    QFont m_font;
    // The header fonts come back on every page and the name font for every block, with a
    // sample font between; both caches keep more fonts than a page uses. Qt's font cache
    // drops every font that nothing holds once it has a few hundred faces, and loading a
    // dropped face again matches it against every installed font: the kept metrics hold
    // their faces loaded.
    static constexpr int kRecentFonts = 32;
    QCache<QString, QFontMetricsF> m_recentMetrics {kRecentFonts};
    const QFontMetricsF *m_metrics = nullptr; // the current font's, owned by m_recentMetrics
    QCache<QString, QHash<QString, float>> m_widths {kRecentFonts};
    QHash<QString, Drawing> m_drawings; // by font key, at m_widthsResolution
    int m_fontsMeasured = 0;
    int m_widthsResolution = 0; // the printer's, when m_widths was measured
    bool m_painterFontStale = true;
    float m_x = 0.0f;
    float m_y = 0.0f;
};

} // namespace lettrino
