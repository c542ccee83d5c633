#include "pdfspool.h"

#include "printplatform.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lettrino {

namespace {

// Writing more to the broken spool meets the condition that broke it again and tells what
// it was; the spool is deleted anyway. 0 when the write succeeds now.
int probeWriteError(const QString &spool)
{
    std::FILE *file = std::fopen(QFile::encodeName(spool).constData(), "ab");
    if (!file)
        return errno;
    static const char block[64 * 1024] = {};
    errno = 0;
    int error = 0;
    if (std::fwrite(block, 1, sizeof block, file) != sizeof block || std::fflush(file) != 0)
        error = errno;
    if (error == 0)
        error = syncToDisk(file);
    if (std::fclose(file) != 0 && error == 0)
        error = errno;
    return error;
}

} // namespace

QString writeCause(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("磁盘已满");
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("磁盘配额已用完");
#endif
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长");
    case EFBIG:
        return QStringLiteral("文件超出了允许的大小");
    case EIO:
        return QStringLiteral("磁盘读写错误");
    case EROFS:
        return QStringLiteral("文件系统只能读取");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入权限");
    case ENOENT:
        return QStringLiteral("文件或其所在的文件夹已不存在");
    case ENOTDIR:
        return QStringLiteral("路径中有一段不是文件夹");
    case 0:
        return QStringLiteral("文件没有完整写入");
    default:
        return QStringLiteral("写入出错（%1）").arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

QString openCause(int error)
{
    return error ? writeCause(error) : QStringLiteral("无法建立文件");
}

QString spoolFault(const QString &spool)
{
    // A write the system held back and then could not carry out shows before the spool
    // is used.
    if (const int error = syncToDisk(spool))
        return writeCause(error);
    if (!isWholePdf(spool))
        return writeCause(probeWriteError(spool));
    return QString();
}

bool isWholePdf(const QString &file)
{
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = pdf.size();
    if (size < 32 || pdf.read(5) != "%PDF-")
        return false;
    // The trailer: "startxref", the offset of the cross-reference table, "%%EOF".
    constexpr qint64 kTail = 1024;
    pdf.seek(qMax<qint64>(0, size - kTail));
    const QByteArray tail = pdf.readAll().trimmed();
    if (!tail.endsWith("%%EOF"))
        return false;
    const qsizetype start = tail.lastIndexOf("startxref");
    if (start < 0)
        return false;
    constexpr qsizetype kKeyword = 9; // "startxref"
    constexpr qsizetype kEnd = 5; // "%%EOF"
    bool ok = false;
    const qint64 offset = tail.mid(start + kKeyword, tail.size() - kEnd - start - kKeyword)
                              .trimmed()
                              .toLongLong(&ok);
    if (!ok || offset <= 0 || offset >= size)
        return false;
    pdf.seek(offset);
    return pdf.read(4) == "xref";
}

} // namespace lettrino
