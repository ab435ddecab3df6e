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
#if defined(Q_OS_LINUX)
#include <fcntl.h>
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

bool flushesFolderAtOnce()
{
#if defined(Q_OS_LINUX)
    return true;
#else
    return false;
#endif
}

bool flushFolderToDisk(const QString& folder, QString* reason)
{
#if defined(Q_OS_LINUX)
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::syncfs(fd) != 0) {
        const int saved = errno;
        if (fd >= 0)
            ::close(fd);
        if (reason)
            *reason = systemErrorText(saved);
        return false;
    }
    ::close(fd);
    return true;
#else
    Q_UNUSED(folder);
    if (reason)
        *reason = QStringLiteral("此系统不能一次写入整个文件夹");
    return false;
#endif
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
