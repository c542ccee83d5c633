#pragma once

#include "documentsink.h"

#include <QString>

#include <memory>

class QTemporaryFile;

namespace lettrino {

// Writes the document to a PDF file. It is drawn into a spool beside the file, so that
// finishing is a rename and a failed run leaves an existing file as it was.
class PdfFileSink : public DocumentSink
{
public:
    explicit PdfFileSink(QString fileName);
    ~PdfFileSink() override;

    void begin(QPrinter &printer) override;
    void end() override;
    void abandon() noexcept override;

private:
    QString m_fileName;
    std::unique_ptr<QTemporaryFile> m_spool;
};

} // namespace lettrino
