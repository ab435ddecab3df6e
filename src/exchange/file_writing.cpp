/*
 * Writes files and folders so that a failure comes back as a text that can be shown. writeAll,
 * flushBuffers and flushToDisk work on an already open file and carry its bytes one stage further
 * each, while writeNewFile creates and fills a whole file in one call, on Unix without any Qt file
 * object. The system's own error text comes first; the wording passed to failureReason serves only
 * when there is none.
 */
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
#include <fcntl.h>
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
    // No error code is not enough: the path must really be a folder now, otherwise the text below
    // about a file in its place applies.
    if (!code && QFileInfo(path).isDir())
        return true;
    if (reason)
        *reason = code ? systemErrorText(code)
                       : QStringLiteral("该路径已被一个不是文件夹的文件占用");
    return false;
}

bool writeAll(QFileDevice& file, QByteArrayView bytes, QString* reason)
{
    // Cleared first, so that an error left by some earlier call is not reported as the reason for
    // this one.
    errno = 0;
    const qint64 written = file.write(bytes.data(), bytes.size());
    if (written == bytes.size())
        return true;
    // Saved before the message is built, since those calls may change errno. A write that returns
    // -1 is shown as 0 bytes written.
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
    // The sync below works on the system handle and cannot see bytes still held in Qt's buffer, so
    // they must go out first.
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

NewFile writeNewFile(const QString& path, QByteArrayView bytes, FolderWriteback* writeback, QString* reason)
{
#if defined(Q_OS_UNIX)
    // Straight to the system: an export writes one such file per picture,
    // and a file object's own checks and buffering cost as much as the write.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int saved = errno;
        // O_EXCL makes an existing entry of any kind fail with EEXIST. That is reported as its own
        // outcome, with `reason` left untouched.
        if (saved == EEXIST)
            return NewFile::NameTaken;
        if (reason)
            *reason = systemErrorText(saved);
        return NewFile::Failed;
    }
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    int failure = 0;
    // One write may take only part: if 4096 of 10000 bytes go out, `data` moves on and 5904 are
    // left. An interrupted call (EINTR) sets no failure and is tried again; empty input skips the
    // loop and leaves an empty file.
    while (left > 0 && failure == 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written > 0) {
            data += written;
            left -= written;
        } else if (written < 0 && errno != EINTR) {
            failure = errno;
        } else if (written == 0) {
            // Zero bytes written sets no errno, so it is counted as a full disk; otherwise the
            // loop would never end.
            failure = ENOSPC;
        }
    }
    if (failure == 0 && writeback) {
        // From here on this function neither syncs nor closes the descriptor.
        writeback->hand(fd);
        return NewFile::Written;
    }
    if (failure == 0 && ::fsync(fd) != 0)
        failure = errno;
    // Closed even after a failure, so the descriptor does not leak; the first error is the one
    // kept.
    if (::close(fd) != 0 && failure == 0 && errno != EINTR)
        failure = errno;
    if (failure == 0)
        return NewFile::Written;
    if (reason)
        *reason = systemErrorText(failure);
    return NewFile::Failed;
#else
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (QFileInfo::exists(path))
            return NewFile::NameTaken;
        if (reason)
            *reason = failureReason(file, errno, QStringLiteral("无法建立文件"));
        return NewFile::Failed;
    }
    const QByteArray whole = QByteArray::fromRawData(bytes.data(), bytes.size());
    // No folder is written back at once here: each file goes through on its own.
    Q_UNUSED(writeback);
    if (!writeAll(file, whole, reason) || !flushToDisk(file, reason))
        return NewFile::Failed;
    return NewFile::Written;
#endif
}

}  // namespace qarnet
