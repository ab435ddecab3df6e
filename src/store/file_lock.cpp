/*
 * Takes and gives back an exclusive lock on a file without ever waiting. On Unix the lock is a
 * flock on an open descriptor, and m_handle is -1 whenever nothing is held; elsewhere a QLockFile
 * does the work and its presence marks the lock. Taking a lock already held by this object
 * succeeds at once, and releasing one not held does nothing.
 */
#include "file_lock.h"

#include <QFile>
#include <QLockFile>
#include <cerrno>

#include "system_error_text.h"

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qarnet {

FileLock::FileLock(QString path) : m_path(std::move(path)) {}

FileLock::~FileLock()
{
    release();
}

#if defined(Q_OS_UNIX)

FileLock::Outcome FileLock::tryTake(QString* reason)
{
    if (m_handle >= 0)
        return Outcome::Taken;
    const QByteArray path = QFile::encodeName(m_path);
    int failure = 0;
    // The holder removes the file as it lets go: a lock taken on a file that
    // is no longer the one of that name is tried again on the new one.
    for (int attempt = 0; attempt < 16 && failure == 0; ++attempt) {
        // A symbolic link in the file's place makes the open fail instead of being followed.
        // Close-on-exec matters because a started program that inherited the descriptor would keep
        // the lock alive after this process ended.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            failure = errno;
            break;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Kept before close(), which may overwrite errno.
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return Outcome::HeldByAnother;
            failure = error;
            break;
        }
        struct stat held {};
        struct stat named {};
        // Device and inode together identify a file. If the name is gone or leads to another
        // inode, another process could lock the new file at the same time, so this lock is dropped
        // and the loop opens the name again.
        if (::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino) {
            m_handle = fd;
            return Outcome::Taken;
        }
        ::close(fd);
    }
    // Sixteen rounds that each lost the file leave `failure` at 0, so EAGAIN supplies the reason.
    if (reason)
        *reason = systemErrorText(failure != 0 ? failure : EAGAIN);
    return Outcome::Failed;
}

void FileLock::release()
{
    if (m_handle < 0)
        return;
    ::unlink(QFile::encodeName(m_path).constData());  // while still held
    ::close(m_handle);
    m_handle = -1;
}

#else

FileLock::Outcome FileLock::tryTake(QString* reason)
{
    if (m_portable && m_portable->isLocked())
        return Outcome::Taken;
    m_portable = std::make_unique<QLockFile>(m_path);
    if (m_portable->tryLock(0))
        return Outcome::Taken;
    // Read before the reset, which destroys the object that holds the error.
    const QLockFile::LockError error = m_portable->error();
    m_portable.reset();
    if (error == QLockFile::LockFailedError)
        return Outcome::HeldByAnother;
    if (reason)
        *reason = error == QLockFile::PermissionError ? QStringLiteral("没有权限") : QStringLiteral("无法建立锁文件");
    return Outcome::Failed;
}

void FileLock::release()
{
    m_portable.reset();
}

#endif

}  // namespace qarnet
