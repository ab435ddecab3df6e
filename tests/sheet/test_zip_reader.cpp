// The zip reader on small archives made by the writer and then altered the
// way other programs write them or the way damage leaves them.
#include <QTest>

#include "sheet/zip_reader.h"
#include "sheet/zip_writer.h"

using namespace qarnet;

namespace {

// 1400 bytes of one repeated word, so the deflated form is much shorter than the text and the two
// sizes in the headers cannot be confused.
const QByteArray kText = QByteArray("<sheet>").repeated(200);  // packs well
const QByteArray kPicture("\x89PNG\r\n\x1a\n-not-packed-", 20);

// Zip numbers are stored low byte first: 60000 is 0xEA60 and goes in as 60 EA. Both bytes must
// already exist, as the helper overwrites and never lengthens.
void set16(QByteArray& bytes, qsizetype at, quint16 value)
{
    bytes[at] = char(value & 0xff);
    bytes[at + 1] = char(value >> 8);
}

void set32(QByteArray& bytes, qsizetype at, quint32 value)
{
    set16(bytes, at, quint16(value & 0xffff));
    set16(bytes, at + 2, quint16(value >> 16));
}

quint32 get32(const QByteArray& bytes, qsizetype at)
{
    quint32 v = 0;
    // Starts at the highest byte and shifts the others in below it. Without the uchar cast a byte
    // from 0x80 up could be sign-extended and spoil the bits above it.
    for (int i = 3; i >= 0; --i)
        v = v << 8 | uchar(bytes[at + i]);
    return v;
}

// Two entries: "a.xml" deflated, then "b.png" stored.
QByteArray twoEntries()
{
    ZipWriter writer;
    writer.addDeflated("a.xml", kText);
    writer.addStored("b.png", kPicture);
    return writer.finish();
}

// Searches from the back, because the end record follows all entries and the directory. The
// offsets added to the result count from its signature: 4 disk number, 8 and 10 entry counts, 12
// directory size, 16 directory offset, 20 comment length.
qsizetype endRecord(const QByteArray& zip)
{
    return zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
}

// Takes the start of the directory from the end record, then hops from signature to signature.
// Searching from at + 4 steps over the current signature, which would otherwise be found again. It
// needs the classic offset field intact, so it must run before that field is altered.
qsizetype centralOf(const QByteArray& zip, int entry)
{
    qsizetype at = qsizetype(get32(zip, endRecord(zip) + 16));
    for (int i = 0; i < entry; ++i)
        at = zip.indexOf(QByteArray("PK\x01\x02", 4), at + 4);
    return at;
}

// The same archive in zip64 form: an end record of zip64 and its locator
// before the classic one, whose fields then say "see zip64".
QByteArray asZip64(const QByteArray& zip)
{
    const qsizetype end = endRecord(zip);
    QByteArray out = zip.left(end);
    QByteArray record;
    auto put = [](QByteArray& b, quint64 v, int n) {
        for (int i = 0; i < n; ++i)
            b += char((v >> (8 * i)) & 0xff);
    };
    const quint64 count = uchar(zip[end + 10]) | uchar(zip[end + 11]) << 8;
    put(record, 0x06064b50, 4);
    // The size field leaves out itself and the signature: the record has 56 bytes, less 12 makes
    // 44.
    put(record, 44, 8);
    put(record, 45, 2);
    put(record, 45, 2);
    put(record, 0, 8);  // this disk, the directory's disk
    put(record, count, 8);
    put(record, count, 8);
    put(record, get32(zip, end + 12), 8);
    put(record, get32(zip, end + 16), 8);
    // Taken before the record is appended, so it is the offset at which the record will start; the
    // locator below carries it.
    const quint64 recordAt = quint64(out.size());
    out += record;
    put(out, 0x07064b50, 4);
    put(out, 0, 4);
    put(out, recordAt, 8);
    put(out, 1, 4);
    QByteArray classic = zip.mid(end);
    // All bits set marks a field whose real value is in the zip64 record. With the true values
    // gone from here, the row passes only if the reader follows the locator.
    set16(classic, 8, 0xFFFF);
    set16(classic, 10, 0xFFFF);
    set32(classic, 12, 0xFFFFFFFF);
    set32(classic, 16, 0xFFFFFFFF);
    return out + classic;
}

}  // namespace

// Qt Test calls each _data slot first and then runs the slot of the same name once per row, so a
// new kind of archive needs only a new row.
class TestZipReader : public QObject {
    Q_OBJECT
private slots:
    void readsArchivesAsWritten_data();
    void readsArchivesAsWritten();
    void refusesDamagedArchives_data();
    void refusesDamagedArchives();
};

void TestZipReader::readsArchivesAsWritten_data()
{
    QTest::addColumn<QByteArray>("zip");
    QTest::newRow("as the writer makes it") << twoEntries();
    {
        QByteArray zip = twoEntries();
        // Without a comment the archive ends with the two bytes of the comment length, so size - 2
        // addresses that field. The 5 matches the length of "hello".
        set16(zip, zip.size() - 2, 5);
        QTest::newRow("archive comment after the end record") << zip + "hello";
    }
    {
        // Sizes and checksum after the data: the local header holds zeros.
        QByteArray zip = twoEntries();
        // The first local header starts at byte 0, so these are plain header offsets: 6 flags, 14
        // checksum, 18 packed size, 22 unpacked size. The directory keeps the real values, and the
        // reader has to go by those.
        set16(zip, 6, 0x0008);
        set32(zip, 14, 0);
        set32(zip, 18, 0);
        set32(zip, 22, 0);
        QTest::newRow("data descriptor") << zip;
    }
    QTest::newRow("zip64 end record") << asZip64(twoEntries());
}

void TestZipReader::readsArchivesAsWritten()
{
    QFETCH(QByteArray, zip);
    ZipReader reader;
    QString reason;
    QVERIFY2(reader.open(zip, &reason), qPrintable(reason));
    QCOMPARE(reader.entries().size(), 2);
    const ZipDirectoryEntry& text = reader.entries().at(0);
    const ZipDirectoryEntry& picture = reader.entries().at(1);
    QCOMPARE(text.name, QByteArray("a.xml"));
    QCOMPARE(text.method, ZipReader::kDeflated);
    QCOMPARE(picture.method, ZipReader::kStored);
    QByteArray data;
    QVERIFY2(reader.unpack(text, &data, &reason), qPrintable(reason));
    QCOMPARE(data, kText);
    // The same buffer is handed in again with the text still in it, so this also checks that old
    // content is replaced and not added to.
    QVERIFY2(reader.unpack(picture, &data, &reason), qPrintable(reason));
    QCOMPARE(data, kPicture);
    QByteArrayView packed;
    // A stored entry is not transformed, so its raw bytes equal its content. The view does not own
    // them; toByteArray makes the copy to compare.
    QVERIFY(reader.compressedBytes(picture, &packed, &reason));
    QCOMPARE(packed.toByteArray(), kPicture);
}

void TestZipReader::refusesDamagedArchives_data()
{
    QTest::addColumn<QByteArray>("zip");
    QTest::addColumn<bool>("opens");  // the directory reads, the entry does not
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("reason");

    const QByteArray good = twoEntries();
    QTest::newRow("empty") << QByteArray() << false << 0 << QStringLiteral("不是 zip 格式的文件");
    // The signature survives but only 18 of the record's 22 bytes do, so finding the signature
    // alone must not be enough.
    QTest::newRow("end record cut off") << good.left(good.size() - 4) << false << 0
                                        << QStringLiteral("不是 zip 格式的文件");
    {
        QByteArray zip = good;
        set16(zip, zip.size() - 2, 40);  // a comment longer than what follows
        QTest::newRow("comment beyond the end") << zip << false << 0 << QStringLiteral("不是 zip 格式的文件");
    }
    {
        QByteArray zip = good;
        set16(zip, endRecord(zip) + 4, 1);
        QTest::newRow("second disk") << zip << false << 0 << QStringLiteral("是分卷压缩文件");
    }
    {
        QByteArray zip = good;
        set32(zip, endRecord(zip) + 16, quint32(zip.size()));
        QTest::newRow("directory beyond the file") << zip << false << 0 << QStringLiteral("压缩文件的目录与内容不一致");
    }
    {
        QByteArray zip = good;
        // Both counts change together, so they still agree with each other. 60000 stays below
        // 0xFFFF, which would send the reader to a zip64 record instead.
        set16(zip, endRecord(zip) + 8, 60000);
        set16(zip, endRecord(zip) + 10, 60000);
        QTest::newRow("more entries than the directory holds")
            << zip << false << 0 << QStringLiteral("压缩文件的目录与内容不一致");
    }
    {
        QByteArray zip = good;
        // 0x7000 is 28672 bytes, far more than is left after the last directory entry.
        set16(zip, centralOf(zip, 1) + 28, 0x7000);  // name length
        QTest::newRow("name beyond the directory") << zip << false << 0 << QStringLiteral("压缩文件的目录与内容不一致");
    }
    {
        QByteArray zip = good;
        set32(zip, centralOf(zip, 0) + 24, 0xFFFFFFFF);  // zip64 size without its field
        QTest::newRow("zip64 size without zip64 field")
            << zip << false << 0 << QStringLiteral("压缩文件的目录与内容不一致");
    }
    {
        QByteArray zip = good;
        // A local header takes 30 bytes and only 10 remain. The directory itself is intact, so the
        // archive opens and the fault appears on unpacking.
        set32(zip, centralOf(zip, 1) + 42, quint32(zip.size() - 10));
        QTest::newRow("local header beyond the file") << zip << true << 1 << QStringLiteral("文件不完整");
    }
    {
        QByteArray zip = good;
        set16(zip, 8, 0);  // local header: stored, directory: deflated
        QTest::newRow("local header disagrees") << zip << true << 0 << QStringLiteral("压缩文件的目录与内容不一致");
    }
    {
        QByteArray zip = good;
        // One flipped bit makes the checksum wrong. The next line copies the altered value to the
        // directory, so that the two headers agree and only the comparison with the content can
        // fail.
        set32(zip, 14, get32(zip, 14) ^ 1);
        set32(zip, centralOf(zip, 0) + 16, get32(zip, 14));
        QTest::newRow("checksum wrong") << zip << true << 0 << QStringLiteral("解压后的内容与校验和不符");
    }
    {
        QByteArray zip = good;
        // The data follows the 30 header bytes and the 5 bytes of "a.xml". The low three bits of
        // 0xff read as last block, type 3, which deflate reserves.
        zip[30 + 5] = char(0xff);  // the first byte of the deflate stream: an invalid block type
        QTest::newRow("deflate data damaged") << zip << true << 0 << QStringLiteral("压缩的数据已损坏");
    }
    {
        QByteArray zip = good;
        // 1401 for a text of 1400 bytes, written to both headers so that they do not contradict
        // each other.
        const quint32 size = get32(zip, 22) + 1;
        set32(zip, 22, size);
        set32(zip, centralOf(zip, 0) + 24, size);
        QTest::newRow("deflated, declared one byte more")
            << zip << true << 0 << QStringLiteral("内容比声明的 %1 字节少").arg(size);
        // Now 1399. The row above holds its own copy of the archive, so altering zip again does
        // not touch it.
        set32(zip, 22, size - 2);
        set32(zip, centralOf(zip, 0) + 24, size - 2);
        QTest::newRow("deflated, declared one byte less")
            << zip << true << 0 << QStringLiteral("内容比声明的 %1 字节多").arg(size - 2);
    }
    {
        QByteArray zip = good;
        const qsizetype central = centralOf(zip, 0);
        const quint32 packed = get32(zip, 18) / 2;  // the stream ends within the archive, cut short
        set32(zip, 18, packed);
        set32(zip, central + 20, packed);
        QTest::newRow("deflate stream cut short") << zip << true << 0 << QStringLiteral("压缩的数据不完整");
    }
    {
        QByteArray zip = good;
        set16(zip, centralOf(zip, 1) + 10, 12);
        // Where the second local header lies depends on the packed size of the first entry, so its
        // offset is read from the directory. Both headers get the same method, or the disagreement
        // would be reported instead.
        const qsizetype local = qsizetype(get32(zip, centralOf(zip, 1) + 42));
        set16(zip, local + 8, 12);
        QTest::newRow("unsupported method") << zip << true << 1 << QStringLiteral("使用了不支持的压缩方法（12）");
    }
}

void TestZipReader::refusesDamagedArchives()
{
    QFETCH(QByteArray, zip);
    QFETCH(bool, opens);
    QFETCH(int, entry);
    QFETCH(QString, reason);
    ZipReader reader;
    QString told;
    QCOMPARE(reader.open(zip, &told), opens);
    // An archive that does not open has no entries to try, so the entry column is unused in those
    // rows.
    if (!opens) {
        QCOMPARE(told, reason);
        return;
    }
    QVERIFY2(told.isEmpty(), qPrintable(told));
    // Stops the test here if the directory came out short, since at() below must not be given an
    // index past the end.
    QVERIFY(entry < reader.entries().size());
    QByteArray data;
    QVERIFY(!reader.unpack(reader.entries().at(entry), &data, &told));
    QCOMPARE(told, reason);
    // Some rows fail only after part of the text has been inflated; the caller must not be left
    // with that part.
    QVERIFY(data.isEmpty());
}

QTEST_APPLESS_MAIN(TestZipReader)
#include "test_zip_reader.moc"
