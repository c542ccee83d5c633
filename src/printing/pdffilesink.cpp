#include "pdffilesink.h"

#include "common/failure.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryFile>

#include <cstdio>

namespace lettrino {

PdfFileSink::PdfFileSink(QString fileName) : m_fileName(std::move(fileName)) { }

PdfFileSink::~PdfFileSink() = default;

void PdfFileSink::begin(QPrinter &printer)
{
    auto spool = std::make_unique<QTemporaryFile>(QFileInfo(m_fileName).absoluteFilePath()
                                                  + QStringLiteral(".XXXXXX"));
    if (!spool->open())
        throw Failure(QStringLiteral("无法写入 PDF 文件“%1”：%2")
                          .arg(m_fileName, spool->errorString())
                          .toStdString());
    // The printer opens the spool by its name.
    spool->close();
    m_spool = std::move(spool);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_spool->fileName());
}

void PdfFileSink::end()
{
    const QString spool = m_spool->fileName();
    const QString target = QFileInfo(m_fileName).absoluteFilePath();
    QFile::setPermissions(
        spool, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // rename(2) replaces an existing file in one step, where QFile::rename refuses to.
    if (std::rename(QFile::encodeName(spool).constData(), QFile::encodeName(target).constData())
        != 0)
        throw Failure(QStringLiteral("无法写入 PDF 文件“%1”。").arg(m_fileName).toStdString());
    m_spool->setAutoRemove(false);
    m_spool.reset();
}

void PdfFileSink::abandon() noexcept
{
    m_spool.reset();
}

} // namespace lettrino
