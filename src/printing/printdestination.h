#pragma once

#include "printing/printerchoice.h"

#include <QPageLayout>
#include <QString>

#include <memory>

namespace lettrino {

class DocumentSink;

// The printer that the next print run prints on: the user's choice, the page that choice
// gives (paper and printable area as the printer lays it out) and the sink that takes a
// document there.
class PrintDestination
{
public:
    // The system's default printer.
    PrintDestination();
    explicit PrintDestination(const PrinterChoice &choice);

    // The system's default printer (or its first one) with its default page; an empty
    // printer name when the system has none.
    static PrinterChoice systemDefault();

    const PrinterChoice &choice() const { return m_choice; }
    void setChoice(const PrinterChoice &choice);

    const QPageLayout &pageLayout() const { return m_layout; }
    // Why nothing can be printed on the choice; empty when something can.
    const QString &unavailable() const { return m_unavailable; }

    // A sink for one document on the choice; Failure when its printer has gone since.
    std::unique_ptr<DocumentSink> makeSink() const;

private:
    PrinterChoice m_choice;
    QPageLayout m_layout;
    QString m_unavailable;
};

} // namespace lettrino
