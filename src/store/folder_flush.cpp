#include "folder_flush.h"

#include <QFile>
#include <cerrno>

#include "system_error_text.h"

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace qarnet {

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

}  // namespace qarnet
