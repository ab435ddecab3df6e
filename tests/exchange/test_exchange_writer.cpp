// The exchange file as other installations read it: byte for byte.
#include <QTest>
#include <QXmlStreamReader>

#include "exchange/exchange_writer.h"
#include "exchange/picture_names.h"
#include "store/file_names.h"
#include "exchange_fixture.h"

using namespace qarnet;
using namespace qarnet::testing;

namespace {

// Exports the given keys to x.xml in the fixture's "out" folder and returns the file's bytes.
// Repeated calls in one test share that folder and path, so each call must replace the previous
// x.xml, while pictures left by an earlier call can change the names a later one picks.
QByteArray writeKeys(ExchangeFolder& f, const QList<qint64>& keys, QString* folderOut = nullptr)
{
    const QString folder = f.folder.filePath(QStringLiteral("out"));
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/x.xml");
    QString error;
    ExchangeWriter writer(f.state.db);
    // A failed write is only logged, since QVERIFY expands to a bare return and cannot stand in a
    // function that returns a value. The failure then has to show in the caller's comparison of
    // the bytes.
    if (!writer.writeFile(keys, folder, file, nullptr, &error))
        qWarning() << error;
    if (folderOut)
        *folderOut = folder;
    return readBytes(file);
}

// The fieldvalue of the first field named `name` in the file.
QString valueOf(const QByteArray& xml, const QString& name)
{
    // Returns a marker text instead of an empty string when the field is absent, so a test that
    // expects an empty value also proves that the field was written.
    QXmlStreamReader reader(xml);
    // readNextStartElement() returns false at every end tag, not just at the end of the document.
    // Without the atEnd() half the search would stop at the first closed field and never reach the
    // later ones.
    while (reader.readNextStartElement() || !reader.atEnd()) {
        // Attributes are read by position: fieldname must come first and fieldvalue second. The
        // element name is tested first because at(0) may not be called on an element without
        // attributes, such as info or record.
        if (reader.isStartElement() && reader.name() == QLatin1String("field")
            && reader.attributes().at(0).value() == name)
            return reader.attributes().at(1).value().toString();
        if (reader.hasError())
            return QStringLiteral("<error %1>").arg(reader.errorString());
    }
    return QStringLiteral("<missing>");
}

}  // namespace

// Each slot ending in _data fills the table of rows for the slot of the same name, which QtTest
// then runs once per row. Tests that need a database build their own ExchangeFolder, so no rows or
// pictures carry over from one test to the next.
class TestExchangeWriter : public QObject {
    Q_OBJECT
private slots:
    void workedExampleByteForByte();
    void fieldText_data();
    void fieldText();
    void valuesSurviveReading_data();
    void valuesSurviveReading();
    void storedKindsAsText_data();
    void storedKindsAsText();
    void escapedBytes_data();
    void escapedBytes();
    void expertWithoutRows();
    void expertsInAnyOrderAndSpacing_data();
    void expertsInAnyOrderAndSpacing();
    void nullPhotoMakesNoPicture();
    void pictureNamesNeverCollide();
    void pictureNameTakenOnDisk();
    void pictureNamesOfOneExport_data();
    void pictureNamesOfOneExport();
    void safeFileName_data();
    void safeFileName();
};

void TestExchangeWriter::workedExampleByteForByte()
{
    ExchangeFolder f;
    QVERIFY(f.opened);
    const QByteArray photo = samplePhoto();
    // Only two columns of zja01 are filled, so the file shows that the columns left null are still
    // written, each with an empty fieldvalue.
    insertRow(f.state.db, QStringLiteral("zja01"), {QStringLiteral("A0100"), QStringLiteral("A0101")},
              {7, QStringLiteral("张三")});
    // The size goes in as a double, yet the file must show it as a whole number without a decimal
    // part. The photo column A4804 does not carry the image: its field holds the picture's name,
    // built from A0101 and A4807, here 张三 and 1.
    insertRow(f.state.db, QStringLiteral("zja48"),
              {QStringLiteral("A4800"), QStringLiteral("A4804"), QStringLiteral("A4807"), QStringLiteral("A4827")},
              {7, photo, QStringLiteral("1"), double(photo.size())});
    QString folder;
    const QByteArray written = writeKeys(f, {7}, &folder);

    QByteArray expected = "<totalinfo version=\"1.0\">\r\n<info>\r\n<table tablename=\"ZJA01\">\r\n<record>\r\n"
                          "<field fieldname=\"A0100\" fieldvalue=\"7\"/>\r\n"
                          "<field fieldname=\"A0101\" fieldvalue=\"\xE5\xBC\xA0\xE4\xB8\x89\"/>\r\n";
    // The order is that of the file and is not sorted: A01F99 stands before A01F98, and A0158
    // follows the A01F columns. Moving an entry breaks the byte comparison.
    const char* const emptyColumns[] = {
        "A0102", "A0104", "A0107", "A0111", "A0112", "A0114", "A0115", "A0117", "A0127", "A0131", "A0134",
        "A0141A", "A0141B", "A0141C", "A0141D", "A0144", "A0144A", "A0144B", "A0157", "A0184", "A0188",
        "A01F01", "A01F02A", "A01F02B", "A01F03", "A01F06", "A01F11", "A01F14", "A01F15", "A01F16", "A01F17",
        "A01F18", "A01F20", "A01F22", "A01F24", "A01F25", "A01F27", "A01F99", "A01F98", "A0158", "A0158A",
        "A0159", "A0159A", "A0159B", "A01F28", "A01F29"};
    for (const char* column : emptyColumns)
        expected += QByteArray("<field fieldname=\"") + column + "\" fieldvalue=\"\"/>\r\n";
    // The literal is split before the digit 1 because a hex escape takes as many hex digits as
    // follow it: \x89 directly followed by 1 would be read as one escape. The last line, the
    // closing totalinfo tag, has no line break after it.
    expected += "</record>\r\n</table>\r\n<table tablename=\"ZJA48\">\r\n<record>\r\n"
                "<field fieldname=\"A4800\" fieldvalue=\"7\"/>\r\n"
                "<field fieldname=\"A4804\" fieldvalue=\"\xE5\xBC\xA0\xE4\xB8\x89" "1\"/>\r\n"
                "<field fieldname=\"A4807\" fieldvalue=\"1\"/>\r\n"
                "<field fieldname=\"A4827\" fieldvalue=\""
        + QByteArray::number(photo.size()) + "\"/>\r\n</record>\r\n</table>\r\n</info>\r\n</totalinfo>";
    // Counted out: 4 opening lines, 48 fields of ZJA01, 2 closing lines, 2 opening lines, 4 fields
    // of ZJA48, 2 closing lines and the closing info tag make 63 line breaks.
    QCOMPARE(written.count("\r\n"), 63);  // 64 lines
    QCOMPARE(written, expected);
    // The image lands beside the XML under the name given in A4804 plus .jpg, with its bytes
    // unchanged.
    QCOMPARE(readBytes(folder + QStringLiteral("/张三1.jpg")), photo);
}

void TestExchangeWriter::fieldText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("null") << QVariant() << QString();
    QTest::newRow("null text") << QVariant(QMetaType(QMetaType::QString)) << QString();
    QTest::newRow("key") << QVariant(qlonglong(7)) << QStringLiteral("7");
    // A real with no fraction prints like an integer, which is what the photo size in A4827 relies
    // on.
    QTest::newRow("whole real") << QVariant(512.0) << QStringLiteral("512");
    QTest::newRow("fraction") << QVariant(12.5) << QStringLiteral("12.5");
    // The shortest digits that read back as the same double are wanted, not its full binary
    // expansion, which starts 0.1000000000000000055.
    QTest::newRow("shortest") << QVariant(0.1) << QStringLiteral("0.1");
    // 1e20 is beyond the range of a 64-bit integer, about 9.2e18, so whole reals cannot all be
    // printed by way of qint64.
    QTest::newRow("large, no exponent") << QVariant(1e20) << QStringLiteral("100000000000000000000");
    QTest::newRow("digits as text stay text") << QVariant(QStringLiteral("007")) << QStringLiteral("007");
}

void TestExchangeWriter::fieldText()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    // The qualifier is needed: inside the class the plain name finds the test slot fieldText(),
    // which hides the free function.
    QCOMPARE(qarnet::fieldText(value), text);
}

void TestExchangeWriter::valuesSurviveReading_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("read");
    QTest::newRow("escapes") << QStringLiteral("a&b<c>d\"e'f") << QStringLiteral("a&b<c>d\"e'f");
    // An XML reader turns raw line breaks and tabs in an attribute value into spaces, so these
    // rows only pass if the writer emits them as character references.
    QTest::newRow("line breaks") << QStringLiteral("一\r\n二\n三\r四") << QStringLiteral("一\r\n二\n三\r四");
    QTest::newRow("tab") << QStringLiteral("a\tb") << QStringLiteral("a\tb");
    QTest::newRow("outside the BMP") << QStringLiteral("𠀋字") << QStringLiteral("𠀋字");
    // The literal is cut after each escape because b and c are hex digits: \x01 directly followed
    // by b would become the single character 0x1B.
    QTest::newRow("no XML character") << QStringLiteral("a\x01" "b\x1F" "c") << QStringLiteral("abc");
    QTest::newRow("two-byte letters") << QStringLiteral("é©ñ") << QStringLiteral("é©ñ");
}

void TestExchangeWriter::valuesSurviveReading()
{
    QFETCH(QString, stored);
    QFETCH(QString, read);
    ExchangeFolder f;
    QVERIFY(f.opened);
    const qint64 key = insertRow(f.state.db, QStringLiteral("zja01"), {QStringLiteral("A0101"), QStringLiteral("A01F06")},
                                 {QStringLiteral("李四"), stored});
    // The value makes the full trip: bound into the database, exported, then parsed by an XML
    // reader, which undoes the escapes.
    QCOMPARE(valueOf(writeKeys(f, {key}), QStringLiteral("A01F06")), read);
}

void TestExchangeWriter::storedKindsAsText_data()
{
    // Values as SQL literals, whatever the column's declared type.
    QTest::addColumn<QString>("literal");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << QStringLiteral("7") << QStringLiteral("7");
    QTest::newRow("negative integer") << QStringLiteral("-42") << QStringLiteral("-42");
    QTest::newRow("real") << QStringLiteral("12.5") << QStringLiteral("12.5");
    QTest::newRow("whole real") << QStringLiteral("3.0") << QStringLiteral("3.0");  // a text column keeps the text
    QTest::newRow("null") << QStringLiteral("NULL") << QString();
    QTest::newRow("bytes taken as UTF-8") << QStringLiteral("X'E4B8AD'") << QStringLiteral("中");
    QTest::newRow("text with escapes") << QStringLiteral("'a&b\"c'") << QStringLiteral("a&b\"c");
    // Text that is not well-formed UTF-8 comes out as the driver reads it.
    QTest::newRow("broken UTF-8") << QStringLiteral("CAST(X'41FF42' AS TEXT)") << QString();
    // ED A0 80 is the three-byte pattern for U+D800, a lone surrogate, which well-formed UTF-8
    // does not allow.
    QTest::newRow("encoded surrogate") << QStringLiteral("CAST(X'41EDA08042' AS TEXT)") << QString();
    // EF BF BE encodes U+FFFE, which XML 1.0 does not allow as a character.
    QTest::newRow("non-character") << QStringLiteral("CAST(X'41EFBFBE42' AS TEXT)") << QString();
}

void TestExchangeWriter::storedKindsAsText()
{
    QFETCH(QString, literal);
    QFETCH(QString, text);
    ExchangeFolder f;
    QVERIFY(f.opened);
    // The real column A4827 and a text column take the same literal.
    const qint64 key = insertRow(f.state.db, QStringLiteral("zja01"), {QStringLiteral("A0101")}, {QStringLiteral("李四")});
    // The literal is pasted into the statement because a bound parameter would arrive as plain
    // text and expressions such as CAST or X'...' would not be evaluated. The key is still bound.
    QVERIFY(f.state.db.exec(QStringLiteral("update zja01 set A01F06 = %1 where A0100 = ?").arg(literal), {key}));
    QVERIFY(f.state.db.exec(QStringLiteral("insert into zja48 (A4800, A4827) values (?, %1)").arg(literal), {key}));
    const QByteArray xml = writeKeys(f, {key});
    for (const QString& column : {QStringLiteral("A01F06"), QStringLiteral("A4827")}) {
        const QString table = column == QLatin1String("A4827") ? QStringLiteral("zja48") : QStringLiteral("zja01");
        const QString key0 = column == QLatin1String("A4827") ? QStringLiteral("A4800") : QStringLiteral("A0100");
        // What the stored value reads as through the database driver, escaped and read back.
        const QString expected = qarnet::fieldText(
            f.state.db.scalar(QStringLiteral("select %1 from %2 where %3 = ?").arg(column, table, key0), {key}).value());
        // Escaping can drop characters, so the expected text goes through the same escape and
        // parse steps before the two are compared.
        QXmlStreamReader check("<a v=\"" + escapedAttribute(expected) + "\"/>");
        check.readNextStartElement();
        QCOMPARE(valueOf(xml, column), check.attributes().value(QStringLiteral("v")).toString());
        // A null text in the row means there is no fixed expectation beyond the driver's reading.
        // The fixed text applies to the text column alone, as the real column may hold another
        // form: 3.0 stays "3.0" in A01F06 but is the number 3 in A4827.
        if (!text.isNull() && column == QLatin1String("A01F06"))
            QCOMPARE(valueOf(xml, column), text);
    }
}

void TestExchangeWriter::escapedBytes_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("plain") << QStringLiteral("张三 Li") << QStringLiteral("张三 Li").toUtf8();
    // The apostrophe stays as it is because the attribute values are enclosed in double quotes.
    QTest::newRow("every escape") << QStringLiteral("&<>\"\t\n\r'") << QByteArray("&amp;&lt;&gt;&quot;&#9;&#10;&#13;'");
    // One character for each UTF-8 length: a takes 1 byte, U+00E9 takes 2, U+4E2D takes 3, and the
    // last, a surrogate pair in the QString, takes 4.
    QTest::newRow("one to four bytes") << QStringLiteral("a\u00e9\u4e2d𠀋") << QByteArray("a\xC3\xA9\xE4\xB8\xAD\xF0\xA0\x80\x8B");
    QTest::newRow("empty") << QString() << QByteArray();
    // Characters XML 1.0 cannot carry are left out, even as references.
    QTest::newRow("lone surrogates") << QString(QChar(0xD800)) + QStringLiteral("a") + QChar(0xDC00) + QChar(0xD83D)
                                     << QByteArray("a");
    // U+FFFD is the highest character XML allows below the surrogate-pair range, so it stays as EF
    // BF BD while its two neighbours above are dropped.
    QTest::newRow("non-characters") << QStringLiteral("a") + QChar(0xFFFE) + QChar(0xFFFF) + QChar(0xFFFD)
                                    << QByteArray("a\xEF\xBF\xBD");
    // 0x7F is a control character too, but XML 1.0 permits it, so just the two below 0x20
    // disappear.
    QTest::newRow("control characters") << QStringLiteral("a\x01\x1F\x7F") << QByteArray("a\x7F");
}

void TestExchangeWriter::escapedBytes()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, bytes);
    QCOMPARE(escapedAttribute(value), bytes);
}

void TestExchangeWriter::expertWithoutRows()
{
    ExchangeFolder f;
    QVERIFY(f.opened);
    // A key with no rows is no error: it still gets its info element, with no table inside.
    QCOMPARE(writeKeys(f, {4242}), QByteArray("<totalinfo version=\"1.0\">\r\n<info>\r\n</info>\r\n</totalinfo>"));
    const qint64 key = insertRow(f.state.db, QStringLiteral("zja01"), {QStringLiteral("A0101")}, {QStringLiteral("王五")});
    const QByteArray onlyBasic = writeKeys(f, {key});
    // Tables without rows for the expert are left out altogether, unlike null columns, which stay
    // as empty fields.
    QCOMPARE(onlyBasic.count("<table "), 1);
    QVERIFY(onlyBasic.contains("<table tablename=\"ZJA01\">"));
}

void TestExchangeWriter::expertsInAnyOrderAndSpacing_data()
{
    QTest::addColumn<QList<int>>("order");  // indexes into the experts made below
    QTest::newRow("rising") << QList<int>{0, 1, 2, 3};
    QTest::newRow("falling") << QList<int>{3, 2, 1, 0};
    QTest::newRow("skipping experts") << QList<int>{0, 2};
    QTest::newRow("far apart") << QList<int>{0, 4, 5, 1};
    QTest::newRow("mixed") << QList<int>{5, 1, 2, 4, 0, 3};
}

void TestExchangeWriter::expertsInAnyOrderAndSpacing()
{
    // A file of several experts holds each expert's <info> as a file of that
    // expert alone has it: the expert's rows of every table in rowid order,
    // no row of another expert, whatever the order and spacing of the keys.
    QFETCH(QList<int>, order);
    ExchangeFolder f;
    QVERIFY(f.opened);
    Database& db = f.state.db;
    QList<qint64> experts;
    // Names and photos differ per expert. Equal names would give numbered picture names in the
    // joint file but not in the single ones, and the comparison would fail.
    for (int n = 0; n < 4; ++n)
        experts << addFullExpert(db, QStringLiteral("专家%1").arg(n), QStringLiteral("单位"),
                                 samplePhoto(char('a' + n)));
    // Two neighbouring keys at 2^40 leave a huge gap after the small ones. The cast comes before
    // the shift because shifting a plain int by 40 bits is undefined.
    for (qint64 far : {qint64(1) << 40, (qint64(1) << 40) + 1}) {
        insertRow(db, QStringLiteral("zja01"), {QStringLiteral("A0100"), QStringLiteral("A0101")},
                  {far, QStringLiteral("远%1").arg(far)});
        experts << far;
    }
    // Rows added later, in turns, so that each expert's rowids interleave
    // with the others'; rows of no exported expert among them, one under a
    // key that is no whole number.
    for (int turn = 0; turn < 2; ++turn) {
        // The added rows go to experts 2, 5 and 0 in that order, so rowid order within the table
        // differs from key order. The last key, 1000 above that of expert 1, belongs to none of
        // the exported experts.
        for (const qint64 key : {experts.at(2), experts.at(5), experts.at(0), experts.at(1) + 1000}) {
            insertRow(db, QStringLiteral("zja36"), {QStringLiteral("a3600"), QStringLiteral("a3601")},
                      {key, QStringLiteral("第%1轮").arg(turn)});
        }
        // The key lies half a step above that of expert 1: for a key of 2 it is 2.5. A lookup that
        // cuts it down to an integer would wrongly hand the row to expert 1.
        QVERIFY(
            db.exec(QStringLiteral("insert into zja36 (a3600, a3601) values (?, 'x')"), {double(experts.at(1)) + 0.5}));
    }
    int written = 0;
    auto write = [&](const QList<qint64>& keys) {
        // Every call needs a new folder: with pictures of an earlier call lying there, the same
        // expert would get names with a number added, and the files would no longer match.
        const QString folder = f.folder.filePath(QStringLiteral("out%1").arg(written++));
        QDir().mkpath(folder);
        QString error;
        ExchangeWriter writer(db);
        if (!writer.writeFile(keys, folder, folder + QStringLiteral("/x.xml"), nullptr, &error))
            qWarning() << error;
        return readBytes(folder + QStringLiteral("/x.xml"));
    };
    const QByteArray head("<totalinfo version=\"1.0\">\r\n");
    const QByteArray tail("</totalinfo>");
    QList<qint64> keys;
    QByteArray expected = head;
    for (int index : order) {
        keys << experts.at(index);
        const QByteArray alone = write({experts.at(index)});
        // Checked before the cut below, which removes head and tail by length alone and would
        // otherwise slice into the expert's data unnoticed.
        QVERIFY(alone.startsWith(head) && alone.endsWith(tail));
        expected += alone.mid(head.size(), alone.size() - head.size() - tail.size());
    }
    expected += tail;
    const QByteArray together = write(keys);
    QCOMPARE(together, expected);
    // Each expert's own rows, in rowid order.
    const qsizetype first = together.indexOf("第0轮");
    // The comparison above cannot reveal a wrong row order that the single files share, so the
    // turns are checked directly: a row of turn 1 must follow the first row of turn 0. Only
    // experts 0, 2 and 5 have such rows.
    if (order.contains(0) || order.contains(2) || order.contains(5))
        QVERIFY(first >= 0 && together.indexOf("第1轮", first) > first);
    // The quotes make this match a whole attribute value, which is how the row with the fractional
    // key would appear.
    QVERIFY(!together.contains("\"x\""));
}

void TestExchangeWriter::nullPhotoMakesNoPicture()
{
    ExchangeFolder f;
    QVERIFY(f.opened);
    const qint64 key = insertRow(f.state.db, QStringLiteral("zja01"), {QStringLiteral("A0101")}, {QStringLiteral("王五")});
    insertRow(f.state.db, QStringLiteral("zja48"), {QStringLiteral("A4800"), QStringLiteral("A4807")},
              {key, QStringLiteral("1")});
    QString folder;
    const QByteArray xml = writeKeys(f, {key}, &folder);
    // An empty result means the field is there without a name, since a missing field would come
    // back as the marker text.
    QCOMPARE(valueOf(xml, QStringLiteral("A4804")), QString());
    QCOMPARE(QDir(folder).entryList({QStringLiteral("*.jpg")}), QStringList());
}

void TestExchangeWriter::pictureNamesNeverCollide()
{
    ExchangeFolder f;
    QVERIFY(f.opened);
    QList<qint64> keys;
    // Two equal names test the numbering, the third has characters not allowed in file names, and
    // the last begins with a dot. With A4807 added, a/b:c* becomes a_b_c_1.
    const QStringList names{QStringLiteral("张三"), QStringLiteral("张三"), QStringLiteral("a/b:c*"), QStringLiteral(".隐")};
    for (int i = 0; i < names.size(); ++i) {
        const qint64 key = insertRow(f.state.db, QStringLiteral("zja01"), {QStringLiteral("A0101")}, {names.at(i)});
        insertRow(f.state.db, QStringLiteral("zja48"),
                  {QStringLiteral("A4800"), QStringLiteral("A4804"), QStringLiteral("A4807")},
                  {key, samplePhoto(char('a' + i)), QStringLiteral("1")});
        keys << key;
    }
    QString folder;
    const QByteArray xml = writeKeys(f, keys, &folder);
    QStringList values;
    QXmlStreamReader reader(xml);
    // Gathers every A4804 in file order, which is the order of the keys, where valueOf() would
    // stop at the first.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("field")
            && reader.attributes().at(0).value() == QLatin1String("A4804"))
            values << reader.attributes().at(1).value().toString();
    }
    QCOMPARE(values, QStringList({QStringLiteral("张三1"), QStringLiteral("张三1(2)"), QStringLiteral("a_b_c_1"),
                                  QStringLiteral("_隐1")}));
    // Each expert has a different photo, so this also proves that no picture was overwritten or
    // stored under another expert's name.
    for (int i = 0; i < values.size(); ++i)
        QCOMPARE(readBytes(folder + u'/' + values.at(i) + QStringLiteral(".jpg")), samplePhoto(char('a' + i)));
}

void TestExchangeWriter::pictureNameTakenOnDisk()
{
    ExchangeFolder f;
    QVERIFY(f.opened);
    const qint64 key = insertRow(f.state.db, QStringLiteral("zja01"), {QStringLiteral("A0101")}, {QStringLiteral("张三")});
    insertRow(f.state.db, QStringLiteral("zja48"), {QStringLiteral("A4800"), QStringLiteral("A4804"), QStringLiteral("A4807")},
              {key, samplePhoto('b'), QStringLiteral("1")});
    const QString folder = f.folder.filePath(QStringLiteral("out"));
    QDir().mkpath(folder);
    // The file must exist before the export starts and take exactly the name the expert would get.
    // The writer has to leave it alone and use the next free name, in the XML as well as on disk.
    QFile existing(folder + QStringLiteral("/张三1.jpg"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("kept");
    existing.close();
    ExchangeWriter writer(f.state.db);
    QString error;
    QVERIFY2(writer.writeFile({key}, folder, folder + QStringLiteral("/x.xml"), nullptr, &error), qPrintable(error));
    QCOMPARE(valueOf(readBytes(folder + QStringLiteral("/x.xml")), QStringLiteral("A4804")), QStringLiteral("张三1(2)"));
    QCOMPARE(readBytes(folder + QStringLiteral("/张三1.jpg")), QByteArray("kept"));
    QCOMPARE(readBytes(folder + QStringLiteral("/张三1(2).jpg")), samplePhoto('b'));
}

void TestExchangeWriter::pictureNamesOfOneExport_data()
{
    QTest::addColumn<QStringList>("bases");
    QTest::addColumn<QStringList>("names");
    // The first claim gets the base itself, and numbering of repeats begins at 2.
    QTest::newRow("repeated") << QStringList{"李四1", "李四1", "李四1"} << QStringList{"李四1", "李四1(2)", "李四1(3)"};
    // A base that equals a name given before, and a base seen again after it.
    QTest::newRow("base like a given name")
        << QStringList{"a", "a", "a(2)", "a", "b"} << QStringList{"a", "a(2)", "a(2)(2)", "a(3)", "b"};
    // Here a(2) is taken as a base before a is ever repeated, so the second a has to skip that
    // number and gets a(3).
    QTest::newRow("given name taken as base first")
        << QStringList{"a(2)", "a", "a"} << QStringList{"a(2)", "a", "a(3)"};
}

void TestExchangeWriter::pictureNamesOfOneExport()
{
    QFETCH(QStringList, bases);
    QFETCH(QStringList, names);
    // One object serves the whole row because it remembers the names it has given. A new one per
    // claim would return each base unchanged.
    PictureNames pictureNames;
    QStringList claimed;
    for (const QString& base : bases)
        claimed << pictureNames.claim(base);
    QCOMPARE(claimed, names);
}

void TestExchangeWriter::safeFileName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QStringLiteral("省科技厅") << QStringLiteral("省科技厅");
    QTest::newRow("separators") << QStringLiteral("a/b\\c") << QStringLiteral("a_b_c");
    // Each character is replaced on its own, with no merging of neighbours: seven marks give seven
    // underscores.
    QTest::newRow("reserved marks") << QStringLiteral(":*?\"<>|") << QStringLiteral("_______");
    QTest::newRow("control") << QStringLiteral("a\nb\tc") << QStringLiteral("a_b_c");
    // Replacing the leading dot is enough: the result is an ordinary name and no longer means the
    // parent folder.
    QTest::newRow("parent folder") << QStringLiteral("..") << QStringLiteral("_.");
    QTest::newRow("apostrophe kept") << QStringLiteral("单位'甲") << QStringLiteral("单位'甲");
    // Empty text still yields a usable name, so a caller that adds an extension does not end up
    // with the extension alone.
    QTest::newRow("empty") << QString() << QStringLiteral("_");
}

void TestExchangeWriter::safeFileName()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QCOMPARE(qarnet::safeFileName(text), name);
}

// The guiless main creates a QCoreApplication, so the test runs without a display. The moc file
// has to be included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestExchangeWriter)
#include "test_exchange_writer.moc"
