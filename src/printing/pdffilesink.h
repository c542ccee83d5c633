#pragma once

#include "printing/documentsink.h"

#include <QString>

#include <memory>

class QTemporaryFile;

namespace lettrino {

class SpoolRegistration;

// Writes the document to a PDF file. It is drawn into a spool beside the file and replaces
// the file only once the spool holds a whole PDF, so that a run that fails, however far it
// got, leaves an existing file as it was and no partial file behind. A target that exists
// and is not a regular file (a device, a FIFO, a folder, a socket, a loop of symbolic links)
// is refused; a symbolic link to a regular file writes that file. The replacement is a new
// file with the old one's mode (and owner and group where the process may set them).
class PdfFileSink : public DocumentSink
{
public:
    explicit PdfFileSink(QString fileName);
    ~PdfFileSink() override;

    void begin(QPrinter &printer) override;
    void end() override;
    void abandon() noexcept override;
    QString fault() const override;

private:
    void removeSpool() noexcept;

    QString m_fileName; // as the user gave it, for messages
    QString m_target; // the file that is written: the link's target for a symbolic link
    std::unique_ptr<QTemporaryFile> m_spool;
    std::unique_ptr<SpoolRegistration> m_spoolRegistration;
};

} // namespace lettrino
