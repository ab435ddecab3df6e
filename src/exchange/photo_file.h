#pragma once
// Reading the picture file of an imported expert: only a regular file of at
// most kMostPhotoBytes, never one reached through a symbolic link, a device,
// a pipe or a file of the system's process tree (whose size says nothing of
// what reading it yields).
#include <QByteArray>
#include <QString>

namespace qarnet {

// The largest photo the import takes: 16 MiB.
constexpr qint64 kMostPhotoBytes = 16 * 1024 * 1024;

struct PhotoFile {
    enum Status { Read, Missing, Refused };
    Status status = Missing;
    QByteArray bytes;  // when Read
    QString reason;    // when Refused: why, in Chinese
};

PhotoFile readPhotoFile(const QString& path);

}  // namespace qarnet
