#pragma once

#include "printing/documentsink.h"

#include <QPageSize>
#include <QString>

#include <memory>

class QTemporaryFile;

namespace lettrino {

class SpoolRegistration;

// Hands the document to a queue of the print system through libcups. It is drawn into a
// spool PDF in the temporary folder, which goes to the queue as one job at the end and is
// deleted either way.
class CupsQueueSink : public DocumentSink
{
public:
    CupsQueueSink(QString queue, QPageSize pageSize);
    ~CupsQueueSink() override;

    void begin(QPrinter &printer) override;
    void end() override;
    void abandon() noexcept override;
    QString fault() const override;

private:
    void removeSpool() noexcept;

    QString m_queue;
    QPageSize m_pageSize;
    QString m_jobTitle;
    std::unique_ptr<QTemporaryFile> m_spool;
    std::unique_ptr<SpoolRegistration> m_spoolRegistration;
};

} // namespace lettrino
