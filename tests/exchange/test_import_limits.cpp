// The import within bounds: an element's attributes and a value's size are
// limited and refused with their line, and a photo is read only from a
// regular file of bounded size, never through a link.
#include <QTemporaryDir>
#include <QTest>

#include "exchange/utf8_xml_reader.h"
#include "exchange/exchange_import.h"
#include "exchange/photo_file.h"
#include "exchange_fixture.h"
#include "scripted_prompter.h"

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

using namespace qarnet;
using namespace qarnet::testing;

namespace {

// mkpath also succeeds when the folder exists, so a test may call this first to lay photos beside
// in.xml and import from the same folder afterwards.
QString incoming(ExchangeFolder& f)
{
    const QString folder = f.folder.filePath(QStringLiteral("incoming"));
    QDir().mkpath(folder);
    return folder;
}

// Goes through a real file and the whole import, so the limits are tested where a user meets them
// and not on the reader alone.
ImportOutcome importXml(ExchangeFolder& f, const QByteArray& xml)
{
    const QString path = incoming(f) + QStringLiteral("/in.xml");
    writeBytes(path, xml);
    return importExchangeFile(f.state, path);
}

// Line 1 <totalinfo>, line 2 <info>, line 3 the element `element`.
QByteArray fileWith(const QByteArray& element)
{
    // The element is followed by a valid basic table, so `element` is the only cause for a
    // refusal, and a database left unchanged shows that this expert was not imported either.
    return "<totalinfo version=\"1.0\">\r\n<info>\r\n" + element + "\r\n" + basicTableXml(QStringLiteral("张三"))
        + "</info>\r\n</totalinfo>\r\n";
}

QByteArray manyAttributes(int count)
{
    // tablename is the first attribute, so the loop starts at 1: a count of 3 gives tablename, a1
    // and a2. The names differ because XML forbids the same attribute twice, which would be
    // refused for another reason.
    QByteArray tag = "<table tablename=\"tbl_unknown\"";
    for (int i = 1; i < count; ++i)
        tag += " a" + QByteArray::number(i) + "=\"\"";
    return tag + "/>";
}

QByteArray photoTable(const QString& file)
{
    // A4804 holds the picture's file name without its extension: "link" stands for link.jpg beside
    // the XML. A4807 is a plain value, by which a test can see that the rest of the record was
    // kept.
    return "<table tablename=\"ZJA48\">\r\n<record>\r\n" + fieldXml(QStringLiteral("A4800"), QStringLiteral("7"))
        + fieldXml(QStringLiteral("A4804"), file) + fieldXml(QStringLiteral("A4807"), QStringLiteral("1"))
        + "</record>\r\n</table>\r\n";
}

}  // namespace

// Most tests write a small XML file around one oversized or unusual part, import it, and look at
// the message and the database. photoFiles calls readPhotoFile directly, and the last test joins
// both through importFile.
class TestImportLimits : public QObject {
    Q_OBJECT
private slots:
    void beyondTheLimitsIsRefused_data();
    void beyondTheLimitsIsRefused();
    void withinTheLimitsImports();
    void recordOfTooManyBytesIsRefused();
    void chineseValueAtTheLimit_data();
    void chineseValueAtTheLimit();
    void photoFiles_data();
    void photoFiles();
    void refusedPhotoLeavesTheRestImported();
};

void TestImportLimits::beyondTheLimitsIsRefused_data()
{
    QTest::addColumn<QByteArray>("element");  // on line 3
    QTest::addColumn<QString>("reason");
    // One byte over the limit, so that a bound which is off by one shows.
    const QByteArray big(kMostValueBytes + 1, 'x');
    QTest::newRow("one attribute too many") << manyAttributes(kMostAttributes + 1) << QStringLiteral("属性超过 64 个");
    QTest::newRow("40,000 attributes") << manyAttributes(40000) << QStringLiteral("属性超过 64 个");
    QTest::newRow("a value too long") << "<table tablename=\"" + big + "\"/>" << QStringLiteral("属性值超过 16 MB");
    QTest::newRow("a value too long, single quotes") << "<table tablename='" + big + "'/>" << QStringLiteral("属性值超过");
    // Each value alone is within its limit, the first one exactly at it. Only their sum, 70 KiB
    // more, breaks the limit of the whole tag, so this row cannot pass on the check of a single
    // value.
    QTest::newRow("a start tag too long") << "<table a=\"" + QByteArray(kMostValueBytes, 'x')
                                                 + "\" b=\"" + QByteArray(70 * 1024, 'y') + "\"/>"
                                          << QStringLiteral("开始标记超过");
    // Text, comments, CDATA and processing instructions each need a row, since a limit on
    // attribute values alone would leave them unbounded.
    QTest::newRow("a text too long") << "<table tablename=\"x\">" + big + "</table>" << QStringLiteral("一段文字超过");
    QTest::newRow("a comment too long") << "<!--" + big + "-->" << QStringLiteral("一段注释超过");
    QTest::newRow("a CDATA section too long") << "<![CDATA[" + big + "]]>" << QStringLiteral("CDATA");
    QTest::newRow("a processing instruction too long") << "<?pi " + big + "?>" << QStringLiteral("处理指令超过");
    QTest::newRow("a declaration") << QByteArray("<!ENTITY a \"b\">") << QStringLiteral("DTD");
}

void TestImportLimits::beyondTheLimitsIsRefused()
{
    QFETCH(QByteArray, element);
    QFETCH(QString, reason);
    ExchangeFolder f;
    QVERIFY(f.opened);
    // Taken before the import, to show below that a refused file changes nothing in the database.
    const QStringList before = snapshot(f.state.db);
    const ImportOutcome outcome = importXml(f, fileWith(element));
    QVERIFY(!outcome.ok);
    // The line must be 3, where the element begins. Cutting the message to 300 characters keeps
    // the test's output short if the check fails.
    QVERIFY2(outcome.message.contains(QStringLiteral("第 3 行")), qPrintable(outcome.message.left(300)));
    QVERIFY2(outcome.message.contains(reason), qPrintable(outcome.message.left(300)));
    QCOMPARE(snapshot(f.state.db), before);
}

void TestImportLimits::withinTheLimitsImports()
{
    // A value of the largest size allowed, and an element of the most
    // attributes allowed (a field reads its first two), import.
    ExchangeFolder f;
    QVERIFY(f.opened);
    const QString summary(kMostValueBytes, u'x');
    // Written by hand instead of with fieldXml, because the tag must stay open for the further
    // attributes. It is closed where the table is put together.
    QByteArray field = "<field fieldname=\"ZJZJ0201\" fieldvalue=\"" + summary.toLatin1() + "\"";
    // fieldname and fieldvalue are the first two, so counting goes on from 3 and ends with exactly
    // kMostAttributes.
    for (int i = 3; i <= kMostAttributes; ++i)
        field += " a" + QByteArray::number(i) + "=\"\"";
    const QByteArray table = "<table tablename=\"ZJZJ02\">\r\n<record>\r\n"
        + fieldXml(QStringLiteral("ZJZJ0200"), QStringLiteral("7")) + field + "/>\r\n</record>\r\n</table>\r\n";
    const ImportOutcome outcome = importXml(f, totalinfo(info(basicTableXml(QStringLiteral("张三")) + table)));
    QVERIFY2(outcome.ok, qPrintable(outcome.message.left(300)));
    // SQLite's length() counts the characters of a text. That equals the bytes here because the
    // value is plain ASCII.
    QCOMPARE(f.state.db.scalar(QStringLiteral("select length(ZJZJ0201) from zjzj02")).value().toLongLong(), kMostValueBytes);
}

void TestImportLimits::recordOfTooManyBytesIsRefused()
{
    // Two values of 9 MiB each: each within the limit of one value, together
    // more than a record holds.
    ExchangeFolder f;
    QVERIFY(f.opened);
    // 2 × 9 MiB = 18 MiB, above the 16 MB of a record, while either value alone passes the limit
    // on values.
    const QString big(9 * 1024 * 1024, u'x');
    const QByteArray table = "<table tablename=\"ZJA37\">\r\n<record>\r\n" + fieldXml(QStringLiteral("A3700"), QStringLiteral("7"))
        + fieldXml(QStringLiteral("A3707"), big) + fieldXml(QStringLiteral("A3707A"), big) + "</record>\r\n</table>\r\n";
    const QStringList before = snapshot(f.state.db);
    const ImportOutcome outcome = importXml(f, totalinfo(info(basicTableXml(QStringLiteral("张三")) + table)));
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.message.contains(QStringLiteral("第 56 行，第 1 位专家，表 ZJA37，第 1 条记录：记录的字段值合计超过 16 MB")),
             qPrintable(outcome.message.left(300)));
    QCOMPARE(snapshot(f.state.db), before);
}

void TestImportLimits::chineseValueAtTheLimit_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::newRow("at the limit") << kMostValueBytes;
    QTest::newRow("one byte over") << kMostValueBytes + 1;
}

void TestImportLimits::chineseValueAtTheLimit()
{
    // The limit counts the bytes of the value in the file, three for each
    // of these characters.
    QFETCH(qint64, bytes);
    ExchangeFolder f;
    QVERIFY(f.opened);
    // Fills up to exactly `bytes`: as many three-byte characters as fit, then one x for each byte
    // left over. For 10 bytes that would be three characters and one x.
    QByteArray summary = QStringLiteral("中").toUtf8().repeated(bytes / 3);
    summary += QByteArray(bytes % 3, 'x');
    const QByteArray table = "<table tablename=\"ZJZJ02\">\r\n<record>\r\n"
        + fieldXml(QStringLiteral("ZJZJ0200"), QStringLiteral("7")) + "<field fieldname=\"ZJZJ0201\" fieldvalue=\"" + summary
        + "\"/>\r\n</record>\r\n</table>\r\n";
    const ImportOutcome outcome = importXml(f, totalinfo(info(basicTableXml(QStringLiteral("张三")) + table)));
    // The row over the limit ends here, since there is no stored value to compare.
    if (bytes > kMostValueBytes) {
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.message.contains(QStringLiteral("第 58 行：一个属性值超过 16 MB")), qPrintable(outcome.message.left(300)));
        return;
    }
    QVERIFY2(outcome.ok, qPrintable(outcome.message.left(300)));
    // On a text length() would count characters, about a third of the bytes. The cast to blob
    // makes it count bytes.
    QCOMPARE(f.state.db.scalar(QStringLiteral("select length(cast(ZJZJ0201 as blob)) from zjzj02")).value().toLongLong(), bytes);
    // The size alone would not notice a character damaged on the way, for instance one split
    // between two reads.
    QCOMPARE(f.state.db.scalar(QStringLiteral("select ZJZJ0201 from zjzj02")).value().toString().toUtf8(), summary);
}

// The status travels as an int, so its type need not be registered for the data table. A kind that
// begins with a slash is itself the path to read.
void TestImportLimits::photoFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a photo") << QStringLiteral("photo") << int(PhotoFile::Read) << QString();
    // An empty file counts as read. Empty bytes therefore do not mean a failure, and callers have
    // to look at the status.
    QTest::newRow("an empty file") << QStringLiteral("empty") << int(PhotoFile::Read) << QString();
    QTest::newRow("missing") << QStringLiteral("missing") << int(PhotoFile::Missing) << QString();
    QTest::newRow("a link to a photo") << QStringLiteral("link") << int(PhotoFile::Refused) << QStringLiteral("符号链接");
    // Must be refused and not reported as missing, which a check for existence that follows the
    // link would do.
    QTest::newRow("a dangling link") << QStringLiteral("dangling") << int(PhotoFile::Refused) << QStringLiteral("符号链接");
    QTest::newRow("a folder") << QStringLiteral("folder") << int(PhotoFile::Refused) << QStringLiteral("不是普通文件");
    QTest::newRow("one byte too large") << QStringLiteral("large") << int(PhotoFile::Refused) << QStringLiteral("超过照片的上限");
#if defined(Q_OS_LINUX)
    QTest::newRow("a device") << QStringLiteral("/dev/zero") << int(PhotoFile::Refused) << QStringLiteral("不是普通文件");
    // Such a file calls itself regular but reports a size of 0 whatever it holds, so neither the
    // check of its type nor that of its size stops it. It has a reason of its own.
    QTest::newRow("a file of the process tree") << QStringLiteral("/proc/self/environ") << int(PhotoFile::Refused)
                                                << QStringLiteral("不是普通的照片文件");
    QTest::newRow("a pipe") << QStringLiteral("pipe") << int(PhotoFile::Refused) << QStringLiteral("不是普通文件");
#endif
}

void TestImportLimits::photoFiles()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("照片.jpg"));
    // Lies there in every row as the target for "link". The row "missing" creates nothing under
    // `path`.
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("real.jpg")), samplePhoto()));
    if (kind == QLatin1String("photo"))
        QVERIFY(writeBytes(path, samplePhoto()));
    else if (kind == QLatin1String("empty"))
        QVERIFY(writeBytes(path, {}));
    else if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("real.jpg")), path));
    else if (kind == QLatin1String("dangling"))
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.jpg")), path));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (kind == QLatin1String("large")) {
        // resize() extends the file without writing its bytes, so the row stays quick in spite of
        // the size.
        QFile large(path);
        QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(kMostPhotoBytes + 1));  // sparse: no disk used
    }
#if defined(Q_OS_UNIX)
    else if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);  // reading it would block for ever
#endif
    else if (kind.startsWith(u'/'))
        path = kind;
    const PhotoFile photo = readPhotoFile(path);
    QCOMPARE(int(photo.status), status);
    // Any text contains the empty string, so rows without a reason check only status and bytes.
    QVERIFY2(photo.reason.contains(reason), qPrintable(photo.reason));
    // Bytes come only with the status Read. A refused file must not hand over any part of its
    // content.
    if (photo.status == PhotoFile::Read)
        QCOMPARE(photo.bytes, kind == QLatin1String("photo") ? samplePhoto() : QByteArray());
    else
        QVERIFY(photo.bytes.isEmpty());
}

void TestImportLimits::refusedPhotoLeavesTheRestImported()
{
    // A photo named after a link to a file outside: the expert imports
    // without it, the file is not read, and the message names expert and file.
    ExchangeFolder f;
    QVERIFY(f.opened);
    QTemporaryDir outside;
    QVERIFY(writeBytes(outside.filePath(QStringLiteral("secret")), "not a photo"));
    const QString folder = incoming(f);
    QVERIFY(QFile::link(outside.filePath(QStringLiteral("secret")), folder + QStringLiteral("/link.jpg")));
    QVERIFY(writeBytes(folder + QStringLiteral("/李四1.jpg"), samplePhoto()));
    const QString path = folder + QStringLiteral("/in.xml");
    // Both records carry the key 7 in the file, since photoTable writes it for each. The database
    // numbers them 1 and 2, which the queries below rely on.
    QVERIFY(writeBytes(path, totalinfo(info(basicTableXml(QStringLiteral("张三")) + photoTable(QStringLiteral("link")))
                                       + info(basicTableXml(QStringLiteral("李四")) + photoTable(QStringLiteral("李四1"))))));
    ScriptedPrompter prompter;
    // A refused photo does not make the import fail: the result is still true.
    QVERIFY(importFile(f.state, prompter, path));
    QCOMPARE(f.state.db.scalar(QStringLiteral("select count(*) from zja01")).value().toInt(), 2);
    // Null shows that the linked file's bytes did not reach the database. A4807 below shows that
    // the photo's record itself was kept.
    QVERIFY(f.state.db.scalar(QStringLiteral("select A4804 from zja48 where A4800 = 1")).value().isNull());
    QCOMPARE(f.state.db.scalar(QStringLiteral("select A4807 from zja48 where A4800 = 1")).value().toString(), QStringLiteral("1"));
    QCOMPARE(f.state.db.scalar(QStringLiteral("select A4804 from zja48 where A4800 = 2")).value().toByteArray(), samplePhoto());
    // The success comes first, then a second message with the photos left out, so the user learns
    // both.
    QCOMPARE(prompter.shown.size(), 2);
    QVERIFY(prompter.shown.first().startsWith(QStringLiteral("数据成功导入数据库")));
    QVERIFY2(prompter.shown.last().contains(QStringLiteral("张三（link.jpg）：照片文件是符号链接")),
             qPrintable(prompter.shown.last()));
}

QTEST_GUILESS_MAIN(TestImportLimits)
#include "test_import_limits.moc"
