#include "whole_file.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "store/system_error_text.h"

namespace qarnet {

namespace {

const char* const kTemporaryPrefix = ".qarnet-sheet-";

// The system's reason in Chinese; where it says nothing, what the step was.
QString reasonOf(const QFileDevice& file, int savedErrno, const QString& step)
{
    const QString text = fileErrorText(file, savedErrno);
    return text.isEmpty() ? step : text;
}

QString shortWrite(qint64 written, qsizetype wanted)
{
    return QStringLiteral("只写入了 %1 字节，应为 %2 字节，磁盘可能已满").arg(std::max<qint64>(written, 0)).arg(wanted);
}

bool writeNow(const QString& path, const QByteArray& bytes, QString* reason)
{
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        *reason = reasonOf(file, errno, QStringLiteral("无法建立文件"));
        return false;
    }
    errno = 0;
    const qint64 written = file.write(bytes);
    if (written != bytes.size()) {
        *reason = reasonOf(file, errno, shortWrite(written, bytes.size()));
        file.cancelWriting();
        return false;
    }
    errno = 0;
    if (!file.commit()) {
        *reason = reasonOf(file, errno, QStringLiteral("文件没能写到磁盘上，磁盘可能已满"));
        return false;
    }
    return true;
}

#if defined(Q_OS_LINUX)
// A temporary file of a short name of its own (whatever the length of the
// final name), renamed over the final name once it is written.
bool writeThenRename(const QString& path, const QByteArray& bytes, QString* reason)
{
    const QString folder = QFileInfo(path).absolutePath();
    QTemporaryFile file(QDir(folder).filePath(QLatin1String(kTemporaryPrefix) + QStringLiteral("XXXXXX.tmp")));
    errno = 0;
    if (!file.open()) {
        *reason = reasonOf(file, errno, QStringLiteral("无法建立临时文件"));
        return false;
    }
    errno = 0;
    const qint64 written = file.write(bytes);
    if (written != bytes.size() || !file.flush()) {
        *reason = reasonOf(file, errno, shortWrite(written, bytes.size()));
        return false;
    }
    file.close();
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        *reason = systemErrorText(errno);
        return false;  // the temporary file is removed with `file`
    }
    file.setAutoRemove(false);  // it has the final name now
    return true;
}
#endif

}  // namespace

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* reason, DiskFlush flush)
{
    // A link under the final name would have its target replaced by a save
    // that follows it: refused, never written through.
    if (QFileInfo(path).isSymLink()) {
        *reason = QStringLiteral("“%1”是一个符号链接，不会通过它写入").arg(QDir::toNativeSeparators(path));
        return false;
    }
#if defined(Q_OS_LINUX)
    if (flush == DiskFlush::Later)
        return writeThenRename(path, bytes, reason);
#else
    Q_UNUSED(flush);
#endif
    return writeNow(path, bytes, reason);
}

void removeLeftoverTemporaryFiles(const QString& folder)
{
    const QDir dir(folder);
    const QStringList leftovers =
        dir.entryList({QLatin1String(kTemporaryPrefix) + QStringLiteral("*.tmp")},
                      QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System);
    for (const QString& name : leftovers) {
        const QFileInfo info(dir.filePath(name));
        if (info.isFile() && !info.isSymLink())
            QFile::remove(info.filePath());
    }
}

}  // namespace qarnet
