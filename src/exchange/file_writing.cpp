#include "file_writing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <filesystem>

#include "store/system_error_text.h"

#if defined(Q_OS_WIN)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace qarnet {

QString failureReason(const QFileDevice& file, int savedErrno, const QString& checked)
{
    const QString text = fileErrorText(file, savedErrno);
    return text.isEmpty() ? checked : text;
}

bool makeFolder(const QString& path, QString* reason)
{
    if (QDir().mkpath(path))
        return true;
    // Qt says only that it failed; the system says why.
    std::error_code code;
#if defined(Q_OS_WIN)
    std::filesystem::create_directories(std::filesystem::path(path.toStdWString()), code);
#else
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(path).toStdString()), code);
#endif
    if (!code && QFileInfo(path).isDir())
        return true;
    if (reason)
        *reason = code ? systemErrorText(code)
                       : QStringLiteral("该路径已被一个不是文件夹的文件占用");
    return false;
}

bool writeAll(QFileDevice& file, const QByteArray& bytes, QString* reason)
{
    errno = 0;
    const qint64 written = file.write(bytes);
    if (written == bytes.size())
        return true;
    const int saved = errno;
    if (reason)
        *reason = failureReason(file, saved,
                                QStringLiteral("只写入了 %1 字节，应为 %2 字节，磁盘可能已满")
                                    .arg(std::max<qint64>(written, 0))
                                    .arg(bytes.size()));
    return false;
}

bool flushBuffers(QFileDevice& file, QString* reason)
{
    errno = 0;
    if (file.flush())
        return true;
    const int saved = errno;
    if (reason)
        *reason = failureReason(file, saved, QStringLiteral("缓冲的数据没能写入文件，磁盘可能已满"));
    return false;
}

bool flushToDisk(QFileDevice& file, QString* reason)
{
    if (!flushBuffers(file, reason))
        return false;
#if defined(Q_OS_WIN)
    const int done = ::_commit(file.handle());
#else
    const int done = ::fsync(file.handle());
#endif
    if (done != 0) {
        const int saved = errno;
        if (reason)
            *reason = systemErrorText(saved);
        return false;
    }
    return true;
}

}  // namespace qarnet
