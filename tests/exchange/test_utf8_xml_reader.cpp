// The XML reader of the import on its own: the elements and values it gives,
// what it refuses (why, and on which line), and values cut anywhere by the
// chunks it reads the file in.
#include <QBuffer>
#include <QTest>

#include "exchange/utf8_xml_reader.h"

using namespace qarnet;

namespace {

// Every token of `xml` as text: "<name a=v ...>" for a start, "</name>" for
// an end, "$" for the end of the document, "!" for a failure.
QStringList tokens(const QByteArray& xml, Utf8XmlReader::Failure* failure = nullptr, QString* reason = nullptr,
                   qint64* line = nullptr)
{
    // The data must be set before the buffer is opened, as setData() does nothing on an open
    // QBuffer.
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    Utf8XmlReader reader(&buffer);
    QStringList seen;
    // The bound ends the loop should the reader never reach an end or a failure. The list then
    // lacks a closing "$" or "!", which the callers' checks would notice. The longest list
    // expected here has 2001 tokens.
    for (int i = 0; i < 100000; ++i) {
        const Utf8XmlReader::Token token = reader.readNext();
        if (token == Utf8XmlReader::StartElement) {
            QString start = u'<' + QString::fromUtf8(reader.name());
            for (qsizetype a = 0; a < reader.attributeCount(); ++a)
                start += u' ' + QString::fromUtf8(reader.attributeName(a)) + u'=' + QString::fromUtf8(reader.attributeValue(a));
            seen << start + u'>';
        } else if (token == Utf8XmlReader::EndElement) {
            seen << QStringLiteral("</") + QString::fromUtf8(reader.name()) + u'>';
        } else {
            // Whatever is neither a start, an end nor the end of the document counts as a failure,
            // and reading stops there. So "$" or "!" can appear once at most, as the last entry.
            seen << (token == Utf8XmlReader::EndDocument ? QStringLiteral("$") : QStringLiteral("!"));
            break;
        }
    }
    // The three results are optional, and are asked for after the loop, when the reader stands at
    // its last token.
    if (failure)
        *failure = reader.failure();
    // For an unknown entity the caller gets the entity's name in place of a reason, which is why
    // such rows in refused_data() expect just "nbsp" or "copy".
    if (reason)
        *reason = reader.failure() == Utf8XmlReader::Failure::UnknownEntity ? QString::fromUtf8(reader.entityName())
                                                                           : reader.reason();
    if (line)
        *line = reader.failureLine();
    return seen;
}

// The value of the one attribute of the document element of `xml`.
QByteArray onlyValue(const QByteArray& xml)
{
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    Utf8XmlReader reader(&buffer);
    // A failure comes back as the reason in brackets, so a comparison with the expected value
    // fails and shows why.
    if (reader.readNext() != Utf8XmlReader::StartElement || reader.attributeCount() != 1)
        return "(" + reader.reason().toUtf8() + ")";
    // Taken while the start tag is still the current token, before readNext() moves on.
    const QByteArray value = reader.takeAttributeValue(0);
    // The rest of the document is read too, so that a fault after the value is reported and not
    // passed over. The loop stops at the end of the document as well as at a failure, and
    // failure() below tells which it was.
    while (reader.readNext() == Utf8XmlReader::EndElement) {
    }
    if (reader.failure() != Utf8XmlReader::Failure::None)
        return "(" + reader.reason().toUtf8() + ")";
    return value;
}

}  // namespace

// The tests run the reader on documents held in memory, without a database. tokens() serves where
// the sequence of elements or the failure matters, and onlyValue() where one attribute's text
// does. The first six slots take their rows from tables; the last three build their documents
// themselves, two of them around the places where a chunk ends.
class TestUtf8XmlReader : public QObject {
    Q_OBJECT
private slots:
    void wellFormed_data();
    void wellFormed();
    void refused_data();
    void refused();
    void attributeValues_data();
    void attributeValues();
    void valuesCutByChunks();
    void markupCutByChunks();
    void emptyValueIsNotNull();
};

void TestUtf8XmlReader::wellFormed_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("expected");
    // Many rows write the same two elements in different ways and share this result. An empty
    // element such as <b/> gives a start and an end, just like <b></b>.
    const QStringList ab{"<a>", "<b x=1>", "</b>", "</a>", "$"};
    QTest::newRow("elements") << QByteArray("<a><b x=\"1\"/></a>") << ab;
    QTest::newRow("end tag of a start tag") << QByteArray("<a><b x=\"1\"></b></a>") << ab;
    QTest::newRow("white space in tags")
        << QByteArray("<a\r\n><b\tx = '1'\n/></a \r\n>") << ab;
    QTest::newRow("a declaration") << QByteArray("<?xml version=\"1.0\"?><a><b x='1'/></a>") << ab;
    QTest::newRow("a full declaration")
        << QByteArray("<?xml version='1.1' encoding='utf-8' standalone='no' ?>\r\n<a><b x='1'/></a>") << ab;
    QTest::newRow("a byte order mark") << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><a><b x='1'/></a>")
                                       << ab;
    // The shortest forms are included: a comment with nothing in it and an instruction with a name
    // but no data.
    QTest::newRow("comments and instructions around")
        << QByteArray("<!-- one --><?pi data?>\n<a><b x='1'/></a><!----><?pi?>\n") << ab;
    // None of this gives a token, so the result is the same as without it. The text holds near
    // misses of a forbidden sequence: "]]" alone and "]] >" broken by a space are allowed, and the
    // markup inside CDATA and the comment must not be read as elements.
    QTest::newRow("text, CDATA, comments and references within")
        << QByteArray("<a>t &amp; &#x4E2D; &#20013; > ]] ]>\r\n<![CDATA[<not>&markup;]]><!-- <b/> --><?p ?>"
                      "<b x='1'/>x</a>")
        << ab;
    // The colon is an ordinary part of the name: _a.b-c:d is given whole, with no prefix split
    // off.
    QTest::newRow("names of other scripts")
        << QByteArray("<表格><记录 字段名=\"值\" _a.b-c:d=\"1\"/></表格>")
        << QStringList{"<表格>", "<记录 字段名=值 _a.b-c:d=1>", "</记录>", "</表格>", "$"};
    QTest::newRow("attributes in the order written")
        << QByteArray("<a z='1' y='2' x='3'/>") << QStringList{"<a z=1 y=2 x=3>", "</a>", "$"};
    // 999 elements <a> around one <b> make exactly 1000 levels, the deepest that is accepted;
    // refused_data() has the case of one more. The empty list tells wellFormed() to compare the
    // count.
    QTest::newRow("nested a thousand deep")
        << QByteArray("<a>").repeated(999) + "<b x='1'/>" + QByteArray("</a>").repeated(999)
        << QStringList();  // checked by count below
}

void TestUtf8XmlReader::wellFormed()
{
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, expected);
    Utf8XmlReader::Failure failure;
    QString reason;
    const QStringList seen = tokens(xml, &failure, &reason);
    QVERIFY2(failure == Utf8XmlReader::Failure::None, qPrintable(reason));
    // 1000 starts, 1000 ends and the "$" make 2001 tokens.
    if (expected.isEmpty())
        QCOMPARE(seen.size(), 2 * 1000 + 1);
    else
        QCOMPARE(seen, expected);
}

void TestUtf8XmlReader::refused_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("failure");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");
    // The kinds of failure go through the table as int, and refused() casts what it gets in the
    // same way before comparing.
    const int bad = int(Utf8XmlReader::Failure::NotWellFormed);
    const int refused = int(Utf8XmlReader::Failure::Refused);
    const int entity = int(Utf8XmlReader::Failure::UnknownEntity);
    // The fault on line 3.
    auto at3 = [](const QByteArray& fault) { return "<a>\r\n<b/>\r\n" + fault + "\r\n</a>\r\n"; };
    // The last column is a QString filled from plain literals. It holds a part of the reason, so
    // the wording around it may change without breaking a row.
    QTest::newRow("an empty file") << QByteArray() << bad << 1 << "没有任何元素";
    QTest::newRow("only a declaration") << QByteArray("<?xml version=\"1.0\"?>\n") << bad << 2 << "没有任何元素";
    // The message names the innermost element still open, <b>, and not <a>.
    QTest::newRow("cut off") << QByteArray("<a>\n<b>\n") << bad << 3 << "元素 <b> 结束之前";
    QTest::newRow("cut off in a value") << QByteArray("<a>\n<b x=\"1") << bad << 2 << "结束之前";
    QTest::newRow("end tag of another element") << at3("<c></d>") << bad << 3 << "</d> 与开始标记 <c> 不对应";
    QTest::newRow("end tag before any element") << QByteArray("</a>") << bad << 1 << "没有对应的开始标记";
    QTest::newRow("two document elements") << QByteArray("<a/>\n<b/>") << bad << 2 << "不能再有元素";
    QTest::newRow("text before the document element") << QByteArray("x<a/>") << bad << 1 << "之前不能有文字";
    QTest::newRow("text after the document element") << QByteArray("<a/>\n\nx") << bad << 3 << "之后不能再有文字";
    QTest::newRow("CDATA outside") << QByteArray("<![CDATA[x]]><a/>") << bad << 1 << "CDATA";
    // A single space before the declaration is enough to refuse it, as it has to be the very first
    // thing in the document.
    QTest::newRow("a declaration not at the start") << QByteArray(" <?xml version=\"1.0\"?><a/>") << bad << 1 << "最开头";
    QTest::newRow("a declaration inside") << at3("<?xml version=\"1.0\"?>") << bad << 3 << "最开头";
    QTest::newRow("version 2") << QByteArray("<?xml version=\"2.0\"?><a/>") << bad << 1 << "不是 1.x";
    QTest::newRow("no version") << QByteArray("<?xml encoding=\"UTF-8\"?><a/>") << bad << 1 << "version";
    QTest::newRow("standalone maybe") << QByteArray("<?xml version=\"1.0\" standalone=\"maybe\"?><a/>") << bad << 1
                                      << "XML 声明不正确";
    // The parts of a declaration have a fixed order: version, encoding, standalone.
    QTest::newRow("encoding after standalone")
        << QByteArray("<?xml version=\"1.0\" standalone=\"no\" encoding=\"UTF-8\"?><a/>") << bad << 1 << "XML 声明不正确";
    QTest::newRow("an instruction named XML") << at3("<?XmL x?>") << bad << 3 << "不能名为";
    QTest::newRow("a document type") << QByteArray("<!DOCTYPE a [<!ENTITY e \"x\">]>\n<a>&e;</a>") << refused << 1
                                     << "DTD";
    QTest::newRow("an entity declaration inside") << at3("<!ENTITY e \"x\">") << refused << 3 << "DTD";
    QTest::newRow("neither comment nor CDATA") << at3("<!-x->") << bad << 3 << "不是注释或 CDATA";
    QTest::newRow("two dashes in a comment") << at3("<!-- a -- b -->") << bad << 3 << "“--”";
    // The first two of the three dashes already make the "--" that a comment must not contain, so
    // this is no valid end.
    QTest::newRow("a comment ending in three dashes") << at3("<!-- a --->") << bad << 3 << "“--”";
    QTest::newRow("]]> in text") << at3("a ]]> b") << bad << 3 << "]]>";
    QTest::newRow("a name that is no name") << at3("<1a/>") << bad << 3 << "不是元素名";
    QTest::newRow("the same attribute twice") << at3("<c x=\"1\" x=\"2\"/>") << bad << 3 << "属性 x 出现了两次";
    QTest::newRow("attributes without space") << at3("<c x=\"1\"y=\"2\"/>") << bad << 3 << "属性之前应有空白";
    QTest::newRow("a value without quotes") << at3("<c x=1/>") << bad << 3 << "引号";
    QTest::newRow("no equals sign") << at3("<c x \"1\"/>") << bad << 3 << "“=”";
    QTest::newRow("a slash not closing") << at3("<c / >") << bad << 3 << "“/”之后应是“>”";
    QTest::newRow("< in a value") << at3("<c x=\"a<b\"/>") << bad << 3 << "“<”";
    QTest::newRow("a bare ampersand") << at3("<c x=\"a & b\"/>") << bad << 3 << "“&”之后";
    QTest::newRow("a reference without ;") << at3("<c x=\"&amp b\"/>") << bad << 3 << "没有以“;”结束";
    QTest::newRow("an unknown entity in a value") << at3("<c x=\"&nbsp;\"/>") << entity << 3 << "nbsp";
    QTest::newRow("an unknown entity in text") << at3("&copy;") << entity << 3 << "copy";
    QTest::newRow("a reference to U+0000") << at3("<c x=\"&#0;\"/>") << bad << 3 << "&#x0;";
    QTest::newRow("a reference to a surrogate") << at3("<c x=\"&#xD800;\"/>") << bad << 3 << "&#xD800;";
    QTest::newRow("a reference beyond Unicode") << at3("<c x=\"&#x110000;\"/>") << bad << 3 << "不是 XML 允许的字符";
    // 65534 is 0xFFFE: the reason gives the number in hexadecimal even where the file has it in
    // decimal.
    QTest::newRow("a reference to U+FFFE") << at3("&#65534;") << bad << 3 << "&#xFFFE;";
    QTest::newRow("a reference without digits") << at3("<c x=\"&#x;\"/>") << bad << 3 << "字符引用";
    QTest::newRow("a control character in a value") << at3("<c x=\"a\x01\"/>") << bad << 3 << "U+0001";
    QTest::newRow("a control character in a tag") << at3("<c x\x16y=\"1\"/>") << bad << 3 << "U+0016";
    // The tag of <b> is not finished, so <b> is not open yet and the message names <a>, unlike the
    // row "cut off" above.
    QTest::newRow("cut off in a tag") << QByteArray("<a>\n<b x") << bad << 2 << "元素 <a> 结束之前";
    QTest::newRow("a control character in text") << at3("a\x1F") << bad << 3 << "U+001F";
    // The length is given because the literal contains a zero byte, at which the text would
    // otherwise end. Its 10 bytes are the comment with both spaces.
    QTest::newRow("U+0000 in a comment") << at3(QByteArray("<!-- \0 -->", 10)) << bad << 3 << "U+0000";
    QTest::newRow("U+FFFF in a name") << at3("<c\xEF\xBF\xBF/>") << bad << 3 << "U+FFFF";
    QTest::newRow("a byte that starts no UTF-8") << at3("<c x=\"\xFF\"/>") << bad << 3 << "不是 UTF-8";
    // C0 AF would be "/" written in two bytes where one is enough. In the next row ED A0 80 would
    // be U+D800, and E4 B8 after that is 中 without its last byte.
    QTest::newRow("an overlong UTF-8") << at3("<c x=\"\xC0\xAF\"/>") << bad << 3 << "不是 UTF-8";
    QTest::newRow("a surrogate in UTF-8") << at3("<c x=\"\xED\xA0\x80\"/>") << bad << 3 << "不是 UTF-8";
    QTest::newRow("a UTF-8 sequence cut short") << at3("<c x=\"\xE4\xB8\"/>") << bad << 3 << "不是 UTF-8";
    QTest::newRow("UTF-8 cut by the end") << QByteArray("<a>\xE4\xB8") << bad << 1 << "不是 UTF-8";
    QTest::newRow("lines ended by CR alone") << QByteArray("<a>\r<b/>\r<c></a>") << bad << 3 << "不对应";
    QTest::newRow("lines ended by CR LF in a value")
        << QByteArray("<a x=\"1\r\n2\r\n\">\r\n<c></a>") << bad << 4 << "不对应";
    // One level more than the deepest accepted document. Each <a> has its own line, so the line
    // reported is also the level that was too much.
    QTest::newRow("nested a thousand and one deep")
        << QByteArray("<a>\n").repeated(1001) << refused << 1001 << "嵌套超过 1000 层";
    // The c before the filler makes the name one byte longer than kMostNameBytes.
    QTest::newRow("a name too long") << at3("<c" + QByteArray(kMostNameBytes, 'x') + "/>") << refused << 3
                                     << "名称超过 1024 字节";
}

void TestUtf8XmlReader::refused()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, failure);
    QFETCH(int, line);
    QFETCH(QString, reason);
    Utf8XmlReader::Failure seenFailure;
    QString seenReason;
    // Set to 0, which no row expects as a line.
    qint64 seenLine = 0;
    const QStringList seen = tokens(xml, &seenFailure, &seenReason, &seenLine);
    QCOMPARE(seen.last(), QStringLiteral("!"));
    QCOMPARE(int(seenFailure), failure);
    QVERIFY2(seenReason.contains(reason), qPrintable(seenReason));
    QCOMPARE(seenLine, qint64(line));
}

void TestUtf8XmlReader::attributeValues_data()
{
    QTest::addColumn<QByteArray>("written");  // between double quotes
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("plain") << QByteArray("abc 中文 \xF0\x9F\x98\x80") << QByteArray("abc 中文 \xF0\x9F\x98\x80");
    QTest::newRow("the five entities") << QByteArray("&lt;&gt;&amp;&apos;&quot;") << QByteArray("<>&'\"");
    // The last literal is split before the A because A is a hexadecimal digit and would be read as
    // part of the escape \x80. The A itself is what &#65; stands for.
    QTest::newRow("character references") << QByteArray("&#x4E2D;&#25991;&#x1F600;&#65;")
                                          << QByteArray("中文\xF0\x9F\x98\x80" "A");
    QTest::newRow("a single quote") << QByteArray("it's") << QByteArray("it's");
    QTest::newRow("a tab, CR LF, CR and LF become spaces") << QByteArray("a\tb\r\nc\rd\ne") << QByteArray("a b c d e");
    QTest::newRow("referenced white space is kept") << QByteArray("a&#9;b&#13;&#10;c") << QByteArray("a\tb\r\nc");
    QTest::newRow("> and ]]> are allowed") << QByteArray("a>b]]>c") << QByteArray("a>b]]>c");
    // This compares contents only, since QCOMPARE takes a null QByteArray as equal to an empty
    // one. emptyValueIsNotNull() checks the difference.
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestUtf8XmlReader::attributeValues()
{
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, value);
    // The value is put between double quotes, so a row may hold a bare single quote but has to
    // write a double one as &quot;.
    QCOMPARE(onlyValue("<a v=\"" + written + "\"/>"), value);
}

void TestUtf8XmlReader::valuesCutByChunks()
{
    // Each kind of character placed at every byte around the edges of the
    // chunks the reader reads, and a line break of two bytes: the value read
    // is the value written, and the lines are still counted right.
    const QList<QPair<QByteArray, QByteArray>> pieces{
        {"中", "中"}, {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}, {"é", "é"}, {"\r\n", " "}, {"&amp;", "&"},
        {"&#x4E2D;", "中"}};
    for (const auto& piece : pieces) {
        // <a v=" takes 6 bytes, so each piece starts at byte 65526 at first and at 65550 at last.
        // The longest piece has 8 bytes, so byte 65536 falls before, at every place within and
        // after each of them.
        for (int pad = 64 * 1024 - 16; pad <= 64 * 1024 + 8; ++pad) {
            const QByteArray before(pad, 'x');
            const QByteArray xml = "<a v=\"" + before + piece.first + "y\"/>";
            // The y behind the piece shows that reading goes on at the right byte after the cut.
            QCOMPARE(onlyValue(xml), before + piece.second + "y");
        }
    }
    // Lines counted across many chunks: an error after 100,000 line breaks in a value.
    Utf8XmlReader::Failure failure;
    qint64 line = 0;
    tokens("<a v=\"" + QByteArray("\r\n").repeated(100000) + "\">\n<b></a>", &failure, nullptr, &line);
    QCOMPARE(line, qint64(100002));
}

void TestUtf8XmlReader::markupCutByChunks()
{
    // The ends of comments, CDATA sections and instructions, and "]]>" in
    // text, at every byte around the edge of a chunk.
    for (int pad = 64 * 1024 - 24; pad <= 64 * 1024 + 8; ++pad) {
        const QByteArray before(pad, 'x');
        // With <a> and the opening marks before the filler, the closing marks start between 3 and
        // 12 bytes after `pad`. The range from 24 below to 8 above 64 * 1024 lets the edge pass
        // through each of them.
        for (const QByteArray& markup : {QByteArray("<!--") + before + "-->", QByteArray("<![CDATA[") + before + "]]>",
                                         QByteArray("<?p ") + before + "?>", before + "&amp;", before + "\r\n"}) {
            Utf8XmlReader::Failure failure;
            QString reason;
            const QStringList seen = tokens("<a>" + markup + "<b/></a>", &failure, &reason);
            QVERIFY2(failure == Utf8XmlReader::Failure::None, qPrintable(reason + u' ' + QString::number(pad)));
            // The piece itself gives no token, which leaves <a>, <b>, </b>, </a> and "$". A
            // closing mark missed at the edge would swallow <b/> or fail.
            QCOMPARE(seen.size(), 5);
        }
        Utf8XmlReader::Failure failure;
        QString reason;
        // The opposite case: in plain text the same three characters are forbidden, and must be
        // recognized even when one chunk ends between them.
        tokens("<a>" + before + "]]></a>", &failure, &reason);
        QVERIFY2(reason.contains(QStringLiteral("]]>")), qPrintable(reason));
    }
}

void TestUtf8XmlReader::emptyValueIsNotNull()
{
    // An empty value is the empty text, which is stored as '' and not as NULL.
    QBuffer buffer;
    // One value is in double and one in single quotes; the first is read with attributeValue() and
    // the second with takeAttributeValue(), so that both ways out of the reader are checked.
    buffer.setData("<a v=\"\" w=''/>");
    buffer.open(QIODevice::ReadOnly);
    Utf8XmlReader reader(&buffer);
    QCOMPARE(reader.readNext(), Utf8XmlReader::StartElement);
    QVERIFY(!reader.attributeValue(0).isNull());
    QVERIFY(!reader.takeAttributeValue(1).isNull());
}

QTEST_GUILESS_MAIN(TestUtf8XmlReader)
#include "test_utf8_xml_reader.moc"
