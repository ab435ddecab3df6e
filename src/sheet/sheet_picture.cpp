/*
 * Recognises a picture by its leading bytes and reads its pixel size straight from the header,
 * without decoding any image data. Each format's branch checks the length before it reads at fixed
 * offsets; JPEG has no fixed offset, so jpegSize() walks its segments. All formats then pass one
 * common size check, and the width and height in `info` are set only when that succeeds.
 */
#include "sheet_picture.h"

namespace qarnet {

namespace {

quint32 bigEndian(QByteArrayView b, qsizetype at, int bytes)
{
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | uchar(b[at + i]);
    return v;
}

quint32 littleEndian(QByteArrayView b, qsizetype at, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | uchar(b[at + i]);
    return v;
}

// The frame header (SOFn) gives the size; markers before it are skipped by
// their lengths.
bool jpegSize(QByteArrayView b, int* width, int* height)
{
    // Starts behind the two bytes FF D8 that open the file.
    qsizetype i = 2;
    while (i + 3 < b.size()) {
        if (uchar(b[i]) != 0xFF)
            return false;
        while (i < b.size() && uchar(b[i]) == 0xFF)
            ++i;  // fill bytes
        if (i >= b.size())
            return false;
        const uchar marker = uchar(b[i++]);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;  // no length
        if (marker == 0xD9 || marker == 0xDA || i + 2 > b.size())
            return false;  // image data or the end before any frame header
        // The length counts its own two bytes but not the marker, so adding it to `i` lands on the
        // next marker, and a value below 2 cannot be right.
        const quint32 length = bigEndian(b, i, 2);
        if (length < 2)
            return false;
        // C4, C8 and CC lie in the range of the frame markers but are no frame headers. In a
        // frame, two length bytes and one precision byte come before the height, hence i + 3 and i
        // + 5.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || i + 7 > b.size())
                return false;
            *height = int(bigEndian(b, i + 3, 2));
            *width = int(bigEndian(b, i + 5, 2));
            return true;
        }
        i += length;
    }
    return false;
}

}  // namespace

bool identifyPicture(QByteArrayView b, PictureInfo* info)
{
    int width = 0;
    int height = 0;
    if (b.size() >= 4 && b.startsWith("\xFF\xD8\xFF")) {
        if (!jpegSize(b, &width, &height))
            return false;
        info->extension = "jpeg";
        info->contentType = "image/jpeg";
    } else if (b.size() >= 24 && b.startsWith("\x89PNG\r\n\x1A\n") && b.sliced(12, 4) == "IHDR") {
        // The field is unsigned with 32 bits; the cap keeps the int positive, and a value that
        // large is then refused by the common limit.
        width = int(qMin<quint32>(bigEndian(b, 16, 4), 1u << 30));
        height = int(qMin<quint32>(bigEndian(b, 20, 4), 1u << 30));
        info->extension = "png";
        info->contentType = "image/png";
    } else if (b.size() >= 10 && (b.startsWith("GIF87a") || b.startsWith("GIF89a"))) {
        width = int(littleEndian(b, 6, 2));
        height = int(littleEndian(b, 8, 2));
        info->extension = "gif";
        info->contentType = "image/gif";
    } else if (b.size() >= 26 && b.startsWith("BM") && littleEndian(b, 14, 4) >= 12) {
        // The header's own length tells the layouts apart: 12 means 16-bit sizes at 18 and 20,
        // longer ones hold signed 32-bit sizes at 18 and 22. The widening to 64 bits below comes
        // before qAbs, as the magnitude of the lowest 32-bit value does not fit in 32 bits.
        if (littleEndian(b, 14, 4) == 12) {  // the old OS/2 header
            width = int(littleEndian(b, 18, 2));
            height = int(littleEndian(b, 20, 2));
        } else {
            // A negative height means rows from the top down.
            width = int(qMin<qint64>(qAbs(qint64(qint32(littleEndian(b, 18, 4)))), 1 << 30));
            height = int(qMin<qint64>(qAbs(qint64(qint32(littleEndian(b, 22, 4)))), 1 << 30));
        }
        info->extension = "bmp";
        info->contentType = "image/bmp";
    } else {
        return false;
    }
    // 1048576 pixels a side at most.
    constexpr int most = 1 << 20;
    if (width <= 0 || height <= 0 || width > most || height > most)
        return false;
    info->width = width;
    info->height = height;
    return true;
}

}  // namespace qarnet
