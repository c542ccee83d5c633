#include "pdfspool.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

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
#ifdef Q_OS_UNIX
    if (error == 0 && ::fsync(fileno(file)) != 0)
        error = errno;
#endif
    if (std::fclose(file) != 0 && error == 0)
        error = errno;
    return error;
}

// Flushes the spool to the disk, so that a write the system held back and then could not
// carry out shows before the spool is used. Returns the error, 0 for none.
int flushToDisk(const QString &spool)
{
#ifdef Q_OS_UNIX
    QFile file(spool);
    if (!file.open(QIODevice::ReadOnly))
        return errno ? errno : EIO; // ENOENT: the spool or its folder was removed
    return ::fsync(file.handle()) == 0 ? 0 : errno;
#else
    Q_UNUSED(spool);
    return 0;
#endif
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

#ifdef Q_OS_UNIX
namespace {

mode_t currentUmask()
{
    // Read where the system shows it: setting it to read it back is not safe while another
    // thread may create a file.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
        }
    }
    const mode_t mask = ::umask(0077);
    ::umask(mask);
    return mask;
}

} // namespace
#endif

QString fileNameProblem(const QString &fileName)
{
#ifdef Q_OS_WIN
    const QString name = QFileInfo(fileName).fileName();
    if (name.endsWith(u' ') || name.endsWith(u'.'))
        return QStringLiteral("Windows 的文件名不能以空格或句点结尾");
#else
    Q_UNUSED(fileName);
#endif
    return QString();
}

void takeOverAttributes(const QString &spool, const QString &target)
{
#ifdef Q_OS_UNIX
    const QByteArray spoolName = QFile::encodeName(spool);
    struct stat old = {};
    if (::stat(QFile::encodeName(target).constData(), &old) == 0) {
        // Owner and group first: changing them may clear the set-id bits of the mode.
        if (::chown(spoolName.constData(), old.st_uid, old.st_gid) != 0)
            (void)!::chown(spoolName.constData(), uid_t(-1), old.st_gid);
        ::chmod(spoolName.constData(), old.st_mode & 07777);
    } else {
        ::chmod(spoolName.constData(), 0666 & ~currentUmask());
    }
#else
    QFile::setPermissions(
        spool, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    Q_UNUSED(target);
#endif
}

QString openCause(int error)
{
    return error ? writeCause(error) : QStringLiteral("无法建立文件");
}

QString spoolFault(const QString &spool)
{
    if (const int error = flushToDisk(spool))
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
