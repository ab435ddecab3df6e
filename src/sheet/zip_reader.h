#pragma once
// Reads a zip archive held in memory: its central directory, each entry's
// bytes as they lie in the archive, and those bytes unpacked (stored or
// deflated), checked against the declared size and checksum. Every offset
// and size is checked against the archive before it is used. Single-disk
// archives only; zip64 sizes and offsets are understood.
//
// Reasons are short Chinese phrases for the caller to put into its own
// message ("不是 zip 格式的文件", "解压后的内容与校验和不符", ...).
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace qarnet {

struct ZipDirectoryEntry {
    QByteArray name;           // as stored (UTF-8 in the workbooks we read)
    quint16 flags = 0;         // general purpose bits
    quint16 method = 0;        // 0 stored, 8 deflated, anything else unsupported
    quint32 crc = 0;
    quint64 compressedSize = 0;
    quint64 size = 0;          // unpacked
    quint64 localHeaderOffset = 0;

    bool isEncrypted() const { return flags & 0x0001; }
};

class ZipReader {
public:
    static constexpr quint16 kStored = 0;
    static constexpr quint16 kDeflated = 8;

    // Reads the directory of `archive`, which must outlive the reader.
    // False, with the reason, when it is no zip archive or its directory is
    // damaged.
    bool open(QByteArrayView archive, QString* reason);
    const QList<ZipDirectoryEntry>& entries() const { return m_entries; }

    // The entry's compressed bytes, after checking its local header against
    // the directory.
    bool compressedBytes(const ZipDirectoryEntry& entry, QByteArrayView* bytes, QString* reason) const;
    // The entry unpacked: exactly its declared size (never more is made),
    // with the declared checksum.
    bool unpack(const ZipDirectoryEntry& entry, QByteArray* data, QString* reason) const;

private:
    bool readDirectory(quint64 offset, quint64 size, quint64 count, QString* reason);

    QByteArrayView m_archive;
    QList<ZipDirectoryEntry> m_entries;
};

}  // namespace qarnet
