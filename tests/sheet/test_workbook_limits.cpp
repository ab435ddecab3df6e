// Damaged and hostile templates, each built small by the test: refused with
// a message that names the template and what is wrong, within a memory
// limit far below what the template claims (the reader runs in a child
// process whose address space is capped).
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <zlib.h>

#include "app_folder.h"
#include "sheet/xlsx_package.h"

using namespace qarnet;

namespace {

// Builds broken or oversized workbooks and checks that a separate probe program refuses them with
// a useful message. Most cases start from the delivered template: templateEntries unpacks it into
// FixtureEntry records, entryNamed picks the worksheet, one property is changed, and zipOf packs
// the records again without checking them. The test then writes the bytes to a file and runs the
// probe on it with its address space capped at this limit of 1 GiB. A reader that believed a
// claimed size of terabytes, or unpacked 3 GB into memory, would hit the cap instead of giving the
// expected answer.
constexpr rlim_t kMemoryLimit = 1024ull * 1024 * 1024;  // address space of the reading process

// The fields are independent on purpose: declared and crc are written as they stand, even when
// they contradict the stored bytes. Only the packed size is always taken from stored.
struct FixtureEntry {
    QByteArray name;
    // Method 8 is deflate in the zip format, 0 means stored without packing.
    quint16 method = 8;
    QByteArray stored;       // the bytes as they lie in the archive
    quint64 declared = 0;    // the unpacked size the archive claims
    quint32 crc = 0;
};

// Appends the lowest bytes of the value, least significant first, as zip wants them. The signature
// 0x04034b50 in 4 bytes becomes 50 4B 03 04, which is "PK" and two small numbers. Higher bytes are
// dropped silently, so the width must fit the value.
void put(QByteArray& out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xff);
}

// A zip archive whose directory claims what the entries say, sizes of
// 4 GiB and more in zip64 fields.
QByteArray zipOf(const QList<FixtureEntry>& entries)
{
    QByteArray out;
    // The directory stands behind the entries in the file but repeats their data, so it grows
    // alongside and is appended at the end.
    QByteArray central;
    for (const FixtureEntry& e : entries) {
        // The value 0xFFFFFFFF itself already counts as big, because in a 32-bit field it means
        // that the real size is in the zip64 field.
        const bool big = e.declared >= 0xFFFFFFFFull;
        // Must be taken before the local header is appended, since the directory has to point to
        // the header's first byte.
        const quint64 offset = quint64(out.size());
        QByteArray extra;
        // The zip64 field: its id, the length of what follows (16 bytes), then the unpacked and
        // the packed size in that order, 8 bytes apiece.
        if (big) {
            put(extra, 0x0001, 2);
            put(extra, 16, 2);
            put(extra, e.declared, 8);
            put(extra, quint64(e.stored.size()), 8);
        }
        put(out, 0x04034b50, 4);
        // The version needed to unpack: 45 stands for 4.5, which brought zip64, and 20 for 2.0,
        // enough for deflate.
        put(out, big ? 45 : 20, 2);
        put(out, 0, 2);
        put(out, e.method, 2);
        put(out, 0, 4);  // time and date
        put(out, e.crc, 4);
        // With a zip64 field both sizes get the marker, although the packed size alone would fit,
        // because the extra field above carries both.
        put(out, big ? 0xFFFFFFFFull : quint64(e.stored.size()), 4);
        put(out, big ? 0xFFFFFFFFull : e.declared, 4);
        put(out, quint64(e.name.size()), 2);
        put(out, quint64(extra.size()), 2);
        out += e.name + extra + e.stored;

        put(central, 0x02014b50, 4);
        put(central, big ? 45 : 20, 2);
        put(central, big ? 45 : 20, 2);
        put(central, 0, 2);
        put(central, e.method, 2);
        put(central, 0, 4);
        put(central, e.crc, 4);
        put(central, big ? 0xFFFFFFFFull : quint64(e.stored.size()), 4);
        put(central, big ? 0xFFFFFFFFull : e.declared, 4);
        put(central, quint64(e.name.size()), 2);
        put(central, quint64(extra.size()), 2);
        put(central, 0, 6);  // comment length, disk, internal attributes
        put(central, 0, 4);
        put(central, offset, 4);
        central += e.name + extra;
    }
    // Taken before the directory is appended, for the end record has to say where it begins.
    const quint64 centralOffset = quint64(out.size());
    out += central;
    put(out, 0x06054b50, 4);
    put(out, 0, 4);
    // The number of entries on this disk and in total, the same for an archive in one file. Two
    // bytes are enough for the 1001 entries of the largest case.
    put(out, quint64(entries.size()), 2);
    put(out, quint64(entries.size()), 2);
    put(out, quint64(central.size()), 4);
    put(out, centralOffset, 4);
    put(out, 0, 2);
    return out;
}

// Raw deflate of `size` zero bytes, made from one flushed segment repeated,
// so that a bomb of gigabytes takes a moment to build.
QByteArray zerosDeflated(quint64 size)
{
    constexpr quint64 segment = 16 * 1024 * 1024;
    const QByteArray zeros(qsizetype(segment), '\0');
    // Packs the input in a single deflate call, which works because the output buffer holds the
    // bound zlib gives plus 64 bytes for what the flush adds. Negative window bits give raw
    // deflate without the zlib header, as zip entries need it.
    auto deflated = [&](const QByteArray& input, int flush) {
        z_stream z{};
        deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        QByteArray out(qsizetype(deflateBound(&z, uLong(input.size())) + 64), '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        z.avail_in = uInt(input.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        deflate(&z, flush);
        out.resize(qsizetype(z.total_out));
        deflateEnd(&z);
        return out;
    };
    const QByteArray piece = deflated(zeros, Z_FULL_FLUSH);  // byte-aligned, needs nothing before it
    QByteArray stream;
    // Whole segments only, so a size between two multiples of 16 MiB is rounded up: 20 MiB would
    // give 32. The sizes used here are multiples; 3 GiB takes 192 pieces.
    for (quint64 done = 0; done < size; done += segment)
        stream += piece;
    return stream + deflated(QByteArray(), Z_FINISH);  // the final, empty block
}

// Takes the packed bytes as the reader under test found them, so an entry that a case leaves alone
// goes back into the archive without being packed anew.
QList<FixtureEntry> templateEntries()
{
    QFile file(QDir(testing::deliveredShareFolder()).filePath(QStringLiteral("resource/输出表格.xlsx")));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no template");
    XlsxPackage package;
    QString error;
    if (!package.read(file.readAll(), &error))
        qFatal("%s", qPrintable(error));
    QList<FixtureEntry> entries;
    for (qsizetype i = 0; i < package.entryCount(); ++i) {
        const ZipRawEntry& raw = package.rawEntry(i);
        entries << FixtureEntry{raw.name, raw.method, raw.compressed, raw.size, raw.crc};
    }
    return entries;
}

// Returns a reference into the list, so changes reach the archive built from it later. It is good
// only until the list grows. A missing name ends the test program, as the cases would otherwise
// test nothing.
FixtureEntry& entryNamed(QList<FixtureEntry>& entries, const char* name)
{
    for (FixtureEntry& e : entries) {
        if (e.name == name)
            return e;
    }
    qFatal("no entry %s", name);
}

}  // namespace

class TestWorkbookLimits : public QObject {
    Q_OBJECT
private slots:
    void hostileTemplateIsRefused_data();
    void hostileTemplateIsRefused();
};

void TestWorkbookLimits::hostileTemplateIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("mentions");  // what the message names besides the file

    const char* sheet = "xl/worksheets/sheet1.xml";
    {
        QList<FixtureEntry> entries = templateEntries();
        // Only the claim changes, the packed bytes stay small. 2^40 is the 1099511627776 in the
        // expected message, and being over 4 GiB it goes through the zip64 fields.
        entryNamed(entries, sheet).declared = 1ull << 40;
        QTest::newRow("worksheet declaring 1 TB")
            << zipOf(entries) << QStringList{QString::fromLatin1(sheet), QStringLiteral("1099511627776 字节")};
    }
    const QByteArray bomb = zerosDeflated(3ull << 30);  // about 3 MB
    {
        QList<FixtureEntry> entries = templateEntries();
        FixtureEntry& e = entryNamed(entries, sheet);
        e.stored = bomb;
        // 3 * 2^30 is 3221225472, still below the zip64 mark, so this case uses the ordinary
        // 32-bit fields.
        e.declared = 3ull << 30;
        QTest::newRow("3 GB bomb, declared") << zipOf(entries) << QStringList{QString::fromLatin1(sheet), QStringLiteral("3221225472 字节")};
        // The same bomb with a modest claim: looking at the declared size is not enough here, the
        // reader has to stop once more than 80000 bytes come out.
        e.declared = 80000;
        QTest::newRow("3 GB bomb, declared small")
            << zipOf(entries) << QStringList{QString::fromLatin1(sheet), QStringLiteral("内容比声明的 80000 字节多")};
    }
    {
        // Many parts under the limit of each, too much together.
        QList<FixtureEntry> entries = templateEntries();
        const QByteArray part = zerosDeflated(16ull << 20);
        const QByteArray zeros(16 << 20, '\0');
        // The correct checksum of the unpacked zeros, so that these parts are valid one by one and
        // only their sum of 5 * 16 = 80 MiB on top of the template can be the reason for refusal.
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(zeros.data()), uInt(zeros.size())));
        for (int i = 0; i < 5; ++i)
            entries << FixtureEntry{"xl/media/big" + QByteArray::number(i) + ".bin", 8, part, 16ull << 20, crc};
        QTest::newRow("parts too big together") << zipOf(entries) << QStringList{QStringLiteral("超过了工作簿允许的大小")};
    }
    {
        QList<FixtureEntry> entries = templateEntries();
        FixtureEntry& e = entryNamed(entries, sheet);
        // Deflate reaches at most about 1032 to 1, so a claim of 2000 to 1 can be refused by
        // arithmetic, before unpacking.
        e.declared = quint64(e.stored.size()) * 2000;  // more than deflate can pack
        QTest::newRow("size the packed bytes cannot hold")
            << zipOf(entries) << QStringList{QString::fromLatin1(sheet), QStringLiteral("不可能容纳这么多")};
    }
    {
        QList<FixtureEntry> entries = templateEntries();
        FixtureEntry& e = entryNamed(entries, sheet);
        // Flipping one bit is enough to make the checksum differ while data and sizes stay right.
        e.crc ^= 1;
        QTest::newRow("checksum wrong") << zipOf(entries) << QStringList{QString::fromLatin1(sheet), QStringLiteral("校验和不符")};
    }
    {
        QList<FixtureEntry> entries = templateEntries();
        FixtureEntry& e = entryNamed(entries, sheet);
        // zipOf writes the shortened length, so the archive itself is still well formed; it is the
        // deflate stream that ends early. Only the part's name is expected, not a particular
        // reason.
        e.stored.truncate(e.stored.size() / 2);
        QTest::newRow("worksheet cut in half") << zipOf(entries) << QStringList{QString::fromLatin1(sheet)};
    }
    {
        QList<FixtureEntry> entries = templateEntries();
        entryNamed(entries, sheet).method = 12;  // bzip2
        QTest::newRow("unsupported method") << zipOf(entries) << QStringList{QString::fromLatin1(sheet), QStringLiteral("不支持的压缩方法")};
    }
    {
        QList<FixtureEntry> entries;
        // Empty stored entries, whose checksum is rightly 0, so nothing but their number is
        // unusual.
        for (int i = 0; i < 1001; ++i)
            entries << FixtureEntry{"p" + QByteArray::number(i), 0, QByteArray(), 0, 0};
        QTest::newRow("too many parts") << zipOf(entries) << QStringList{QStringLiteral("1001 个部分")};
    }
    QTest::newRow("no zip at all") << QByteArray(17000, 'x') << QStringList{QStringLiteral("不是 zip 格式的文件")};
}

void TestWorkbookLimits::hostileTemplateIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, mentions);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("输出表格.xlsx"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    QProcess probe;
    // Runs in the child after the fork and before the probe is started, so the cap does not touch
    // the test itself, which holds the archives. Only calls that are allowed between fork and exec
    // may stand in here; setrlimit is one.
    probe.setChildProcessModifier([] {
        const rlimit limit{kMemoryLimit, kMemoryLimit};
        setrlimit(RLIMIT_AS, &limit);
    });
    probe.start(QStringLiteral(QARNET_TEMPLATE_PROBE), {path});
    QVERIFY(probe.waitForFinished(120000));
    const QString message = QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
    // Checked before the exit code, which means something only if the probe was not ended by a
    // crash.
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    // 3 is the code expected for a refused template; another code fails the test and shows what
    // the probe wrote to its error output.
    QVERIFY2(probe.exitCode() == 3, qPrintable(QString::fromUtf8(probe.readAllStandardError())));
    QVERIFY2(message.startsWith(QStringLiteral("专家信息表的模板文件“%1”无法读取（").arg(QDir::toNativeSeparators(path))),
             qPrintable(message));
    for (const QString& mention : mentions)
        QVERIFY2(message.contains(mention), qPrintable(message));
    // Filler texts that an error string gives when no error was recorded; a message with one of
    // them would not tell the user what is wrong.
    for (const char* empty : {"No error", "Unknown error"})
        QVERIFY2(!message.contains(QLatin1String(empty)), qPrintable(message));
}

QTEST_GUILESS_MAIN(TestWorkbookLimits)
#include "test_workbook_limits.moc"
