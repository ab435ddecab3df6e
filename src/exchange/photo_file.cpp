/*
 * Turns a path into photo bytes or a refusal, settling link, existence, file kind and size before
 * the file is opened. The status starts as Missing, becomes Refused ahead of the remaining checks
 * so that each early return carries it, and turns to Read only when the bytes match the size.
 */
#include "photo_file.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "file_writing.h"
#include "folder_replacement.h"

namespace qarnet {

PhotoFile readPhotoFile(const QString& path)
{
    PhotoFile photo;
    const QFileInfo info(path);
    // Tested before existence, because QFileInfo::exists() follows links: a link whose target is
    // gone would otherwise count as Missing.
    if (isLink(path)) {
        photo.status = PhotoFile::Refused;
        photo.reason = QStringLiteral("照片文件是符号链接，不予读取");
        return photo;
    }
    if (!info.exists())
        return photo;  // Missing
    photo.status = PhotoFile::Refused;
    if (!info.isFile()) {
        photo.reason = QStringLiteral("不是普通文件");
        return photo;
    }
    if (info.size() > kMostPhotoBytes) {
        photo.reason = QStringLiteral("文件有 %1 字节，超过照片的上限 %2 字节").arg(info.size()).arg(kMostPhotoBytes);
        return photo;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        photo.reason = QStringLiteral("无法打开（%1）").arg(failureReason(file, errno, QStringLiteral("打开失败")));
        return photo;
    }
    // One byte more than the limit tells a file that yields more than its
    // size (as those of the process tree do) from a photo.
    QByteArray bytes = file.read(kMostPhotoBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        photo.reason = QStringLiteral("读取失败（%1）").arg(failureReason(file, errno, QStringLiteral("读取失败")));
        return photo;
    }
    // This also catches a file that grew or shrank after its size was taken.
    if (bytes.size() != info.size()) {
        photo.reason = QStringLiteral("读出 %1 字节，而文件大小为 %2 字节，不是普通的照片文件")
                           .arg(bytes.size())
                           .arg(info.size());
        return photo;
    }
    photo.status = PhotoFile::Read;
    photo.bytes = std::move(bytes);
    return photo;
}

}  // namespace qarnet
