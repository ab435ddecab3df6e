#pragma once
// What kind of picture a photo's bytes hold and how many pixels it has,
// read from the file's own header (no image library: the sheet links no
// GUI code).
#include <QByteArray>
#include <QByteArrayView>

namespace qarnet {

struct PictureInfo {
    QByteArrayView extension;    // "jpeg", "png", "gif" or "bmp"
    QByteArrayView contentType;  // "image/jpeg", ...
    int width = 0;               // pixels
    int height = 0;
};

// False when the bytes are no JPEG, PNG, GIF or BMP picture whose size can
// be read.
bool identifyPicture(QByteArrayView bytes, PictureInfo* info);

}  // namespace qarnet
