// The import: round trips between application folders, the matching rules,
// and files that must be refused without touching the database.
#include <QTest>

#include "exchange/exchange_import.h"
#include "exchange/export_commands.h"
#include "exchange/progress_sink.h"
#include "exchange_fixture.h"
#include "scripted_prompter.h"

using namespace qarnet;
using namespace qarnet::testing;

namespace {

// Writes `xml` as an exchange file into the folder and imports it.
ImportOutcome importXml(ExchangeFolder& f, const QByteArray& xml, const QString& name = QStringLiteral("in.xml"))
{
    // Pictures are looked for beside the exchange file, so a test that needs one puts it into this
    // same folder first. A second import under the same name replaces the first file.
    const QString folder = f.folder.filePath(QStringLiteral("incoming"));
    QDir().mkpath(folder);
    const QString path = folder + u'/' + name;
    writeBytes(path, xml);
    return importExchangeFile(f.state, path);
}

// Everything is compared as text, keys included: an expert key of 1 is expected as "1".
QString column(ExchangeFolder& f, const QString& sql, const QVariantList& values = {})
{
    return fieldText(f.state.db.scalar(sql, values).value());
}

// The argument is pasted in after "from", so it may carry a condition too, as in "zja01 where
// a0100 = 999".
int count(ExchangeFolder& f, const QString& table)
{
    return f.state.db.scalar(QStringLiteral("select count(*) from %1").arg(table)).value().toInt();
}

// Builds one table element with a single record, its fields in the order given. Several calls for
// the same table give several table elements, which the import must treat like several records of
// one table.
QByteArray recordXml(const QString& table, const QList<QPair<QString, QString>>& fields)
{
    QByteArray xml = "<table tablename=\"" + table.toUtf8() + "\">\r\n<record>\r\n";
    for (const auto& field : fields)
        xml += fieldXml(field.first, field.second);
    return xml + "</record>\r\n</table>\r\n";
}

}  // namespace

// Each test opens a fresh folder with an empty database, so the first expert stored gets key 1;
// many expected values below rest on that.
class TestExchangeImport : public QObject {
    Q_OBJECT
private slots:
    void roundTripIntoFreshFolder();
    void basicRowMatching_data();
    void basicRowMatching();
    void basicUpdateStoresEmptyValues();
    void subRecordMatching();
    void summaryStrippedDirectionAsWritten();
    void importCountsWhatItAddedAndUpdated();
    void rowsAlreadyUnderANewKeyAreMatched();
    void longTextsMatchTheirRows();
    void documentElementInfoAndUnknownTables();
    void byteOrderMarkAndLineFeeds();
    void missingPictureIsListed();
    void pictureNamesOfOurOwnWriterAreRead();
    void missingPicturesOfAWholeUnitFitOneMessage();
    void emptyDocumentElement();
    void hostileFilesChangeNothing_data();
    void hostileFilesChangeNothing();
    void importFileShowsMessages();
    void stoppedImportKeepsNothing();
};

void TestExchangeImport::roundTripIntoFreshFolder()
{
    ExchangeFolder source;
    QVERIFY(source.opened);
    const QByteArray photo = samplePhoto('p');
    const qint64 first = addFullExpert(source.state.db, QStringLiteral("张三"), QStringLiteral("省科技厅"), photo);
    const qint64 second = addFullExpert(source.state.db, QStringLiteral("李四"), QStringLiteral("省科技厅"), samplePhoto('q'));
    const ExportResult exported = writeExport(source.state, {first, second}, QStringLiteral("省科技厅"));
    QVERIFY2(exported.ok, qPrintable(exported.error));

    ExchangeFolder target;
    QVERIFY(target.opened);
    // A stranger in the target, so that keys differ between the databases.
    insertRow(target.state.db, QStringLiteral("zja01"), {QStringLiteral("A0101")}, {QStringLiteral("先来者")});
    // A key other than 0, so that the check after the import can see it being cleared.
    target.state.currentExpertKey = 1;
    ImportOutcome outcome = importExchangeFile(target.state, exported.file);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(outcome.experts, 2);
    QVERIFY(outcome.missingPictures.isEmpty());
    QCOMPARE(target.state.currentExpertKey, qint64(0));

    const QStringList afterFirst = snapshot(target.state.db);
    for (const QString& name : {QStringLiteral("张三"), QStringLiteral("李四")}) {
        const qint64 from = source.state.db.scalar(QStringLiteral("select a0100 from zja01 where a0101 = ?"), {name}).value().toLongLong();
        const qint64 to = target.state.db.scalar(QStringLiteral("select a0100 from zja01 where a0101 = ?"), {name}).value().toLongLong();
        // Guards the test itself: 张三 has key 1 in the source but 2 in the target, behind the
        // stranger. With equal keys, an import that copied the file's keys unchanged would pass
        // unnoticed.
        QVERIFY(to != from);
        // Every column travels, the research direction (ZJZJ0202) included.
        for (const ExchangeTable& table : exchangeTables())
            QCOMPARE(expertRows(target.state.db, table, to), expertRows(source.state.db, table, from));
    }
    // The picture travels as a file beside the XML, not inside it, so its bytes are compared on
    // their own. Key 2 is 张三 in the target.
    QCOMPARE(target.state.db.scalar(QStringLiteral("select A4804 from zja48 where A4800 = 2")).value().toByteArray(), photo);

    // A second import finds every row again and updates it.
    outcome = importExchangeFile(target.state, exported.file);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    // An unchanged snapshot means that no row was added twice and no value was altered by the
    // update.
    QCOMPARE(snapshot(target.state.db), afterFirst);
}

void TestExchangeImport::basicRowMatching_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("department");
    QTest::addColumn<int>("experts");
    // The stored expert is 张三 of 甲厂, 一车间. One expert afterwards means that the row was matched and
    // updated, two that another was added.
    QTest::newRow("name, unit and department equal: update") << QStringLiteral("甲厂") << QStringLiteral("一车间") << 1;
    QTest::newRow("another work unit: add") << QStringLiteral("乙厂") << QStringLiteral("一车间") << 2;
    QTest::newRow("another department: add") << QStringLiteral("甲厂") << QStringLiteral("二车间") << 2;
    // An empty unit or department is left out of the comparison instead of being compared as an
    // empty text; otherwise these last three rows would each add an expert.
    QTest::newRow("no unit in file: name and department") << QString() << QStringLiteral("一车间") << 1;
    QTest::newRow("no department in file: name and unit") << QStringLiteral("甲厂") << QString() << 1;
    QTest::newRow("name alone") << QString() << QString() << 1;
}

void TestExchangeImport::basicRowMatching()
{
    QFETCH(QString, unit);
    QFETCH(QString, department);
    QFETCH(int, experts);
    ExchangeFolder f;
    QVERIFY(f.opened);
    insertRow(f.state.db, QStringLiteral("zja01"), {QStringLiteral("A0101"), QStringLiteral("A0157"), QStringLiteral("A01F15")},
              {QStringLiteral("张三"), QStringLiteral("甲厂"), QStringLiteral("一车间")});
    // The family row carries 999, the key the expert had where the file was written. It must be
    // replaced by the key found or given here.
    const ImportOutcome outcome = importXml(f, totalinfo(info(basicTableXml(QStringLiteral("张三"), unit, department)
                                                                + recordXml(QStringLiteral("ZJA36"), {{"A3600", "999"}, {"A3601", "王芳"}}))));
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(count(f, QStringLiteral("zja01")), experts);
    // The key of the exporting database (999) is never stored.
    QCOMPARE(count(f, QStringLiteral("zja01 where a0100 = 999")), 0);
    // A matched expert keeps key 1, an added one gets the next key, 2; the family row must hang on
    // whichever it was.
    const qint64 key = experts == 1 ? 1 : 2;
    QCOMPARE(column(f, QStringLiteral("select a3600 from zja36")), QString::number(key));
}

void TestExchangeImport::basicUpdateStoresEmptyValues()
{
    ExchangeFolder f;
    QVERIFY(f.opened);
    insertRow(f.state.db, QStringLiteral("zja01"), {QStringLiteral("A0101"), QStringLiteral("A0112")},
              {QStringLiteral("张三"), QStringLiteral("旧籍贯")});
    // Nothing but the name can match here, and the row is found by it. An empty value in the basic
    // table overwrites the stored one, while in a sub-table it leaves the stored value alone, as
    // subRecordMatching shows.
    const ImportOutcome outcome = importXml(f, totalinfo(info(basicTableXml(QStringLiteral("张三"), {}, {}, QString()))));
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(count(f, QStringLiteral("zja01")), 1);
    // Qt holds a null and an empty QString equal, so this line alone cannot tell them apart. The
    // count after it can: in SQL, NULL = '' is not true, so a NULL would give 0.
    QCOMPARE(f.state.db.scalar(QStringLiteral("select A0112 from zja01")).value(), QVariant(QString()));
    // The empty text, not a missing value: later conditions on '' still find the row.
    QCOMPARE(count(f, QStringLiteral("zja01 where A0112 = '' and A0157 = ''")), 1);
}

void TestExchangeImport::subRecordMatching()
{
    ExchangeFolder f;
    QVERIFY(f.opened);
    const qint64 key = insertRow(f.state.db, QStringLiteral("zja01"), {QStringLiteral("A0101")}, {QStringLiteral("张三")});
    const QStringList columns{QStringLiteral("a0800"), QStringLiteral("a0804"), QStringLiteral("a0807"),
                              QStringLiteral("a0814"), QStringLiteral("a0831")};
    insertRow(f.state.db, QStringLiteral("zja08"), columns,
              {key, QStringLiteral("199001"), QStringLiteral("199407"), QStringLiteral("北大"), QStringLiteral("1")});
    insertRow(f.state.db, QStringLiteral("zja08"), columns,
              {key, QStringLiteral("199409"), QStringLiteral("199707"), QStringLiteral("清华"), QStringLiteral("1")});
    // Start, end and school are the fields a row is matched by; A0831 and A0837 are merely stored.
    // The 5 in A0800 is a foreign key and must not appear in the result.
    auto education = [](const char* start, const char* end, const char* school, const char* completion) {
        return recordXml(QStringLiteral("ZJA08"), {{"A0800", "5"}, {"A0837", "2"}, {"A0804", start}, {"A0807", end},
                                                   {"A0814", QString::fromUtf8(school)}, {"A0831", completion}});
    };
    const QByteArray tables = basicTableXml(QStringLiteral("张三"))
        + education("199409", "199707", "清华", "")  // matches the second row; empty leaves "1"
        + education("", "", "", "3")                 // no match fields: the first row
        + education("200001", "200307", "复旦", ""); // no match: added
    const ImportOutcome outcome = importXml(f, totalinfo(info(tables)));
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    // Ordered by id, so the two stored rows come first and the added one last, whatever order the
    // file had.
    QSqlQuery rows = f.state.db.select(QStringLiteral("select a0800, a0814, a0831, a0837 from zja08 order by id")).value();
    QStringList seen;
    while (rows.next())
        seen << QStringLiteral("%1 %2 %3 %4").arg(rows.value(0).toString(), rows.value(1).toString(),
                                                   rows.value(2).toString(), rows.value(3).toString());
    // 北大 takes the 3 from the record without match fields, 清华 keeps its 1 because the file's value
    // is empty, and 复旦 is new with nothing in A0831, hence the two spaces. All three got A0837 = 2
    // and the expert's key 1.
    QCOMPARE(seen, QStringList({QStringLiteral("1 北大 3 2"), QStringLiteral("1 清华 1 2"), QStringLiteral("1 复旦  2")}));
}

void TestExchangeImport::summaryStrippedDirectionAsWritten()
{
    ExchangeFolder f;
    QVERIFY(f.opened);
    // The fourth field of ZJZJ02 is no known column and is passed over here, whereas an unknown
    // field in ZJA37 makes the whole file fail, as a row of the refused files shows.
    const QByteArray tables = basicTableXml(QStringLiteral("张三"))
        + recordXml(QStringLiteral("ZJZJ02"), {{"ZJZJ0200", "7"}, {"ZJZJ0201", "他说\"好\",'对'\r\n第二行"},
                                               {"ZJZJ0202", "材料,'化学'"}, {"未知字段", "x"}})
        + recordXml(QStringLiteral("ZJA37"), {{"A3700", "7"}, {"A3707", "a,b'c"}});
    ImportOutcome outcome = importXml(f, totalinfo(info(tables)));
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    // Quotation marks of both kinds and the comma are taken out, the line break stays: 他说"好",'对'
    // becomes 他说好对.
    QCOMPARE(column(f, QStringLiteral("select zjzj0201 from zjzj02")), QStringLiteral("他说好对\r\n第二行"));
    // The research direction is stored as the file writes it, not stripped.
    QCOMPARE(column(f, QStringLiteral("select zjzj0202 from zjzj02")), QStringLiteral("材料,'化学'"));
    // An empty direction in a later file leaves the stored one alone.
    outcome = importXml(f, totalinfo(info(basicTableXml(QStringLiteral("张三"))
                                          + recordXml(QStringLiteral("ZJZJ02"), {{"ZJZJ0200", "7"}, {"ZJZJ0201", "新"},
                                                                                 {"ZJZJ0202", ""}}))));
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    // The second file has a different summary and still no second row arises, so the row is found
    // by its expert and not by its text.
    QCOMPARE(count(f, QStringLiteral("zjzj02")), 1);
    QCOMPARE(column(f, QStringLiteral("select zjzj0201 from zjzj02")), QStringLiteral("新"));
    QCOMPARE(column(f, QStringLiteral("select zjzj0202 from zjzj02")), QStringLiteral("材料,'化学'"));
    // The expert's key in this database, not the 7 that both files carry.
    QCOMPARE(column(f, QStringLiteral("select zjzj0200 from zjzj02")), QStringLiteral("1"));
    QCOMPARE(column(f, QStringLiteral("select a3707 from zja37")), QStringLiteral("a,b'c"));  // no other value is changed
}

void TestExchangeImport::importCountsWhatItAddedAndUpdated()
{
    ExchangeFolder f;
    QVERIFY(f.opened);
    const qint64 stored = insertRow(f.state.db, QStringLiteral("zja01"), {QStringLiteral("A0101")}, {QStringLiteral("张三")});
    insertRow(f.state.db, QStringLiteral("zja36"), {QStringLiteral("a3600"), QStringLiteral("a3601")},
              {stored, QStringLiteral("王芳")});
    auto family = [](const char* name) {
        return recordXml(QStringLiteral("ZJA36"), {{"A3600", "9"}, {"A3601", QString::fromUtf8(name)}});
    };
    // Three experts, of whom only 张三 is stored already. The family table gets 张小 and 李小 as new
    // rows while 王芳 is updated, which gives the 2 and 1 checked below.
    const QByteArray xml = totalinfo(
        info(basicTableXml(QStringLiteral("张三")) + family("王芳") + family("张小")  // updated, one of two added
             + recordXml(QStringLiteral("ZJA37"), {{"A3700", "9"}, {"A3707", "1234"}}))
        + info(basicTableXml(QStringLiteral("李四")) + family("李小")
               + recordXml(QStringLiteral("ZJA08"), {{"A0800", "8"}, {"A0837", "2"}, {"A0804", "199001"},
                                                        {"A0807", "199307"}, {"A0814", "北大"}}))
        + info(basicTableXml(QStringLiteral("王五"))));
    const ImportOutcome outcome = importXml(f, xml);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(outcome.summary.added(QStringLiteral("zja01")), 2);
    QCOMPARE(outcome.summary.updated(QStringLiteral("zja01")), 1);
    QCOMPARE(outcome.summary.added(QStringLiteral("zja36")), 2);
    QCOMPARE(outcome.summary.updated(QStringLiteral("zja36")), 1);
    // Experts come first, then a line for each sub-table that was touched. The lines do not follow
    // the file, where the family stands before the education.
    QCOMPARE(outcome.summary.text(), QStringLiteral("新增专家 2 位，更新专家 1 位\n"
                                                    "学习简历：新增 1 条，更新 0 条\n"
                                                    "家庭：新增 2 条，更新 1 条\n"
                                                    "地址：新增 1 条，更新 0 条"));
    ScriptedPrompter prompter;
    const QString path = f.folder.filePath(QStringLiteral("again.xml"));
    writeBytes(path, xml);
    // The same file once more: everything it holds is now stored, so each count moves from added
    // to updated, 3 experts and 3 family rows among them.
    QVERIFY(importFile(f.state, prompter, path));
    QCOMPARE(prompter.shown, QStringList{QStringLiteral("数据成功导入数据库\n新增专家 0 位，更新专家 3 位\n"
                                                        "学习简历：新增 0 条，更新 1 条\n"
                                                        "家庭：新增 0 条，更新 3 条\n"
                                                        "地址：新增 0 条，更新 1 条")});
}

void TestExchangeImport::rowsAlreadyUnderANewKeyAreMatched()
{
    // Rows left under a key no expert has yet: the expert added with that
    // key finds them as its own, as a match in the database would.
    ExchangeFolder f;
    QVERIFY(f.opened);
    // The row belongs to key 1 while the expert table is still empty, so the first expert added
    // will take over that key.
    insertRow(f.state.db, QStringLiteral("zja36"), {QStringLiteral("a3600"), QStringLiteral("a3601"), QStringLiteral("a3604")},
              {1, QStringLiteral("王芳"), QStringLiteral("10")});
    const ImportOutcome outcome = importXml(
        f, totalinfo(info(basicTableXml(QStringLiteral("张三"))
                          + recordXml(QStringLiteral("ZJA36"), {{"A3600", "9"}, {"A3601", "王芳"}, {"A3604", "11"}}))));
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(column(f, QStringLiteral("select a0100 from zja01")), QStringLiteral("1"));
    // An import that looked for sub-rows only when the expert was matched would add a second 王芳
    // and leave the old age of 10 standing.
    QCOMPARE(count(f, QStringLiteral("zja36")), 1);
    QCOMPARE(column(f, QStringLiteral("select a3604 from zja36")), QStringLiteral("11"));
    QCOMPARE(outcome.summary.updated(QStringLiteral("zja36")), 1);
}

void TestExchangeImport::longTextsMatchTheirRows()
{
    // Family members matched by names far longer than a name is, alike but
    // for their last character: a stored one, one added and then found again.
    ExchangeFolder f;
    QVERIFY(f.opened);
    // The two names share 300 characters and differ in the 301st, so a comparison that cut or
    // shortened them would take both for the same person.
    const QString first = QString(300, u'长') + u'1';
    const QString second = QString(300, u'长') + u'2';
    const qint64 key = insertRow(f.state.db, QStringLiteral("zja01"), {QStringLiteral("A0101")}, {QStringLiteral("张三")});
    insertRow(f.state.db, QStringLiteral("zja36"), {QStringLiteral("a3600"), QStringLiteral("a3601"), QStringLiteral("a3604")},
              {key, first, QStringLiteral("10")});
    auto member = [](const QString& name, const char* age) {
        return recordXml(QStringLiteral("ZJA36"), {{"A3600", "9"}, {"A3601", name}, {"A3604", age}});
    };
    // The first name finds its stored row and sets 11. The second is added with 12, then found
    // again within the same import and set to 13.
    const QByteArray xml = totalinfo(info(basicTableXml(QStringLiteral("张三")) + member(first, "11") + member(second, "12")
                                          + member(second, "13")));
    ImportOutcome outcome = importXml(f, xml);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(outcome.summary.added(QStringLiteral("zja36")), 1);
    // The row added a moment ago counts as updated when its second record arrives, so the three
    // records give 1 added and 2 updated.
    QCOMPARE(outcome.summary.updated(QStringLiteral("zja36")), 2);
    QCOMPARE(column(f, QStringLiteral("select a3604 from zja36 where a3601 = ?"), {first}), QStringLiteral("11"));
    QCOMPARE(column(f, QStringLiteral("select a3604 from zja36 where a3601 = ?"), {second}), QStringLiteral("13"));
    // Again: every member is found among the stored rows.
    outcome = importXml(f, xml);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(outcome.summary.added(QStringLiteral("zja36")), 0);
    QCOMPARE(outcome.summary.updated(QStringLiteral("zja36")), 3);
    // Three records, yet two rows: the repeated name never becomes a row of its own.
    QCOMPARE(count(f, QStringLiteral("zja36")), 2);
}

void TestExchangeImport::documentElementInfoAndUnknownTables()
{
    ExchangeFolder f;
    QVERIFY(f.opened);
    // Table names are compared with their case, so the lower-case zja08 is as unknown as ZJA99.
    // What lies in an unknown table is not examined, or the field without attributes would have
    // the file refused.
    const QByteArray unknown = "<table tablename=\"zja08\"><record><field/></record></table>\r\n"
                               "<table tablename=\"ZJA99\">\r\n<record>\r\n<field fieldname=\"x\" fieldvalue=\"y\"/>\r\n</record>\r\n</table>\r\n";
    // Here the info element is the whole document, without a totalinfo around it, and counts as
    // one expert.
    ImportOutcome outcome = importXml(f, "<info>\r\n" + basicTableXml(QStringLiteral("张三")) + unknown + "</info>");
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(count(f, QStringLiteral("zja01")), 1);
    // Any document element with info children; nothing known in it is still a success.
    outcome = importXml(f, "<anything>" + info(unknown) + info(basicTableXml(QStringLiteral("李四"))) + "</anything>");
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    // Counts the info elements read, including the one that holds only unknown tables; the two
    // rows in zja01 are 张三 from the first file and 李四 from this one.
    QCOMPARE(outcome.experts, 2);
    QCOMPARE(count(f, QStringLiteral("zja01")), 2);
}

void TestExchangeImport::byteOrderMarkAndLineFeeds()
{
    ExchangeFolder f;
    QVERIFY(f.opened);
    QByteArray xml = "\xEF\xBB\xBF" + totalinfo(info(basicTableXml(QStringLiteral("张三"))));
    // The helpers write carriage return and line feed; this leaves line feeds alone, as a file
    // saved by another editor may have them.
    xml.replace("\r\n", "\n");
    const ImportOutcome outcome = importXml(f, xml);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(column(f, QStringLiteral("select a0101 from zja01")), QStringLiteral("张三"));
}

void TestExchangeImport::missingPictureIsListed()
{
    ExchangeFolder f;
    QVERIFY(f.opened);
    // A4804 holds the picture's name without its ending: 张三1 stands for the file 张三1.jpg.
    const auto photo = [](const char* name) {
        return recordXml(QStringLiteral("ZJA48"), {{"A4800", "7"}, {"A4804", QString::fromUtf8(name)}, {"A4807", "1"}, {"A4827", "13"}});
    };
    const QString folder = f.folder.filePath(QStringLiteral("incoming"));
    QDir().mkpath(folder);
    // Only the picture of 李四 is put beside the file; the one of 张三 is left out on purpose.
    writeBytes(folder + QStringLiteral("/李四1.jpg"), samplePhoto());
    const ImportOutcome outcome = importXml(f, totalinfo(info(basicTableXml(QStringLiteral("张三")) + photo("张三1"))
                                                         + info(basicTableXml(QStringLiteral("李四")) + photo("李四1"))));
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    // The entry names the expert and the file that was looked for. A missing picture is reported
    // but does not make the import fail.
    QCOMPARE(outcome.missingPictures, QStringList{QStringLiteral("张三（张三1.jpg）")});
    QVERIFY(f.state.db.scalar(QStringLiteral("select A4804 from zja48 where A4800 = 1")).value().isNull());
    // The gap at the first expert must not shift or drop the picture of the next.
    QCOMPARE(f.state.db.scalar(QStringLiteral("select A4804 from zja48 where A4800 = 2")).value().toByteArray(), samplePhoto());
    QVERIFY(missingPicturesMessage(outcome.missingPictures).contains(QStringLiteral("张三（张三1.jpg）")));
}

void TestExchangeImport::missingPicturesOfAWholeUnitFitOneMessage()
{
    // A unit's file copied without its pictures, one of them with a name of 1 MB:
    // the message stays short enough for its OK button to be on the screen.
    ExchangeFolder f;
    QVERIFY(f.opened);
    const QString huge(1024 * 1024, u'长');
    QByteArray infos;
    for (int i = 0; i < 200; ++i) {
        // The giant name comes first, so a message that simply filled up from the start would have
        // no room for the rest.
        const QString name = i == 0 ? huge : QStringLiteral("专家%1").arg(i);
        infos += info(basicTableXml(name)
                      + recordXml(QStringLiteral("ZJA48"), {{"A4800", "7"}, {"A4804", name + u'1'}, {"A4807", "1"}}));
    }
    const ImportOutcome outcome = importXml(f, totalinfo(infos));
    // The message is cut for the test's own output, as it could otherwise carry the giant name.
    QVERIFY2(outcome.ok, qPrintable(outcome.message.left(300)));
    // The outcome keeps all 200 entries; shortening is left to the message alone.
    QCOMPARE(outcome.missingPictures.size(), 200);
    const QString message = missingPicturesMessage(outcome.missingPictures);
    QVERIFY2(message.count(u'\n') <= 25, qPrintable(message.left(300)));
    QVERIFY(message.size() < 3000);
    // The full number is still told although not every picture is listed.
    QVERIFY2(message.contains(QStringLiteral("200")), qPrintable(message.left(300)));
    // An entry after the giant one is still readable in full. 专家1 has the picture name 专家11
    // because the loop adds a 1 to each name.
    QVERIFY(message.contains(QStringLiteral("专家1（专家11.jpg）")));
}

void TestExchangeImport::pictureNamesOfOurOwnWriterAreRead()
{
    // Two dots inside a name stay inside one file name of the exchange folder.
    ExchangeFolder source;
    QVERIFY(source.opened);
    const qint64 key = insertRow(source.state.db, QStringLiteral("zja01"), {QStringLiteral("A0101")},
                                 {QStringLiteral("玛丽..安")});
    // A4807 is two dots as well, so the dots in the picture's name do not come from the expert's
    // name alone. A rule refusing every name with two dots would reject this file; only a name
    // that leads out of the folder may be refused.
    insertRow(source.state.db, QStringLiteral("zja48"), {QStringLiteral("A4800"), QStringLiteral("A4804"), QStringLiteral("A4807")},
              {key, samplePhoto('m'), QStringLiteral("..")});
    const ExportResult exported = writeExport(source.state, {key}, QStringLiteral("玛丽..安"));
    QVERIFY2(exported.ok, qPrintable(exported.error));
    ExchangeFolder target;
    QVERIFY(target.opened);
    const ImportOutcome outcome = importExchangeFile(target.state, exported.file);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QVERIFY(outcome.missingPictures.isEmpty());
    QCOMPARE(target.state.db.scalar(QStringLiteral("select A4804 from zja48")).value().toByteArray(), samplePhoto('m'));
}

void TestExchangeImport::emptyDocumentElement()
{
    ExchangeFolder f;
    QVERIFY(f.opened);
    // A marker for the current expert; no such row is needed, since the test only looks at whether
    // the value survives.
    f.state.currentExpertKey = 1;
    const ImportOutcome outcome = importXml(f, "<totalinfo version=\"1.0\">\r\n</totalinfo>\r\n");
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.message, QStringLiteral("文件格式不对！！"));
    QCOMPARE(f.state.currentExpertKey, qint64(1));
}

void TestExchangeImport::hostileFilesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("reason");
    // Most rows put this valid expert before the faulty part, so there is work to undo when the
    // fault is met.
    const QByteArray good = info(basicTableXml(QStringLiteral("张三")));
    const QByteArray complete = totalinfo(good + info(basicTableXml(QStringLiteral("李四"))));
    // The last 300 bytes are missing, so the file breaks off inside the document after a complete
    // first expert. The expected text is the start of a position in the file.
    QTest::newRow("truncated") << complete.left(complete.size() - 300) << QStringLiteral("第 ");
    QTest::newRow("not XML") << QByteArray("张三,男,1965") << QStringLiteral("不是格式正确的 XML 文件");
    // Column names cannot be bound as values in SQL, so a field name has to be compared with the
    // table's columns before it goes into a statement.
    QTest::newRow("fieldname with SQL")
        << totalinfo(good + info(basicTableXml(QStringLiteral("李四"))
                                 + recordXml(QStringLiteral("ZJA37"), {{"A3700", "1"}, {"a0101) values (1); drop table zja01; --", "x"}})))
        << QStringLiteral("不是数据表 zja37 的列");
    QTest::newRow("picture outside the folder")
        << totalinfo(good + info(basicTableXml(QStringLiteral("李四"))
                                 + recordXml(QStringLiteral("ZJA48"), {{"A4800", "1"}, {"A4804", "../../etc/passwd"}})))
        << QStringLiteral("不是单纯的文件名");
    // No parent folder is named here: an absolute path must be refused as well as one that climbs
    // upwards.
    QTest::newRow("picture by absolute path")
        << totalinfo(info(basicTableXml(QStringLiteral("李四")) + recordXml(QStringLiteral("ZJA48"), {{"A4800", "1"}, {"A4804", "/etc/hostname"}})))
        << QStringLiteral("不是单纯的文件名");
    QByteArray emptyRecords = "<table tablename=\"ZJA02\">";
    for (int i = 0; i < 10000; ++i)
        emptyRecords += "<record/>";
    // The import stops at the first record, as its number in the message shows, and does not
    // gather ten thousand complaints.
    QTest::newRow("ten thousand empty records")
        << totalinfo(good + info(basicTableXml(QStringLiteral("李四")) + emptyRecords + "</table>"))
        << QStringLiteral("第 1 条记录：记录只有 0 个字段，至少应有 8 个");
    // The field's name is 10 MB long. The message has to quote it shortened, marked by the dots
    // expected here, to stay within the limit of 1000 characters.
    QTest::newRow("attribute of 10 MB")
        << totalinfo(good + info(basicTableXml(QStringLiteral("李四"))
                                 + recordXml(QStringLiteral("ZJA37"), {{"A3700", "1"}, {QString(10 * 1024 * 1024, u'x'), "y"}})))
        << QStringLiteral("……");
    // Each level repeats the one below ten times: a has 10 characters, b 100, c 1000 and d 10000.
    // The helper escapes the ampersand in &d;, so the replacement turns it back into a real entity
    // reference.
    QTest::newRow("nested entities")
        << QByteArray("<!DOCTYPE totalinfo [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>\r\n")
               + totalinfo(info(basicTableXml(QStringLiteral("&d;"))).replace("&amp;d;", "&d;"))
        << QStringLiteral("DTD");
    QTest::newRow("external entity")
        << QByteArray("<!DOCTYPE totalinfo [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>")
               + totalinfo(info(basicTableXml(QStringLiteral("e")).replace("\"e\"", "\"&e;\"")))
        << QStringLiteral("DTD");
    // Without a document type nothing declares e, so this fails as faulty XML and not for its DTD.
    QTest::newRow("undeclared entity")
        << totalinfo(info(basicTableXml(QStringLiteral("e")).replace("\"e\"", "\"&e;\""))) << QStringLiteral("XML");
    QTest::newRow("table without attributes")
        << totalinfo(good + info("<table>\r\n<record/>\r\n</table>\r\n")) << QStringLiteral("没有表名属性");
    // The replacement relies on the helper writing A0102 with the value x in exactly this form; if
    // that changes, the file stays valid and the row fails.
    QTest::newRow("field without its value")
        << totalinfo(good + info(basicTableXml(QStringLiteral("李四")).replace("<field fieldname=\"A0102\" fieldvalue=\"x\"/>",
                                                                          "<field fieldname=\"A0102\"/>")))
        << QStringLiteral("第 1 条记录：字段元素应有字段名和字段值两个属性");
    QTest::newRow("basic record too short")
        << totalinfo(good + info(recordXml(QStringLiteral("ZJA01"), {{"A0100", "1"}, {"A0101", "李四"}, {"A0102", "ls"}})))
        << QStringLiteral("至少应有 31 个");
    // A sub-row needs the key of its expert, which is known only after the basic table has been
    // read; hence the fixed order.
    QTest::newRow("sub-table before the basic table")
        << totalinfo(good + info(recordXml(QStringLiteral("ZJA08"), {{"A0800", "1"}, {"A0837", "1"}, {"A0804", "1"}, {"A0807", "1"}, {"A0814", "1"}})
                                 + basicTableXml(QStringLiteral("李四"))))
        << QStringLiteral("表 ZJA08：该表出现在专家的基本信息（ZJA01）之前");
    // The expected text spells out the whole position: second expert, table, first record and
    // field, each counted from 1.
    QTest::newRow("unknown basic field")
        << totalinfo(good + info(basicTableXml(QStringLiteral("李四")).replace("fieldname=\"A01F29\"", "fieldname=\"A01F30\"")))
        << QStringLiteral("第 2 位专家，表 ZJA01，第 1 条记录，字段 A01F30：不是数据表 zja01 的列");
    // Far deeper than any exchange file: read without descending the stack.
    QTest::newRow("elements nested eight million deep")
        << totalinfo(good + info("<table tablename=\"ZJA99\">" + QByteArray("<a>").repeated(8000000)))
        << QStringLiteral("嵌套");
    // Both experts are complete and valid when the second root element turns up, so nothing may be
    // kept before the file has been read to its end.
    QTest::newRow("garbage after the document")
        << complete + "<totalinfo/>" << QStringLiteral("XML");
}

void TestExchangeImport::hostileFilesChangeNothing()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, reason);
    ExchangeFolder f;
    QVERIFY(f.opened);
    // The database is not empty, so a partial import would show whether it added rows or changed
    // existing ones.
    addFullExpert(f.state.db, QStringLiteral("张三"), QStringLiteral("省科技厅"), samplePhoto());
    const QStringList before = snapshot(f.state.db);
    f.state.currentExpertKey = 1;
    const ImportOutcome outcome = importXml(f, xml, QStringLiteral("坏文件.xml"));
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.message.contains(reason), qPrintable(outcome.message));
    QVERIFY2(outcome.message.contains(QStringLiteral("坏文件.xml")), qPrintable(outcome.message));
    // Every refusal has to name a place in the file, whichever check it came from.
    QVERIFY(outcome.message.contains(QStringLiteral("第 ")));
    // Holds for the 10 MB field name too, so no part of the file may enter the message at full
    // length.
    QVERIFY(outcome.message.size() < 1000);
    QCOMPARE(snapshot(f.state.db), before);
    // A refused file changes nothing: the expert shown stays the current one.
    QCOMPARE(f.state.currentExpertKey, qint64(1));
    // The connection still works.
    QVERIFY(f.state.db.exec(QStringLiteral("insert into zja01 (A0101) values ('后来者')")));
}

void TestExchangeImport::importFileShowsMessages()
{
    ExchangeFolder f;
    QVERIFY(f.opened);
    ScriptedPrompter prompter;
    // An empty path is what a cancelled file chooser leaves: nothing is imported and nothing is
    // said.
    QVERIFY(!importFile(f.state, prompter, QString()));
    QVERIFY(prompter.shown.isEmpty());
    const QString path = f.folder.filePath(QStringLiteral("a.xml"));
    writeBytes(path, totalinfo(info(basicTableXml(QStringLiteral("张三")))));
    QVERIFY(importFile(f.state, prompter, path));
    // The file has only a basic table, so the message ends after the line for the experts.
    QCOMPARE(prompter.shown, QStringList{QStringLiteral("数据成功导入数据库\n新增专家 1 位，更新专家 0 位")});
    prompter.reset();
    QVERIFY(!importFile(f.state, prompter, f.folder.filePath(QStringLiteral("none.xml"))));
    QCOMPARE(prompter.shown.size(), 1);
    QVERIFY(prompter.last().startsWith(QStringLiteral("无法打开文件")));
}

namespace {
// Stops the work at its first report after the first expert.
class StoppingProgress : public ProgressSink {
public:
    void begin(const QString&, qint64 total) override { this->total = total; }
    // Goes on while nothing has been done yet and answers false as soon as the work reports
    // progress above 0.
    bool advance(qint64 done) override { return done <= 0; }
    void end() override { ended = true; }
    qint64 total = 0;
    bool ended = false;
};
}  // namespace

void TestExchangeImport::stoppedImportKeepsNothing()
{
    ExchangeFolder f;
    QVERIFY(f.opened);
    const QStringList before = snapshot(f.state.db);
    const QString path = f.folder.filePath(QStringLiteral("b.xml"));
    // Two experts, so the stop falls between them, with the first already read.
    const QByteArray xml = totalinfo(info(basicTableXml(QStringLiteral("张三"))) + info(basicTableXml(QStringLiteral("李四"))));
    writeBytes(path, xml);
    StoppingProgress progress;
    const ImportOutcome outcome = importExchangeFile(f.state, path, &progress);
    // A stop is told apart from a failure: cancelled is set, and ok stays false in both cases.
    QVERIFY(outcome.cancelled);
    QVERIFY(!outcome.ok);
    // Progress is measured in bytes of the file, not in experts, whose number is not known before
    // reading.
    QCOMPARE(progress.total, qint64(xml.size()));
    // end is called after a stop as well, so a progress window would not be left standing.
    QVERIFY(progress.ended);
    // The expert read before the stop is undone too: an import is kept whole or not at all.
    QCOMPARE(snapshot(f.state.db), before);
}

// No window is opened here, as messages go to a scripted prompter, so the tests run without a
// display.
QTEST_GUILESS_MAIN(TestExchangeImport)
#include "test_exchange_import.moc"
