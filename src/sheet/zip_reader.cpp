/*
 * Reads a zip archive that lies in memory, with zip64 support and without multi-disk archives.
 * Opening finds the end record at the back, takes the directory's place from it or from its zip64
 * counterpart, and turns the central headers into a list of entries. Packed bytes are then located
 * through an entry's local header, which must agree with the directory, and unpacking builds on
 * that step and verifies size and checksum. The reader keeps a view and not a copy, so the
 * archive's bytes must stay alive and unchanged while it is used. Offsets are range-checked in 64
 * bits before the bytes behind them are read.
 */
#include "zip_reader.h"

#include <limits>

#include <zlib.h>

namespace qarnet {

namespace {

// Signatures are written as get32 returns them: the bytes 50 4B 03 04 read as 0x04034b50.
constexpr quint32 kLocalHeader = 0x04034b50;
constexpr quint32 kCentralHeader = 0x02014b50;
constexpr quint32 kEnd = 0x06054b50;
constexpr quint32 kZip64End = 0x06064b50;
constexpr quint32 kZip64Locator = 0x07064b50;
constexpr quint16 kZip64Extra = 0x0001;
// Sizes of the fixed part of each record; names, extra fields and comments of variable length come
// after it.
constexpr qsizetype kLocalHeaderSize = 30;
constexpr qsizetype kCentralHeaderSize = 46;
constexpr qsizetype kEndSize = 22;
constexpr qsizetype kZip64EndSize = 56;
constexpr qsizetype kZip64LocatorSize = 20;
// All bits set in a 32-bit size or offset means that the real value stands in the zip64 extra
// field.
constexpr quint32 kUnknown32 = 0xFFFFFFFF;
constexpr quint16 kUnknown16 = 0xFFFF;
constexpr quint16 kSizesFollowData = 0x0008;

QString inconsistent()
{
    return QStringLiteral("压缩文件的目录与内容不一致");
}

// Little-endian fields at an offset the caller has checked.
quint16 get16(QByteArrayView b, quint64 at)
{
    // The casts to uchar matter where char is signed: a byte 0xFF would otherwise become -1 and
    // set all the upper bits of the result.
    return quint16(uchar(b[qsizetype(at)]) | uchar(b[qsizetype(at) + 1]) << 8);
}

quint32 get32(QByteArrayView b, quint64 at)
{
    return quint32(get16(b, at)) | quint32(get16(b, at + 2)) << 16;
}

quint64 get64(QByteArrayView b, quint64 at)
{
    return quint64(get32(b, at)) | quint64(get32(b, at + 4)) << 32;
}

// `length` bytes from `offset` lie within `size` (no overflow).
bool fits(quint64 offset, quint64 length, quint64 size)
{
    // Subtracting after the first test avoids a sum that could wrap. For offset 10, length 2^64-1
    // and size 20 a sum would wrap to 9 and pass, while 20 - 10 = 10 is less than the length and
    // fails.
    return offset <= size && length <= size - offset;
}

// The sizes and offset a central header leaves to its zip64 field, in the
// field's order; false when the field is missing or too short.
bool readZip64Extra(QByteArrayView extra, ZipDirectoryEntry* entry, bool size, bool compressed, bool offset)
{
    quint64 at = 0;
    // The extra field is a chain of records, each with a 2-byte id, a 2-byte length and that many
    // bytes; records with other ids are stepped over.
    while (at + 4 <= quint64(extra.size())) {
        const quint16 id = get16(extra, at);
        const quint16 length = get16(extra, at + 2);
        at += 4;
        if (!fits(at, length, quint64(extra.size())))
            return false;
        if (id == kZip64Extra) {
            const quint64 end = at + length;
            // The zip64 record holds just the values whose 32-bit field was all ones, packed
            // without gaps. If size and offset are wanted but the compressed size is not, size is
            // read from bytes 0 to 7 and offset from bytes 8 to 15.
            for (auto [wanted, field] : {std::pair{size, &entry->size}, std::pair{compressed, &entry->compressedSize},
                                         std::pair{offset, &entry->localHeaderOffset}}) {
                if (!wanted)
                    continue;
                // Measured against the end of this record, so that a short one does not borrow
                // bytes from the next.
                if (at + 8 > end)
                    return false;
                *field = get64(extra, at);
                at += 8;
            }
            return true;
        }
        at += length;
    }
    return !size && !compressed && !offset;
}

}  // namespace

// The entries are complete only when this returns true; a directory that fails halfway leaves
// those read before the failure.
bool ZipReader::open(QByteArrayView archive, QString* reason)
{
    m_archive = archive;
    m_entries.clear();
    const quint64 total = quint64(archive.size());
    // The end record is the last thing in the archive but for a comment of
    // at most 65535 bytes.
    qsizetype end = -1;
    if (archive.size() >= kEndSize) {
        // The search covers at most the last 22 + 65535 = 65557 bytes, and the whole archive when
        // it is shorter.
        const qsizetype lowest = std::max<qsizetype>(0, archive.size() - kEndSize - 0xFFFF);
        // Goes backwards so that the record nearest the end wins. A signature alone is not enough:
        // the comment length stored at offset 20 must also fit in what remains of the archive.
        for (qsizetype at = archive.size() - kEndSize; at >= lowest; --at) {
            if (get32(archive, quint64(at)) == kEnd
                && quint64(at) + kEndSize + get16(archive, quint64(at) + 20) <= total) {
                end = at;
                break;
            }
        }
    }
    if (end < 0) {
        *reason = QStringLiteral("不是 zip 格式的文件");
        return false;
    }
    const quint64 at = quint64(end);
    quint64 disk = get16(archive, at + 4);
    quint64 directoryDisk = get16(archive, at + 6);
    quint64 onDisk = get16(archive, at + 8);
    quint64 count = get16(archive, at + 10);
    quint64 directorySize = get32(archive, at + 12);
    quint64 directoryOffset = get32(archive, at + 16);
    quint64 directoryEnd = at;  // where the directory must end at the latest
    // A zip64 locator, if there is one, stands directly before the end record. The first test
    // keeps the unsigned subtraction from wrapping in a small archive.
    if (at >= quint64(kZip64LocatorSize) && get32(archive, at - kZip64LocatorSize) == kZip64Locator) {
        const quint64 locator = at - kZip64LocatorSize;
        const quint64 record = get64(archive, locator + 8);
        if (get32(archive, locator + 4) != 0 || get32(archive, locator + 16) > 1) {
            *reason = QStringLiteral("是分卷压缩文件");
            return false;
        }
        // The zip64 record has to end before its locator begins; its signature is read only once
        // that range is known to be valid.
        if (!fits(record, kZip64EndSize, locator) || get32(archive, record) != kZip64End) {
            *reason = inconsistent();
            return false;
        }
        // From here the zip64 values replace all those of the ordinary end record, whether or not
        // that held placeholders.
        disk = get32(archive, record + 16);
        directoryDisk = get32(archive, record + 20);
        onDisk = get64(archive, record + 24);
        count = get64(archive, record + 32);
        directorySize = get64(archive, record + 40);
        directoryOffset = get64(archive, record + 48);
        // The directory must now end before the zip64 record, which stands ahead of the locator
        // and the end record.
        directoryEnd = record;
    }
    if (disk != 0 || directoryDisk != 0 || onDisk != count) {
        *reason = QStringLiteral("是分卷压缩文件");
        return false;
    }
    // Dividing avoids an overflow that count * 46 could have. It also bounds what readDirectory
    // reserves: a directory of 100 bytes can hold at most 100 / 46 = 2 headers, so a count of 3 is
    // refused.
    if (!fits(directoryOffset, directorySize, directoryEnd) || count > directorySize / kCentralHeaderSize) {
        *reason = inconsistent();
        return false;
    }
    return readDirectory(directoryOffset, directorySize, count, reason);
}

// Relies on open having checked that the range lies in the archive and that count is plausible for
// its size. Entries are appended in directory order.
bool ZipReader::readDirectory(quint64 offset, quint64 size, quint64 count, QString* reason)
{
    const QByteArrayView directory = m_archive.sliced(qsizetype(offset), qsizetype(size));
    const quint64 length = quint64(directory.size());
    m_entries.reserve(qsizetype(count));
    quint64 at = 0;
    for (quint64 i = 0; i < count; ++i) {
        if (!fits(at, kCentralHeaderSize, length) || get32(directory, at) != kCentralHeader) {
            *reason = inconsistent();
            return false;
        }
        ZipDirectoryEntry entry;
        entry.flags = get16(directory, at + 8);
        entry.method = get16(directory, at + 10);
        entry.crc = get32(directory, at + 16);
        entry.compressedSize = get32(directory, at + 20);
        entry.size = get32(directory, at + 24);
        const quint64 nameLength = get16(directory, at + 28);
        const quint64 extraLength = get16(directory, at + 30);
        const quint64 commentLength = get16(directory, at + 32);
        const quint16 startDisk = get16(directory, at + 34);
        entry.localHeaderOffset = get32(directory, at + 42);
        const quint64 name = at + kCentralHeaderSize;
        // The three lengths are 16-bit values held in 64 bits, so their sum cannot overflow; one
        // check covers name, extra field and comment together.
        if (!fits(name, nameLength + extraLength + commentLength, length)) {
            *reason = inconsistent();
            return false;
        }
        entry.name = directory.sliced(qsizetype(name), qsizetype(nameLength)).toByteArray();
        // The placeholders are noted before readZip64Extra runs, because it overwrites these same
        // fields.
        const bool zip64Size = entry.size == kUnknown32;
        const bool zip64Compressed = entry.compressedSize == kUnknown32;
        const bool zip64Offset = entry.localHeaderOffset == kUnknown32;
        if ((zip64Size || zip64Compressed || zip64Offset)
            && !readZip64Extra(directory.sliced(qsizetype(name + nameLength), qsizetype(extraLength)), &entry,
                               zip64Size, zip64Compressed, zip64Offset)) {
            *reason = inconsistent();
            return false;
        }
        // 0xFFFF is a placeholder for a disk number, so it passes; open has already required the
        // archive to be on one disk.
        if (startDisk != 0 && startDisk != kUnknown16) {
            *reason = QStringLiteral("是分卷压缩文件");
            return false;
        }
        m_entries << std::move(entry);
        at = name + nameLength + extraLength + commentLength;
    }
    return true;
}

// Gives a view into the archive, valid as long as the archive's bytes are. Nothing is unpacked
// here, so a wrong checksum of the contents shows up in unpack and not here.
bool ZipReader::compressedBytes(const ZipDirectoryEntry& entry, QByteArrayView* bytes, QString* reason) const
{
    const quint64 total = quint64(m_archive.size());
    const quint64 header = entry.localHeaderOffset;
    if (!fits(header, kLocalHeaderSize, total)) {
        *reason = QStringLiteral("文件不完整");
        return false;
    }
    // The local header has its own name and extra lengths, and the extra field may differ from the
    // directory's, so the start of the data is computed from these. A header at 0 with an 8-byte
    // name and no extra field puts the data at 30 + 8 = 38.
    const quint64 nameLength = get16(m_archive, header + 26);
    const quint64 extraLength = get16(m_archive, header + 28);
    const quint64 data = header + kLocalHeaderSize + nameLength + extraLength;
    // The order of the tests counts: the name's range is checked before the name is sliced out and
    // compared.
    if (get32(m_archive, header) != kLocalHeader || get16(m_archive, header + 8) != entry.method
        || !fits(header + kLocalHeaderSize, nameLength, total)
        || m_archive.sliced(qsizetype(header + kLocalHeaderSize), qsizetype(nameLength)) != entry.name) {
        *reason = inconsistent();
        return false;
    }
    // Without a data descriptor the local header repeats checksum and sizes.
    if (!(get16(m_archive, header + 6) & kSizesFollowData)) {
        const quint32 crc = get32(m_archive, header + 14);
        const quint32 compressed = get32(m_archive, header + 18);
        const quint32 size = get32(m_archive, header + 22);
        // A size of all ones stands for a zip64 value in the local extra field; it is not
        // compared, and the directory's value is used.
        if (crc != entry.crc || (compressed != kUnknown32 && compressed != entry.compressedSize)
            || (size != kUnknown32 && size != entry.size)) {
            *reason = inconsistent();
            return false;
        }
    }
    if (!fits(data, entry.compressedSize, total)) {
        *reason = QStringLiteral("文件不完整");
        return false;
    }
    *bytes = m_archive.sliced(qsizetype(data), qsizetype(entry.compressedSize));
    return true;
}

// Succeeds only if the contents have exactly the declared size and checksum. When inflating or the
// final checksum fails, data is cleared, so no partial contents are left.
bool ZipReader::unpack(const ZipDirectoryEntry& entry, QByteArray* data, QString* reason) const
{
    QByteArrayView packed;
    if (!compressedBytes(entry, &packed, reason))
        return false;
    // The first limit keeps the cast to qsizetype in resize valid; the second lets the whole input
    // be handed to zlib at once, since avail_in is a uInt.
    if (entry.size > quint64(std::numeric_limits<qsizetype>::max() / 2)
        || quint64(packed.size()) > std::numeric_limits<uInt>::max()) {
        *reason = QStringLiteral("内存不足");
        return false;
    }
    const QString fewer = QStringLiteral("内容比声明的 %1 字节少").arg(entry.size);
    const QString more = QStringLiteral("内容比声明的 %1 字节多").arg(entry.size);
    if (entry.method == ZipReader::kStored) {
        if (quint64(packed.size()) != entry.size) {
            *reason = quint64(packed.size()) < entry.size ? fewer : more;
            return false;
        }
        *data = packed.toByteArray();
    } else if (entry.method == ZipReader::kDeflated) {
        z_stream z{};
        // Negative window bits select raw deflate, as zip stores it, without zlib's header and
        // trailer. zlib therefore verifies no checksum, which is why the CRC is computed at the
        // end.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) {
            *reason = QStringLiteral("内存不足");
            return false;
        }
        data->resize(qsizetype(entry.size));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
        z.avail_in = uInt(packed.size());
        quint64 made = 0;
        int result = Z_OK;
        // Never more than the declared size is made: the output is offered
        // in pieces of at most what zlib can count, then one byte more to
        // find out whether the stream ends there.
        while (result == Z_OK && made < entry.size) {
            // With a 32-bit uInt, an entry of 5 GiB would be offered as 4294967295 bytes first and
            // the remaining 1073741825 after that.
            const quint64 room = std::min<quint64>(entry.size - made, std::numeric_limits<uInt>::max());
            z.next_out = reinterpret_cast<Bytef*>(data->data() + made);
            z.avail_out = uInt(room);
            result = inflate(&z, Z_NO_FLUSH);
            made += room - z.avail_out;
            // inflate can return Z_OK with output room left when its input is used up. Setting the
            // error here ends the loop and gives the message for incomplete data.
            if (result == Z_OK && z.avail_out > 0 && z.avail_in == 0)
                result = Z_BUF_ERROR;  // the packed bytes ran out first
        }
        // Reached when the buffer is full but the end of the stream has not been seen, and also
        // for a declared size of 0, where the loop does not run. The end marker may still be
        // unread, so one more call is needed even for a correct entry.
        if (result == Z_OK) {
            char extra = 0;
            z.next_out = reinterpret_cast<Bytef*>(&extra);
            z.avail_out = 1;
            result = inflate(&z, Z_NO_FLUSH);
            // A byte was produced beyond the declared size. This path returns early, so it has to
            // release zlib's state itself.
            if (z.avail_out == 0) {
                inflateEnd(&z);
                data->clear();
                *reason = more;
                return false;
            }
        }
        inflateEnd(&z);
        // A full buffer is not enough; the stream must also have reached its end marker.
        if (result != Z_STREAM_END) {
            data->clear();
            *reason = result == Z_MEM_ERROR ? QStringLiteral("内存不足")
                : result == Z_BUF_ERROR    ? QStringLiteral("压缩的数据不完整")
                                           : QStringLiteral("压缩的数据已损坏");
            return false;
        }
        // Here the stream ended properly but before filling the buffer, whose remaining bytes are
        // not contents.
        if (made < entry.size) {
            data->clear();
            *reason = fewer;
            return false;
        }
    } else {
        *reason = QStringLiteral("使用了不支持的压缩方法（%1）").arg(entry.method);
        return false;
    }
    // Covers stored and inflated contents alike, against the directory's checksum. crc32_z takes a
    // size_t length, so large contents need no splitting as they do for inflate.
    if (quint32(crc32_z(0, reinterpret_cast<const Bytef*>(data->constData()), size_t(data->size()))) != entry.crc) {
        data->clear();
        *reason = QStringLiteral("解压后的内容与校验和不符");
        return false;
    }
    return true;
}

}  // namespace qarnet
