// Exchange files as XML documents: how the import reads values (references,
// white space), files in other encodings, values through export and import,
// and the messages of a file that is no well-formed XML.
#include <QStringEncoder>
#include <QTest>

#include "exchange/exchange_import.h"
#include "exchange/export_commands.h"
#include "exchange_fixture.h"

using namespace qarnet;
using namespace qarnet::testing;

namespace {

// Each test writes the bytes of one exchange file to disk, runs the real import on it and then
// reads the database or the message of the outcome. The rows come from the functions ending in
// _data, and the slot of the same name runs once for each row. Every run opens a new
// ExchangeFolder, so no row sees experts left by another. Accepted files are checked by the
// columns stored in zja01; refused ones by their reason, their line number and a database left as
// it was.
ImportOutcome importXml(ExchangeFolder& f, const QByteArray& xml)
{
    const QString folder = f.folder.filePath(QStringLiteral("incoming"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/in.xml");
    writeBytes(path, xml);
    return importExchangeFile(f.state, path);
}

// A file of one expert 张三 whose hobbies (A01F06) are written as `written`.
QByteArray withHobbies(const QByteArray& written, const QString& name = QStringLiteral("张三"))
{
    // The replacement is textual: it finds A01F06 only where basicTableXml writes it with the
    // value x, with this spacing and these quotes. If that text changes, nothing is replaced and
    // the tests would import x. `written` goes in without escaping, so a row can hold references
    // or raw line breaks, but not a bare double quote.
    QByteArray basic = basicTableXml(name);
    basic.replace("fieldname=\"A01F06\" fieldvalue=\"x\"", "fieldname=\"A01F06\" fieldvalue=\"" + written + "\"");
    return totalinfo(info(basic));
}

QByteArray encoded(const QByteArray& utf8, QStringEncoder&& encoder)
{
    // The text is written as UTF-8 in the tests and goes through QString into the target encoding.
    // The encoder comes in as a temporary made for one file, so no state, such as a byte order
    // mark already written, carries over to the next.
    return encoder.encode(QString::fromUtf8(utf8));
}

}  // namespace

class TestImportXmlFiles : public QObject {
    Q_OBJECT
private slots:
    void valuesAsXmlReadsThem_data();
    void valuesAsXmlReadsThem();
    void valuesThroughExportAndImport_data();
    void valuesThroughExportAndImport();
    void otherEncodings_data();
    void otherEncodings();
    void refusedEncodings_data();
    void refusedEncodings();
    void malformedFileNamesItsLine_data();
    void malformedFileNamesItsLine();
};

void TestImportXmlFiles::valuesAsXmlReadsThem_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("stored");
    QTest::newRow("the five entities") << QByteArray("&lt;&amp;&quot;&apos;&gt;") << QStringLiteral("<&\"'>");
    // The three references are hexadecimal, decimal and beyond 16 bits: 25991 is 0x6587, 文, and
    // U+1F600 takes two UTF-16 units in the stored QString.
    QTest::newRow("character references") << QByteArray("&#x4E2D;&#25991;&#x1F600;") << QStringLiteral("中文😀");
    // XML first turns each line end into one LF and then each white space character of an
    // attribute into a space. So the pair CR LF gives one space, not two, and the result is "a b c
    // d e".
    QTest::newRow("a tab and line breaks written as they are become spaces")
        << QByteArray("a\tb\r\nc\nd\re") << QStringLiteral("a b c d e");
    // References are resolved after that normalization, so &#13;&#10; stays two characters here,
    // where the raw pair in the row above became one space.
    QTest::newRow("line breaks written as references are kept")
        << QByteArray("a&#9;b&#13;&#10;c") << QStringLiteral("a\tb\r\nc");
    QTest::newRow("Chinese as it is") << QByteArray("读书、下棋") << QStringLiteral("读书、下棋");
}

void TestImportXmlFiles::valuesAsXmlReadsThem()
{
    QFETCH(QByteArray, written);
    QFETCH(QString, stored);
    ExchangeFolder f;
    QVERIFY(f.opened);
    // The outcome is checked before the column is read, so a refused file shows its own message
    // and not just a value that differs.
    const ImportOutcome outcome = importXml(f, withHobbies(written));
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(f.state.db.scalar(QStringLiteral("select A01F06 from zja01")).value().toString(), stored);
}

void TestImportXmlFiles::valuesThroughExportAndImport_data()
{
    QTest::addColumn<QString>("value");
    // A raw carriage return in an attribute would be read back as a space. This row therefore
    // holds only if the export writes it as a reference.
    QTest::newRow("a carriage return alone") << QStringLiteral("a\rb");
    // Nothing may be trimmed or folded on the way: all five characters have to come back, CR and
    // LF as two.
    QTest::newRow("white space only") << QStringLiteral(" \r\n\t ");
    // The &lt; is plain text here, so its ampersand has to be escaped by the export. Otherwise it
    // would come back as a single "<".
    QTest::newRow("markup") << QStringLiteral("]]><!-- &lt; --><b x=\"1\">");
    QTest::newRow("quotes") << QStringLiteral("'\"'");
    QTest::newRow("beyond the basic plane") << QStringLiteral("😀𠀀中文");
    QTest::newRow("empty") << QStringLiteral("");
}

void TestImportXmlFiles::valuesThroughExportAndImport()
{
    QFETCH(QString, value);
    ExchangeFolder source;
    QVERIFY(source.opened);
    // The key of the new row is what writeExport takes to choose the expert.
    const qint64 key = insertRow(source.state.db, QStringLiteral("zja01"), {QStringLiteral("A0101"), QStringLiteral("A01F06")},
                                 {QStringLiteral("张三"), value});
    const ExportResult exported = writeExport(source.state, {key}, QStringLiteral("张三"));
    QVERIFY2(exported.ok, qPrintable(exported.error));
    // The import goes into a second, separate folder, so the value read at the end can only have
    // come through the file and not from the source's row.
    ExchangeFolder target;
    QVERIFY(target.opened);
    const ImportOutcome outcome = importExchangeFile(target.state, exported.file);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    // Kept as a QVariant because toString() gives an empty string for NULL as well, and QCOMPARE
    // would take that as equal to "". The check of isNull() below is what tells the two apart.
    const QVariant stored = target.state.db.scalar(QStringLiteral("select A01F06 from zja01")).value();
    QCOMPARE(stored.toString(), value);
    QVERIFY(!stored.isNull());  // the empty text too is stored as text
}

void TestImportXmlFiles::otherEncodings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hobbies");
    const QString hobbies = QStringLiteral("读书、下棋");
    // Gives the whole document in UTF-8 with `encoding` merely named in its declaration. Apart
    // from the UTF-8 row, the caller has to pass the result through encoded() with a matching
    // encoder, or name and bytes would disagree.
    auto declared = [](const char* encoding, const QString& name, const QString& value) {
        return "<?xml version=\"1.0\" encoding=\"" + QByteArray(encoding) + "\"?>\r\n" + withHobbies(value.toUtf8(), name);
    };
    // GBK is not one of the encodings built into QStringConverter, so an encoder made from this
    // name needs a Qt build that has a converter for it.
    QTest::newRow("GBK") << encoded(declared("GBK", QStringLiteral("张三"), hobbies), QStringEncoder("GBK"))
                         << QStringLiteral("张三") << hobbies;
    QTest::newRow("gb2312, named in lower case")
        << encoded(declared("gb2312", QStringLiteral("张三"), hobbies), QStringEncoder("GB2312")) << QStringLiteral("张三")
        << hobbies;
    // Both characters lie above U+FFFF, where GB18030 uses four bytes for each.
    QTest::newRow("GB18030 beyond the basic plane")
        << encoded(declared("GB18030", QStringLiteral("张三"), QStringLiteral("😀𠀀")), QStringEncoder("GB18030"))
        << QStringLiteral("张三") << QStringLiteral("😀𠀀");
    // Here é is the single byte E9 before a quote, which is no valid UTF-8. The row can pass only
    // if the declaration is followed.
    QTest::newRow("ISO-8859-1") << encoded(declared("ISO-8859-1", QStringLiteral("José"), QStringLiteral("café")),
                                           QStringEncoder("ISO-8859-1"))
                                << QStringLiteral("José") << QStringLiteral("café");
    // The declaration names UTF-16 without a byte order; the mark FF FE supplies it.
    QTest::newRow("UTF-16LE with its mark")
        << encoded(declared("UTF-16", QStringLiteral("张三"), hobbies),
                   QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom))
        << QStringLiteral("张三") << hobbies;
    QTest::newRow("UTF-16BE with its mark, no declaration")
        << encoded(withHobbies(hobbies.toUtf8()), QStringEncoder(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom))
        << QStringLiteral("张三") << hobbies;
    // Without a mark the file begins with the bytes 3C 00 3F 00, so even its declaration can be
    // read only once the byte order is worked out from them.
    QTest::newRow("UTF-16LE without a mark, told by its declaration")
        << encoded(declared("UTF-16LE", QStringLiteral("张三"), hobbies), QStringEncoder(QStringConverter::Utf16LE))
        << QStringLiteral("张三") << hobbies;
    QTest::newRow("UTF-8 named") << declared("UTF-8", QStringLiteral("张三"), hobbies) << QStringLiteral("张三") << hobbies;
}

void TestImportXmlFiles::otherEncodings()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    QFETCH(QString, hobbies);
    ExchangeFolder f;
    QVERIFY(f.opened);
    const ImportOutcome outcome = importXml(f, file);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(f.state.db.scalar(QStringLiteral("select A0101 from zja01")).value().toString(), name);
    QCOMPARE(f.state.db.scalar(QStringLiteral("select A01F06 from zja01")).value().toString(), hobbies);
}

void TestImportXmlFiles::refusedEncodings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");
    // The document after the declaration is in order, so the encoding is the one cause for a
    // refusal in the rows that use it.
    const QByteArray plain = withHobbies("x");
    QTest::newRow("an encoding not known")
        << "<?xml version=\"1.0\" encoding=\"x-unknown-42\"?>\r\n" + plain << 1 << QStringLiteral("不认识 XML 声明的编码 x-unknown-42");
    QTest::newRow("a UTF-8 mark, GBK declared")
        << "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n" + plain << 1 << QStringLiteral("UTF-8 的字节顺序标记");
    // A declaration that can be read byte by byte cannot belong to a UTF-16 file, so it
    // contradicts itself.
    QTest::newRow("UTF-16 declared in bytes of one")
        << "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n" + plain << 1 << QStringLiteral("不是这种编码");
    QTest::newRow("UTF-16 with its mark, GBK declared")
        << encoded("<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n" + plain,
                   QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom))
        << 1 << QStringLiteral("与文件的编码 UTF-16LE 不符");
    QByteArray lone = encoded("<totalinfo>\r\n<info>\r\n<table tablename=\"?\"/>", QStringEncoder(QStringConverter::Utf16LE));
    lone.replace(QByteArray("?\0", 2), QByteArray("\x00\xD8", 2));  // half of a surrogate pair
    QTest::newRow("UTF-16 with half a surrogate pair") << "\xFF\xFE" + lone << 3 << QStringLiteral("不是 UTF-16LE 编码的字节");
    QTest::newRow("GBK counted in lines")
        << encoded("<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<totalinfo>\r\n<表></格>", QStringEncoder("GBK")) << 3
        << QStringLiteral("</格> 与开始标记 <表> 不对应");
}

void TestImportXmlFiles::refusedEncodings()
{
    QFETCH(QByteArray, file);
    QFETCH(int, line);
    QFETCH(QString, reason);
    ExchangeFolder f;
    QVERIFY(f.opened);
    // Taken before the import and compared after it: a refused file must leave no trace in what
    // snapshot() covers.
    const QStringList before = snapshot(f.state.db);
    const ImportOutcome outcome = importXml(f, file);
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.message.contains(reason), qPrintable(outcome.message));
    QVERIFY2(outcome.message.contains(QStringLiteral("第 %1 行").arg(line)), qPrintable(outcome.message));
    QCOMPARE(snapshot(f.state.db), before);
}

void TestImportXmlFiles::malformedFileNamesItsLine_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");  // after the file's name
    const QByteArray good = info(basicTableXml(QStringLiteral("张三")));  // 54 lines
    QTest::newRow("an end tag of another element, after the first expert")
        << totalinfo(good + "<info>\r\n</table>\r\n") << QStringLiteral("第 57 行，第 2 位专家：不是格式正确的 XML 文件（结束标记 </table> 与开始标记 <info> 不对应）");
    QTest::newRow("an unknown entity")
        << totalinfo(good + "<info>\r\n&nbsp;\r\n") << QStringLiteral("第 57 行，第 2 位专家：文件含有未知的实体引用 &nbsp;，不是格式正确的 XML 文件");
    QTest::newRow("cut off") << totalinfo(good).chopped(3)
                             << QStringLiteral("第 56 行，第 1 位专家：不是格式正确的 XML 文件（文件在元素 <totalinfo> 结束之前就结束了）");
    // The fault comes before any expert, so the message gives a line but no expert number.
    QTest::newRow("not XML at all") << QByteArray("张三,男,1965\r\n")
                                    << QStringLiteral("第 1 行：不是格式正确的 XML 文件（文档元素之前不能有文字）");
}

void TestImportXmlFiles::malformedFileNamesItsLine()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    ExchangeFolder f;
    QVERIFY(f.opened);
    const ImportOutcome outcome = importXml(f, file);
    QVERIFY(!outcome.ok);
    // The end is compared in full, so any text added after the line, the expert or the reason
    // makes the test fail. What stands before it, such as the file's name, is left open.
    QVERIFY2(outcome.message.endsWith(QStringLiteral("没有导入，数据库没有任何改动。\n") + message), qPrintable(outcome.message));
    // In the rows with a fault after a complete first expert, that expert must not be stored
    // either: a file is imported whole or not at all.
    QCOMPARE(f.state.db.scalar(QStringLiteral("select count(*) from zja01")).value().toInt(), 0);
}

// The main function made here uses QCoreApplication, so no display is needed. The .moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestImportXmlFiles)
#include "test_import_xml_files.moc"
