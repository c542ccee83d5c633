#pragma once

#include <QString>

class QPrinter;

namespace lettrino {

// Where one printed document goes: a print queue, a PDF file, a system printer. The printer
// device only draws; the sink decides what the printer writes to and what becomes of the
// document at its end. A sink serves one document and is made afresh for the next.
//
// The device calls, in this order: begin() before QPainter::begin(); then, once the painter
// has ended, either end() for a whole document or abandon() for a failed one. Before ending
// the painter of a failed document the device calls QPrinter::abort(), which stops the job
// of a print engine that prints directly, so such a sink has nothing left to throw away.
class DocumentSink
{
public:
    virtual ~DocumentSink() = default;

    // Sets up the printer for this document: its output format and its output file (or the
    // printer it prints on). The device applies the page layout afterwards. Throws
    // lettrino::Failure with a text for the user when the destination cannot take a
    // document now; nothing is left behind then.
    virtual void begin(QPrinter &printer) = 0;
    // Hands the finished document to its destination. Throws lettrino::Failure with a text
    // for the user; the device then calls abandon().
    virtual void end() = 0;
    // Throws away whatever begin() made, so that nothing of the document stays. Never throws.
    virtual void abandon() noexcept = 0;
    // When the printer stops taking the document, what went wrong where it is written, as a
    // text for the user; empty when the sink knows of nothing.
    virtual QString fault() const { return QString(); }
};

} // namespace lettrino
