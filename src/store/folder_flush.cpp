#include "folder_flush.h"

#include <QFile>
#include <cerrno>
#include <system_error>

#include "system_error_text.h"

#if defined(Q_OS_WIN)
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace qarnet {

namespace {
// Handles waiting for the thread at most: the caller waits beyond that, so
// that a slow disk never holds thousands of files open.
constexpr std::size_t kMostWaiting = 64;
}  // namespace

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

FolderWriteback::FolderWriteback(QString folder) : m_folder(std::move(folder))
{
    try {
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No thread to spare: each file is set on its way as it is handed.
    }
}

FolderWriteback::~FolderWriteback()
{
    stop();
}

void FolderWriteback::hand(int handle)
{
    if (!m_thread.joinable()) {
        writeBackAndClose(handle);
        return;
    }
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_handles.size() < kMostWaiting; });
    m_handles.push_back(handle);
    m_changed.notify_all();
}

void FolderWriteback::handCopyOf(int handle)
{
#if defined(Q_OS_WIN)
    const int copy = ::_dup(handle);
#else
    const int copy = ::fcntl(handle, F_DUPFD_CLOEXEC, 0);
#endif
    if (copy >= 0)
        hand(copy);  // else the flush at the end writes it all the same
}

void FolderWriteback::run()
{
    for (;;) {
        int handle = -1;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stopping || !m_handles.empty(); });
            if (m_handles.empty())
                return;  // stopping, and every file done
            handle = m_handles.front();
            m_handles.pop_front();
            m_changed.notify_all();
        }
        writeBackAndClose(handle);
    }
}

void FolderWriteback::writeBackAndClose(int handle)
{
#if defined(Q_OS_LINUX)
    // Only begun here: a failure of the writing is told by the flush.
    ::sync_file_range(handle, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
#if defined(Q_OS_WIN)
    const bool closed = ::_close(handle) == 0;
#else
    const bool closed = ::close(handle) == 0 || errno == EINTR;
#endif
    if (!closed) {
        const int error = errno;
        std::lock_guard lock(m_mutex);
        if (m_closeError == 0)
            m_closeError = error;
    }
}

void FolderWriteback::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool FolderWriteback::finish(QString* reason)
{
    stop();
    if (m_closeError != 0) {
        if (reason)
            *reason = systemErrorText(m_closeError);
        return false;
    }
    return flushFolderToDisk(m_folder, reason);
}

}  // namespace qarnet
