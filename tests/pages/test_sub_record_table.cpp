// The record statements of the sub-record pages without any widget: a list
// page keyed by id, the family page keyed by its sequence number, and the
// single-record pages, with refused statements reported and nothing written.
#include <QHash>
#include <QTest>

#include "app_folder.h"
#include "pages/page_description.h"
#include "pages/page_statements.h"
#include "pages/sub_record_table.h"
#include "pages/typed_value.h"
#include "store/database.h"
#include "utf8_text.h"

using namespace qarnet;
using namespace qarnet::pages;

namespace {

using qarnet::testing::u;

using Inputs = QHash<QString, QString>;

// Builds the values a page would write: the insert columns when adding, otherwise the update
// columns. Each box is looked up in inputs by name, and a name the hash lacks gives a null
// QString, so a test lists just the boxes it cares about and the others count as left empty.
ColumnValues valuesOf(const PageDescription& page, bool adding, const Inputs& inputs)
{
    return columnValues(page, adding ? page.insertColumns : page.updateColumns,
                        [&inputs](const char* name) { return inputs.value(QString::fromUtf8(name)); });
}

// The comma in the school is there on purpose: the insert strips it and the update keeps it, so
// the stored text tells which column list was used. Coded boxes hold "code--text", and the empty
// comA0837 checks that a degree left out is listed as empty text.
const Inputs kEducation = {
    {"txtA0804", "198209"},
    {"txtA0807", "198607"},
    {"comA0801", u("11--博士研究生毕业")},
    {"comA0837", ""},
    {"comA0831", u("1--毕业")},
    {"chkA08F01", "1"},
    {"chkA08F02", "0"},
    {"txtA0814", u("北京大学,物理系")},
};

// Takes the hash by value, so kEducation stays as it is for the next call. An existing name has
// its value replaced and a new one is added.
Inputs with(Inputs inputs, const QString& name, const QString& value)
{
    inputs.insert(name, value);
    return inputs;
}

}  // namespace

// QtTest calls init and cleanup around every test function and every data row, so each starts with
// an empty folder, a new database and two experts. Triggers or renamed tables left by one row
// never reach the next.
class SubRecordTableTest : public QObject {
    Q_OBJECT
private:
    // Declared before m_db, since members are destroyed in reverse order: the database is closed
    // before the folder that holds its file goes.
    std::unique_ptr<qarnet::testing::AppFolder> m_folder;
    std::unique_ptr<Database> m_db;
    qint64 m_expert = 0;
    qint64 m_other = 0;

    // Returns the new expert's key, or 0 when the insert is refused. The key is read back as the
    // highest A0100, which is the new row's as long as keys grow with each insert.
    qint64 addExpert(const QString& name)
    {
        if (!m_db->exec(QStringLiteral("insert into zja01 (A0101) values (?)"), {name}))
            return 0;
        return m_db->scalar(QStringLiteral("select max(A0100) from zja01")).value().toLongLong();
    }
    int count(const QString& sql, const QVariantList& values = {}) { return m_db->scalar(sql, values).value().toInt(); }

private slots:
    void init()
    {
        m_folder = std::make_unique<qarnet::testing::AppFolder>();
        m_db = std::make_unique<Database>();
        QString error;
        QVERIFY2(m_db->open(m_folder->databasePath(), &error), qPrintable(error));
        m_expert = addExpert(u("张三"));
        m_other = addExpert(u("李四"));
        // A refused insert shows up here as 0. The keys must also differ, or the tests that leave
        // the other expert's rows alone would prove nothing.
        QVERIFY(m_expert > 0 && m_other > m_expert);
    }
    void cleanup()
    {
        // The database has to close first, because its file lies in the folder removed next.
        m_db.reset();
        m_folder.reset();
    }

    // Three rows go in: two for m_expert, starting 198209 and 199001, and one for m_other with the
    // same content as the first. The equal content makes a statement that reaches the wrong expert
    // visible in the counts below.
    void idListInsertsListsLoadsUpdatesAndDeletes()
    {
        const PageDescription& page = *pageDescription(3);
        const SubRecordTable table(page, *m_db);
        QVERIFY(table.insert(m_expert, valuesOf(page, true, kEducation)).ok);
        QVERIFY(table.insert(m_expert, valuesOf(page, true, with(kEducation, "txtA0804", "199001"))).ok);
        QVERIFY(table.insert(m_other, valuesOf(page, true, kEducation)).ok);

        const ListedRows listed = table.listRows(m_expert);
        QVERIFY(listed.ok);
        QCOMPARE(listed.rows.size(), size_t(2));
        // id, period, education level's text, degree's text, school (stripped on insert).
        const QString firstId = listed.rows.at(0).at(0);
        // mid(1) leaves out the id, which the database assigns. Start and end are joined into one
        // period, code 11 is listed by its text, and the school has lost its comma.
        QCOMPARE(listed.rows.at(0).mid(1),
                 (QStringList{"198209-198607", u("博士研究生毕业"), "", u("北京大学物理系")}));
        QCOMPARE(listed.rows.at(1).at(1), QStringLiteral("199001-198607"));
        QVERIFY(listed.rows.at(0).at(0).toLongLong() < listed.rows.at(1).at(0).toLongLong());

        // The columns the grid lacks: completion by its text, the flags as digits.
        const StoredColumns stored = table.storedColumns(firstId);
        // ok tells whether the statement ran and found whether it met a row. The unknown id 99999
        // below therefore gives ok without found, not an error.
        QVERIFY(stored.ok && stored.found);
        QCOMPARE(stored.texts, (QStringList{u("毕业"), "1", "0"}));
        QVERIFY(table.storedColumns(QStringLiteral("99999")).ok);
        QVERIFY(!table.storedColumns(QStringLiteral("99999")).found);

        // The update names its row by id and keeps the school's comma.
        QVERIFY(
            table.update(m_expert, firstId, valuesOf(page, false, with(kEducation, "txtA0814", u("清华,大学")))).ok);
        // One match among three rows shows that the update reached neither the expert's second
        // education nor the other expert's.
        QCOMPARE(count(QStringLiteral("select count(*) from zja08 where a0814 = ?"), {u("清华,大学")}), 1);
        QCOMPARE(table.listRows(m_other).rows.at(0).at(4), u("北京大学物理系"));

        QVERIFY(table.remove(m_expert, firstId).ok);
        QCOMPARE(table.listRows(m_expert).rows.size(), size_t(1));
        QCOMPARE(table.listRows(m_other).rows.size(), size_t(1));
    }

    // Key 0 stands for no expert. Reads with it must succeed and come back empty even though a row
    // with that key exists, so the stray row is inserted first to make the check mean something.
    void noExpertListsNoRows()
    {
        const PageDescription& page = *pageDescription(3);
        const SubRecordTable table(page, *m_db);
        QVERIFY(table.insert(0, valuesOf(page, true, kEducation)).ok);  // a stray row of key 0
        const ListedRows listed = table.listRows(0);
        QVERIFY(listed.ok);
        QVERIFY(listed.rows.empty());
        QVERIFY(!table.record(0).found);
    }

    // Sequence numbers are text, so "10" sorts before "2". They are unique within one expert at
    // most, which is why update and remove need the expert's key beside the number.
    void sequenceListIsOrderedAsTextAndKeyedByNumber()
    {
        const PageDescription& page = *pageDescription(11);
        const SubRecordTable table(page, *m_db);
        // The sequence number is left out here and added for each insert through with().
        const Inputs member = {{"txtA3601", u("成员")},
                               {"comA3604", u("10--配偶")},
                               {"txtA3607", "19600101"},
                               {"comA3627", u("01--中国共产党党员")},
                               {"txtA3611", u("某厂,工人")}};
        // Inserted as 2, 10, 1, so neither the order of insertion nor a numeric sort (1, 2, 10)
        // could give the expected 1, 10, 2.
        for (const char* number : {"2", "10", "1"})
            QVERIFY(table.insert(m_expert, valuesOf(page, true, with(member, "txtA36F01", number))).ok);
        QVERIFY(table.insert(m_other, valuesOf(page, true, with(member, "txtA36F01", "1"))).ok);

        const ListedRows listed = table.listRows(m_expert);
        QVERIFY(listed.ok);
        QStringList numbers;
        for (const QStringList& row : listed.rows)
            numbers << row.at(0);
        QCOMPARE(numbers, (QStringList{"1", "10", "2"}));
        QCOMPARE(listed.rows.at(0).mid(1),
                 (QStringList{u("成员"), u("配偶"), "19600101", u("中国共产党党员"), u("某厂工人")}));

        // The number names the row within the expert; the other expert's 1 stays.
        QVERIFY(
            table.update(m_expert, QStringLiteral("1"), valuesOf(page, false, with(member, "txtA3611", u("某校,教师"))))
                .ok);
        // Two rows carry the number 1, one for each expert, and exactly one of them may have
        // changed.
        QCOMPARE(count(QStringLiteral("select count(*) from zja36 where a3611 = ?"), {u("某校,教师")}), 1);
        QVERIFY(table.remove(m_expert, QStringLiteral("1")).ok);
        QCOMPARE(table.listRows(m_expert).rows.size(), size_t(2));
        QCOMPARE(table.listRows(m_other).rows.size(), size_t(1));
    }

    // The insert on this page adds a row each time, so an expert can have several addresses
    // although the page shows one. Reading takes the first, while update and remove work on all of
    // them and get an empty row key.
    void singleRecordShowsTheFirstAndWritesTheExpertsRecord()
    {
        const PageDescription& address = *pageDescription(2);
        const SubRecordTable table(address, *m_db);
        // An expert without an address is a successful read with found false, which sets an empty
        // page apart from a failed one.
        ShownRecord shown = table.record(m_expert);
        QVERIFY(shown.ok);
        QVERIFY(!shown.found);

        QVERIFY(table.insert(m_expert, valuesOf(address, true, {{"txtA3711", u(" 第一处 ")}, {"txtA3727", " a@b.cn "}}))
                    .ok);
        QVERIFY(table.insert(m_expert, valuesOf(address, true, {{"txtA3711", u("第二处")}})).ok);
        shown = table.record(m_expert);
        QVERIFY(shown.found);
        // Boxes in load order; the e-mail address keeps its blanks.
        QCOMPARE(shown.texts.at(1), u("第一处"));
        QCOMPARE(shown.texts.at(3), QStringLiteral(" a@b.cn "));
        QCOMPARE(shown.texts.at(0), QString());  // written empty, shown empty

        // The update writes every record of the expert, the delete removes them.
        QVERIFY(table.update(m_expert, QString(), valuesOf(address, false, {{"txtA3714", "310000"}})).ok);
        QCOMPARE(count(QStringLiteral("select count(*) from zja37 where a3714 = '310000'")), 2);
        QVERIFY(table.remove(m_expert, QString()).ok);
        QCOMPARE(count(QStringLiteral("select count(*) from zja37")), 0);
    }

    // Here a second insert replaces the first record, unlike on the address page. The apostrophe
    // in the second text must come back unchanged, so it may neither be stripped nor end the SQL
    // text early.
    void summaryInsertOverwritesTheExpertsRecord()
    {
        const PageDescription& summary = *pageDescription(10);
        const SubRecordTable table(summary, *m_db);
        QVERIFY(table.insert(m_expert, valuesOf(summary, true, {{"txtZjzj0201", u("一,二")}})).ok);
        QVERIFY(table.insert(m_expert, valuesOf(summary, true, {{"txtZjzj0201", u("三'四")}})).ok);
        QCOMPARE(count(QStringLiteral("select count(*) from zjzj02 where zjzj0200 = ?"), {m_expert}), 1);
        QCOMPARE(table.record(m_expert).texts.at(0), u("三'四"));
    }

    // One page for each way of naming a record: by id, by sequence number, by expert alone, and by
    // expert with an insert that overwrites. The table name serves both to build the triggers and
    // to be looked for in the error.
    void refusedStatementsAreReportedWithTheirReason_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("table");
        QTest::newRow("id list") << 3 << "zja08";
        QTest::newRow("sequence list") << 11 << "zja36";
        QTest::newRow("single record") << 2 << "zja37";
        QTest::newRow("overwritten record") << 10 << "zjzj02";
    }
    void refusedStatementsAreReportedWithTheirReason()
    {
        QFETCH(int, page);
        QFETCH(QString, table);
        const PageDescription& description = *pageDescription(page);
        const SubRecordTable records(description, *m_db);
        // One set of inputs serves all four pages. Boxes a page asks for that are not in it come
        // out empty, which is enough for a row to exist.
        Inputs inputs = with(kEducation, "txtA36F01", "1");
        // This row has to exist before the triggers do. SQLite fires them for each affected row,
        // so an update or delete that matched nothing would succeed instead of being refused.
        QVERIFY(records.insert(m_expert, valuesOf(description, true, inputs)).ok);
        const int before = count(QStringLiteral("select count(*) from ") + table);
        // The id is assigned by the database and must be read back; on the family page "1" is the
        // number inserted above.
        const QString rowKey = page == 3 ? records.listRows(m_expert).rows.at(0).at(0) : QStringLiteral("1");

        // arg() fills both places of %1, so "insert" on zja08 gives the trigger refuse_insert
        // before insert on zja08. All three events are covered, so the overwriting insert is
        // refused whichever statement it runs.
        for (const char* when : {"insert", "update", "delete"})
            QVERIFY(m_db->exec(QStringLiteral("create trigger refuse_%1 before %1 on %2 "
                                              "begin select raise(abort, 'refused by the test'); end")
                                   .arg(QLatin1String(when), table)));
        for (const TableOutcome& outcome : {records.insert(m_expert, valuesOf(description, true, inputs)),
                                            records.update(m_expert, rowKey, valuesOf(description, false, inputs)),
                                            records.remove(m_expert, rowKey)}) {
            QVERIFY(!outcome.ok);
            QVERIFY2(outcome.error.contains(QStringLiteral("refused by the test")), qPrintable(outcome.error));
        }
        // Catches a row added or removed in spite of the reported error.
        QCOMPARE(count(QStringLiteral("select count(*) from ") + table), before);

        // A read that fails is no empty page.
        QVERIFY(m_db->exec(QStringLiteral("alter table %1 rename to gone").arg(table)));
        const ListedRows listed = records.listRows(m_expert);
        const ShownRecord shown = records.record(m_expert);
        // Only the read that fits the page's shape is judged. The casts to the common base are
        // needed because the two results have different types, which the conditional operator
        // could not otherwise join.
        const TableOutcome& read = description.shape == PageShape::SingleRecord
            ? static_cast<const TableOutcome&>(shown)
            : static_cast<const TableOutcome&>(listed);
        QVERIFY(!read.ok);
        QVERIFY2(read.error.contains(table), qPrintable(read.error));
        if (page == 3)
            QVERIFY(!records.storedColumns(rowKey).ok);
    }

    // Each row gives a treatment, the typed text, the value expected and the state. Where the
    // state is not Value, the value column is just a filler and is not compared.
    void typedTextBecomesTheColumnValue_data()
    {
        QTest::addColumn<Treatment>("how");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("state");
        const int value = int(TypedValue::State::Value);
        // Strip removes commas, apostrophes and double quotes but keeps the blanks at both ends;
        // the next row shows that TrimStrip drops those too.
        QTest::newRow("strip") << Treatment::Strip << u(" 甲,'乙\" ") << QVariant(u(" 甲乙 ")) << value;
        QTest::newRow("trim then strip") << Treatment::TrimStrip << u(" 甲,乙 ") << QVariant(u("甲乙")) << value;
        QTest::newRow("trim") << Treatment::Trim << u(" 甲,乙 ") << QVariant(u("甲,乙")) << value;
        QTest::newRow("as typed") << Treatment::AsTyped << u(" 甲,乙 ") << QVariant(u(" 甲,乙 ")) << value;
        // A null QString must come out as an empty text, so that an empty box is written as '' and
        // not as null.
        QTest::newRow("empty is no null") << Treatment::AsTyped << QString() << QVariant(QStringLiteral("")) << value;
        // The code is what stands before "--". Text without it, as in the next row, is taken
        // whole.
        QTest::newRow("code") << Treatment::CodeOf << u("11--博士") << QVariant(QStringLiteral("11")) << value;
        QTest::newRow("typed code") << Treatment::CodeOf << u("北京") << QVariant(u("北京")) << value;
        // The code is cut out first, giving 0'1, and then loses its apostrophe, giving 01.
        QTest::newRow("code then strip") << Treatment::CodeThenStrip << u("0'1--党员") << QVariant("01") << value;
        QTest::newRow("flag ticked") << Treatment::FlagDigit << "1" << QVariant("1") << value;
        QTest::newRow("flag unticked") << Treatment::FlagDigit << "0" << QVariant("0") << value;
        QTest::newRow("flag or absent, ticked") << Treatment::FlagOrAbsent << "1" << QVariant("1") << value;
        // Unlike FlagDigit, which gives "0", an unticked box here yields no value at all.
        QTest::newRow("flag or absent, unticked")
            << Treatment::FlagOrAbsent << "0" << QVariant() << int(TypedValue::State::Absent);
        QTest::newRow("number") << Treatment::AsNumber << " 12.5 " << QVariant(12.5) << value;
        QTest::newRow("no number") << Treatment::AsNumber << u("十") << QVariant()
                                   << int(TypedValue::State::NotANumber);
        QTest::newRow("empty number") << Treatment::AsNumber << "" << QVariant() << int(TypedValue::State::NotANumber);
        // 1e999 is beyond the range of a double, so it is refused like text that is no number.
        QTest::newRow("infinite") << Treatment::AsNumber << "1e999" << QVariant() << int(TypedValue::State::NotANumber);
    }
    void typedTextBecomesTheColumnValue()
    {
        QFETCH(Treatment, how);
        QFETCH(QString, typed);
        QFETCH(QVariant, value);
        QFETCH(int, state);
        const TypedValue result = typedValue(how, typed);
        QCOMPARE(int(result.state), state);
        if (state == int(TypedValue::State::Value)) {
            QCOMPARE(result.value, value);
            // Comparing strings takes null and empty as equal, so the comparison above would let a
            // null pass for an empty text.
            QVERIFY(!result.value.isNull());
        }
    }
};

QTEST_MAIN(SubRecordTableTest)
#include "test_sub_record_table.moc"
