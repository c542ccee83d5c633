#include "pdffilesink.h"

#include "pdfspool.h"
#include "printplatform.h"
#include "spoolsignals.h"

#include "common/failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryFile>

namespace lettrino {

namespace {

Failure writeFailure(const QString &fileName, const QString &cause)
{
    return Failure(QStringLiteral("%1，无法写入 PDF 文件“%2”。")
                       .arg(cause, QDir::toNativeSeparators(fileName))
                       .toStdString());
}

// As many links as the system follows in one name.
constexpr int kMaxLinks = 40;

} // namespace

PdfFileSink::PdfFileSink(QString fileName) : m_fileName(std::move(fileName)) { }

PdfFileSink::~PdfFileSink()
{
    removeSpool();
}

void PdfFileSink::begin(QPrinter &printer)
{
    const QString nameProblem = fileNameProblem(m_fileName);
    if (!nameProblem.isEmpty())
        throw writeFailure(m_fileName, nameProblem);
    // A symbolic link writes the file at the end of its chain; a chain that comes back on
    // itself ends nowhere.
    QFileInfo target(QFileInfo(m_fileName).absoluteFilePath());
    for (int links = 0; target.isSymLink(); ++links) {
        if (links == kMaxLinks)
            throw Failure(
                QStringLiteral("“%1”是循环的符号链接，不是普通文件，不能作为 PDF 文件写入。")
                    .arg(QDir::toNativeSeparators(m_fileName))
                    .toStdString());
        target = QFileInfo(target.symLinkTarget());
    }
    m_target = target.absoluteFilePath();
    if (target.exists() && !target.isFile())
        throw Failure(QStringLiteral("“%1”不是普通文件，不能作为 PDF 文件写入。")
                          .arg(QDir::toNativeSeparators(m_fileName))
                          .toStdString());

    // The spool's own short name fits beside a file whose name is as long as the file
    // system allows.
    auto spool = std::make_unique<QTemporaryFile>(
        target.absoluteDir().filePath(QStringLiteral(".lettrino-XXXXXX.pdf")));
    errno = 0;
    if (!spool->open())
        throw Failure(QStringLiteral("无法写入 PDF 文件“%1”：%2")
                          .arg(QDir::toNativeSeparators(m_fileName), openCause(errno))
                          .toStdString());
    m_spoolRegistration = std::make_unique<SpoolRegistration>(spool->fileName());
    // The printer opens the spool by its name.
    spool->close();
    m_spool = std::move(spool);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_spool->fileName());
}

void PdfFileSink::end()
{
    const QString spool = m_spool->fileName();
    const QString fault = spoolFault(spool);
    if (!fault.isEmpty())
        throw writeFailure(m_fileName, fault);

    takeOverAttributes(spool, m_target);
    // A QTemporaryFile holds its file open even when closed, and Windows moves no open
    // file: the spool is let go of first, on every system, and removed here if the move
    // fails.
    m_spool->setAutoRemove(false);
    m_spool.reset();
    if (const int error = replaceFile(spool, m_target)) {
        QFile::remove(spool);
        throw writeFailure(m_fileName, writeCause(error));
    }
    removeSpool();
}

QString PdfFileSink::fault() const
{
    const QString cause = m_spool ? spoolFault(m_spool->fileName()) : QString();
    return cause.isEmpty() ? QString() : QString::fromUtf8(writeFailure(m_fileName, cause).what());
}

void PdfFileSink::abandon() noexcept
{
    removeSpool();
}

void PdfFileSink::removeSpool() noexcept
{
    // The file goes before its registration, so that a signal never misses it.
    m_spool.reset();
    m_spoolRegistration.reset();
}

} // namespace lettrino
