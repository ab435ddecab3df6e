#pragma once
// A zip archive built in memory, entry by entry: entries of another archive
// copied with their compressed bytes as they are, new ones deflated or
// stored. Small archives only (no zip64): every size stays below 4 GiB,
// which the workbook limits guarantee.
#include <QByteArray>
#include <QByteArrayView>

#include <memory>

namespace qarnet {

// One entry as it lies in an archive: its compressed bytes and what a reader
// needs to unpack them.
struct ZipRawEntry {
    QByteArray name;        // UTF-8
    quint16 method = 0;     // 0 stored, 8 deflated
    quint32 crc = 0;        // of the unpacked bytes
    quint32 size = 0;       // unpacked
    QByteArray compressed;  // the bytes as stored in the archive
};

class ZipWriter {
public:
    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Starts a new archive, keeping the compressor for reuse.
    void clear();
    void reserve(qsizetype bytes) { m_out.reserve(bytes); }

    // Copies an entry of another archive without unpacking it.
    void addRaw(const ZipRawEntry& entry);
    // Deflates `data` (the usual level: several times faster than the
    // hardest, hardly larger). False when the compressor fails.
    bool addDeflated(QByteArrayView name, QByteArrayView data);
    // Stores `data` as it is (pictures, which do not compress).
    void addStored(QByteArrayView name, QByteArrayView data);

    // The finished archive; the writer is empty afterwards.
    QByteArray finish();

private:
    struct Central;
    void addEntry(QByteArrayView name, quint16 method, quint32 crc, quint32 size, QByteArrayView compressed);

    QByteArray m_out;
    QByteArray m_central;
    quint16 m_count = 0;
    quint16 m_dosTime = 0;
    quint16 m_dosDate = 0;
    QByteArray m_deflated;  // reused between entries
    struct Deflater;
    std::unique_ptr<Deflater> m_deflater;
};

}  // namespace qarnet
