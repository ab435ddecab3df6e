/*
 * Builds a zip archive in two buffers that grow together: each entry appends a local header, its
 * name and its bytes to m_out, and a matching directory record to m_central. addRaw, addDeflated
 * and addStored differ in where the compressed bytes and checksum come from, and all hand over to
 * addEntry for the layout. finish puts the directory behind the entries, adds the closing record
 * and leaves the writer ready for the next archive.
 */
#include "zip_writer.h"

#include <QDateTime>

#include <zlib.h>

namespace qarnet {

namespace {

// Zip fields are little-endian; writing by shifts gives that order on every host, so 0x0800 goes
// out as 00 08.
void put16(QByteArray& out, quint16 v)
{
    const char b[2] = {char(v & 0xff), char(v >> 8)};
    out.append(b, 2);
}

void put32(QByteArray& out, quint32 v)
{
    const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
    out.append(b, 4);
}

bool isAscii(QByteArrayView name)
{
    for (char c : name) {
        if (uchar(c) >= 0x80)
            return false;
    }
    return true;
}

}  // namespace

// Negative window bits make zlib emit a raw deflate stream, without the header and trailer that
// zip entries do not carry. The stream is ended only when its set-up succeeded.
struct ZipWriter::Deflater {
    z_stream stream{};
    bool ready = false;
    Deflater() { ready = deflateInit2(&stream, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK; }
    ~Deflater()
    {
        if (ready)
            deflateEnd(&stream);
    }
};

ZipWriter::ZipWriter() : m_deflater(std::make_unique<Deflater>())
{
    clear();
}

ZipWriter::~ZipWriter() = default;

void ZipWriter::clear()
{
    m_out.clear();
    m_central.clear();
    m_count = 0;
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    // Years count from 1980 in the bits above 9, then month, then day: 15 March 2024 is 44 << 9 |
    // 3 << 5 | 15 = 22639. Earlier years are stored as 1980.
    m_dosDate = quint16(((qMax(d.year(), 1980) - 1980) << 9) | (d.month() << 5) | d.day());
    // Seconds are halved to fit five bits, so 59 is stored as 29. All entries share this time
    // until the next clear().
    m_dosTime = quint16((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
}

void ZipWriter::addEntry(QByteArrayView name, quint16 method, quint32 crc, quint32 size, QByteArrayView compressed)
{
    const quint16 flags = isAscii(name) ? 0 : 0x0800;  // bit 11: the name is UTF-8
    // Taken before anything is appended, so it is where this entry's local header starts; the
    // directory record below needs it.
    const quint32 offset = quint32(m_out.size());
    put32(m_out, 0x04034b50);
    put16(m_out, 20);
    put16(m_out, flags);
    put16(m_out, method);
    put16(m_out, m_dosTime);
    put16(m_out, m_dosDate);
    put32(m_out, crc);
    put32(m_out, quint32(compressed.size()));
    put32(m_out, size);
    put16(m_out, quint16(name.size()));
    put16(m_out, 0);
    m_out.append(name.data(), name.size());
    m_out.append(compressed.data(), compressed.size());

    put32(m_central, 0x02014b50);
    put16(m_central, 20);  // made by: MS-DOS compatible, version 2.0
    put16(m_central, 20);
    put16(m_central, flags);
    put16(m_central, method);
    put16(m_central, m_dosTime);
    put16(m_central, m_dosDate);
    put32(m_central, crc);
    put32(m_central, quint32(compressed.size()));
    put32(m_central, size);
    put16(m_central, quint16(name.size()));
    put16(m_central, 0);  // extra
    put16(m_central, 0);  // comment
    put16(m_central, 0);  // disk
    put16(m_central, 0);  // internal attributes
    put32(m_central, 0);  // external attributes
    put32(m_central, offset);
    m_central.append(name.data(), name.size());
    ++m_count;
}

void ZipWriter::addRaw(const ZipRawEntry& entry)
{
    addEntry(entry.name, entry.method, entry.crc, entry.size, entry.compressed);
}

bool ZipWriter::addDeflated(QByteArrayView name, QByteArrayView data)
{
    Deflater& d = *m_deflater;
    if (!d.ready || deflateReset(&d.stream) != Z_OK)
        return false;
    // Room for the worst case lets one deflate call with Z_FINISH do the whole job. Any other
    // outcome returns before addEntry, so a failure leaves the archive unchanged.
    m_deflated.resize(qsizetype(deflateBound(&d.stream, uLong(data.size()))));
    d.stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    d.stream.avail_in = uInt(data.size());
    d.stream.next_out = reinterpret_cast<Bytef*>(m_deflated.data());
    d.stream.avail_out = uInt(m_deflated.size());
    if (deflate(&d.stream, Z_FINISH) != Z_STREAM_END)
        return false;
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
    addEntry(name, 8, crc, quint32(data.size()), QByteArrayView(m_deflated.constData(), qsizetype(d.stream.total_out)));
    return true;
}

void ZipWriter::addStored(QByteArrayView name, QByteArrayView data)
{
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
    addEntry(name, 0, crc, quint32(data.size()), data);
}

QByteArray ZipWriter::finish()
{
    // Must be read before the directory is appended, since the closing record points to the
    // directory's start.
    const quint32 centralOffset = quint32(m_out.size());
    m_out += m_central;
    put32(m_out, 0x06054b50);
    put16(m_out, 0);
    put16(m_out, 0);
    put16(m_out, m_count);
    put16(m_out, m_count);
    put32(m_out, quint32(m_central.size()));
    put32(m_out, centralOffset);
    put16(m_out, 0);
    QByteArray result = std::move(m_out);
    clear();
    return result;
}

}  // namespace qarnet
