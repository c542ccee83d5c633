#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QString>

namespace lettrino {

// Where the sample sheets go and on what page: one of the system's printers, or a PDF
// file. An empty printer name means the system has no printer to offer.
struct PrinterChoice
{
    enum class Output { Printer, PdfFile };

    Output output = Output::Printer;
    QString printerName;
    QString pdfFileName;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;

    bool operator==(const PrinterChoice &o) const
    {
        return output == o.output && printerName == o.printerName && pdfFileName == o.pdfFileName
            && pageSize.isEquivalentTo(o.pageSize) && orientation == o.orientation;
    }
    bool operator!=(const PrinterChoice &o) const { return !(*this == o); }
};

} // namespace lettrino
