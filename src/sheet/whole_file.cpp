#include "whole_file.h"

#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qarnet {

namespace {

// The system's text of what failed; where Qt has none, that of errno, and
// failing that what the step was.
QString reasonOf(const QSaveFile& file, int savedErrno, const QString& step)
{
    const QString text = file.errorString();
    if (!text.isEmpty() && text != QLatin1String("Unknown error") && text != QLatin1String("No error"))
        return text;
    if (savedErrno != 0)
        return QString::fromLocal8Bit(std::strerror(savedErrno));
    return step;
}

}  // namespace

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* reason)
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
        *reason = reasonOf(file, errno,
                           QStringLiteral("只写入了 %1 字节，应为 %2 字节，磁盘可能已满")
                               .arg(std::max<qint64>(written, 0))
                               .arg(bytes.size()));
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

}  // namespace qarnet
