#pragma once

#include "printerchoice.h"
#include "printerdevice.h"

#include <QCache>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <memory>

class QTemporaryFile;

namespace lettrino {

// The printer device over QPrinter (high resolution) and QPainter. A document is drawn
// into a spool PDF with the chosen printer's page layout; ending it hands the spool to the
// print system (or moves it to the chosen PDF file), abandoning it deletes it, so a run
// that fails prints nothing.
class QtPrinterDevice : public PrinterDevice, public PrinterTarget
{
public:
    // Prints on the system's default printer; with none, every query fails.
    QtPrinterDevice();
    explicit QtPrinterDevice(const PrinterChoice &choice);
    ~QtPrinterDevice() override;

    // The system's default printer (or its first one) with its default page; an empty
    // printer name when the system has none.
    static PrinterChoice systemDefault();

    PrinterChoice choice() const override { return m_choice; }
    void setChoice(const PrinterChoice &choice) override;

    // The page as the printer lays it out: paper and printable area.
    QPageLayout pageLayout() const { return m_layout; }
    int resolution() const;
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

    float currentX() override { return m_x; }
    void setCurrentX(float twips) override { m_x = twips; }
    float currentY() override { return m_y; }
    void setCurrentY(float twips) override { m_y = twips; }

    void printLine(const QString &text) override;
    float textWidth(const QString &text) override;
    float textHeight(const QString &text) override;
    void newPage() override;
    void endDocument() override;
    void abandonDocument() noexcept override;

private:
    void requirePrinter() const;
    void openDocument();
    void handOver();
    void closeSpool();
    void fontChanged();
    const QFontMetricsF &metrics();
    void forgetMetrics();
    double toDevice(double twips) const;
    double toTwips(double devicePixels) const;

    PrinterChoice m_choice;
    QMarginsF m_pdfMargins;
    QPageLayout m_layout;
    QString m_unavailable; // why nothing can be printed now; empty when something can

    QPrinter m_printer {QPrinter::HighResolution};
    QPainter m_painter;
    std::unique_ptr<QTemporaryFile> m_spool;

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
    bool m_painterFontStale = true;
    float m_x = 0.0f;
    float m_y = 0.0f;
};

} // namespace lettrino
