// Page 0's statements without any widget: the expert's row, the namesakes,
// the key of a new expert, the photo rows, and refused statements.
#include <QHash>
#include <QTest>

#include "app_folder.h"
#include "mainwindow/basic_fields.h"
#include "mainwindow/basic_record.h"
#include "store/database.h"
#include "store/expert_tables.h"
#include "utf8_text.h"

using namespace qarnet;

namespace {

using qarnet::testing::u;

// Gives the place of a column in basicFields(), or -1 when no field has it. The same number serves
// as an index into the values of BasicRow, so read() has to return its values in the order of
// basicFields().
int indexOf(const char* column)
{
    int index = 0;
    for (const BasicField& field : basicFields()) {
        if (QLatin1String(field.column) == QLatin1String(column))
            return index;
        ++index;
    }
    return -1;
}

// An input missing from the hash yields a default-constructed string, so a test names just the
// inputs it cares about. forInsert chooses between two conversions that differ: "Z,S" in txtA0102
// becomes "ZS" for an insert and stays "Z,S" for an update.
QVariantList valuesOf(const QHash<QString, QString>& inputs, bool forInsert)
{
    return basicColumnValues([&inputs](const QString& input) { return inputs.value(input); }, forInsert);
}

}  // namespace

// QtTest runs init() before and cleanup() after each test function and each data row, so every
// case starts on a new folder and database. Counts and keys therefore never depend on what another
// case stored.
class BasicRecordTest : public QObject {
    Q_OBJECT
private:
    // Declared before m_db because members are destroyed in reverse order: the database goes
    // first, then the folder its file lies in.
    std::unique_ptr<qarnet::testing::AppFolder> m_folder;
    std::unique_ptr<Database> m_db;

    QVariant scalar(const QString& sql, const QVariantList& values = {}) { return m_db->scalar(sql, values).value(); }

private slots:
    // A failed check in here makes QtTest skip the test function, so no test runs on a database
    // that did not open.
    void init()
    {
        m_folder = std::make_unique<qarnet::testing::AppFolder>();
        m_db = std::make_unique<Database>();
        QString error;
        QVERIFY2(m_db->open(m_folder->databasePath(), &error), qPrintable(error));
    }
    void cleanup()
    {
        // The database is released before the folder that holds its file.
        m_db.reset();
        m_folder.reset();
    }

    // Inserted and updated results have their own columns because the two statements clean the
    // same text differently. A quote in txtA0112 survives the insert and is dropped by the update,
    // while in comA0141A it is the other way round.
    void insertAndUpdateTakeTheirValues_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("updated");
        QTest::newRow("name") << "txtA0101" << u("张,三") << "A0101" << u("张三") << u("张三");
        QTest::newRow("native place detail") << "txtA0112" << u("某'县") << "A0112" << u("某'县") << u("某县");
        QTest::newRow("initials") << "txtA0102"
                                  << "Z,S"
                                  << "A0102"
                                  << "ZS"
                                  << "Z,S";
        // Two steps show here: the text is cut before "--", leaving 0'1, and then the insert drops
        // the quote to give 01 while the update keeps it.
        QTest::newRow("first party") << "comA0141A" << u("0'1--党员") << "A0141A"
                                     << "01"
                                     << "0'1";
        // The comma goes in both cases, but only the insert trims the blanks at the ends.
        QTest::newRow("department") << "txtA01F15" << u(" 科,室 ") << "A01F15" << u("科室") << u(" 科室 ");
        QTest::newRow("post-doctoral") << "comA0159" << u("是") << "A0159" << u("是") << u("是");
        QTest::newRow("sex") << "comA0104" << u("1--男") << "A0104"
                             << "1"
                             << "1";
        QTest::newRow("empty") << "txtA01F06"
                               << ""
                               << "A01F06"
                               << ""
                               << "";
    }
    void insertAndUpdateTakeTheirValues()
    {
        QFETCH(QString, input);
        QFETCH(QString, typed);
        QFETCH(QString, column);
        QFETCH(QString, inserted);
        QFETCH(QString, updated);
        const BasicRecord record(*m_db);
        // Every expert gets a name, even where the row is about another input. In the "name" row
        // both pairs have the key txtA0101, and the later pair replaces the first.
        const QHash<QString, QString> inputs{{QStringLiteral("txtA0101"), u("某人")}, {input, typed}};
        const InsertedExpert expert = record.insert(valuesOf(inputs, true));
        QVERIFY2(expert.ok, qPrintable(expert.error));
        // A column name cannot be bound as a parameter, so it is put into the text; the key is
        // bound.
        const QString select = QStringLiteral("select %1 from zja01 where A0100 = ?").arg(column);
        const QVariant stored = scalar(select, {expert.key});
        // The comparison below could not tell NULL from an empty text, since a null QVariant also
        // turns into an empty string.
        QVERIFY(!stored.isNull());  // an empty input stores the empty text
        QCOMPARE(stored.toString(), inserted);
        // The update starts again from the typed inputs, not from the stored text, so its own
        // conversion is what gets checked.
        QVERIFY(record.update(expert.key, valuesOf(inputs, false)).ok);
        QCOMPARE(scalar(select, {expert.key}).toString(), updated);

        const BasicRow row = record.read(expert.key);
        QVERIFY(row.ok && row.found);
        QCOMPARE(row.values.at(indexOf(column.toLatin1().constData())).toString(), updated);
    }

    // The name is not unique: two inserts with identical values both succeed, and the second gets
    // a higher key, which is then the largest in zja01.
    void aNewExpertGetsItsOwnKeyBesideANamesake()
    {
        const BasicRecord record(*m_db);
        const QHash<QString, QString> inputs{{QStringLiteral("txtA0101"), u("王五")}};
        QCOMPARE(record.namesakes(u("王五")).count, qint64(0));
        const InsertedExpert first = record.insert(valuesOf(inputs, true));
        const InsertedExpert second = record.insert(valuesOf(inputs, true));
        QVERIFY(first.ok && second.ok);
        QVERIFY(second.key > first.key);
        QCOMPARE(scalar(QStringLiteral("select max(A0100) from zja01")).toLongLong(), second.key);
        const Namesakes namesakes = record.namesakes(u("王五"));
        QVERIFY(namesakes.ok);
        QCOMPARE(namesakes.count, qint64(2));

        // A key without a row is no error: read() answers ok with found false. The key 100 above
        // the largest one is certain to have no row.
        QVERIFY(!record.read(0).found);
        QVERIFY(record.read(second.key + 100).ok);
        QVERIFY(!record.read(second.key + 100).found);
    }

    // The last argument of storePhoto() decides between adding a row (true) and replacing the
    // picture in the present one (false).
    void photoRowsAreAddedAndReplaced()
    {
        const BasicRecord record(*m_db);
        const qint64 key = record.insert(valuesOf({{QStringLiteral("txtA0101"), u("赵六")}}, true)).key;
        QVERIFY(key > 0);
        StoredPhoto photo = record.photo(key);
        QVERIFY(photo.ok);
        QVERIFY(!photo.found);

        QVERIFY(record.storePhoto(key, QByteArray("first"), true).ok);
        // A new photo row gets 1 in A4807, and A4827 holds the number of bytes as a real number:
        // "first" has 5, hence 5.0.
        QCOMPARE(scalar(QStringLiteral("select A4807 || '/' || A4827 from zja48 where A4800 = ?"), {key}).toString(),
                 QStringLiteral("1/5.0"));
        // Moves A4807 away from its initial 1, so that a replacement done by deleting and
        // inserting again would be noticed.
        QVERIFY(m_db->exec(QStringLiteral("update zja48 set A4807 = '7'")));
        // A replacement keeps the row and its A4807; only the picture and its size change.
        QVERIFY(record.storePhoto(key, QByteArray("second!"), false).ok);
        QCOMPARE(scalar(QStringLiteral("select count(*) from zja48 where A4800 = ?"), {key}).toInt(), 1);
        // The two sevens have different sources: the first was set by the statement above, the
        // second is the length of "second!".
        QCOMPARE(scalar(QStringLiteral("select A4807 || '/' || A4827 from zja48")).toString(), QStringLiteral("7/7.0"));
        photo = record.photo(key);
        QVERIFY(photo.found);
        QCOMPARE(photo.bytes, QByteArray("second!"));

        // Of several rows the last picture before an empty row is shown.
        QVERIFY(record.storePhoto(key, QByteArray("third"), true).ok);
        QVERIFY(m_db->exec(QStringLiteral("insert into zja48 (A4800, A4804) values (?, null)"), {key}));
        QVERIFY(record.storePhoto(key, QByteArray("fourth"), true).ok);
        // The rows now hold "second!", "third", null and "fourth" in the order they were added.
        // Reading stops at the null, so neither the first nor the very last picture is returned.
        QCOMPARE(record.photo(key).bytes, QByteArray("third"));
    }

    void deletingAnExpertEmptiesEveryExpertTableOfItsRowsOrNone()
    {
        const BasicRecord record(*m_db);
        const qint64 gone = record.insert(valuesOf({{QStringLiteral("txtA0101"), u("甲")}}, true)).key;
        const qint64 kept = record.insert(valuesOf({{QStringLiteral("txtA0101"), u("乙")}}, true)).key;
        // Gives both experts one row in each further table; zja01 is passed over because insert()
        // has already made their rows there.
        for (const ExpertTable& table : expertTables()) {
            if (table.name == QLatin1String("zja01"))
                continue;
            for (const qint64 key : {gone, kept})
                QVERIFY(m_db->exec(QStringLiteral("insert into %1 (%2) values (?)").arg(table.name, table.expertColumn),
                                   {key}));
        }
        // Adds up the expert's rows over all of expertTables(). With one row in each table the sum
        // equals the number of tables, 16, so a table added to that list changes the expected
        // figures too.
        auto rowsOf = [&](qint64 key) {
            int rows = 0;
            for (const ExpertTable& table : expertTables())
                rows += scalar(
                            QStringLiteral("select count(*) from %1 where %2 = ?").arg(table.name, table.expertColumn),
                            {key})
                            .toInt();
            return rows;
        };
        QCOMPARE(rowsOf(gone), 16);

        // A table that refuses: nothing of the expert goes.
        QVERIFY(m_db->exec(QStringLiteral(
            "create trigger keep_cj before delete on tbl_cj begin select raise(abort, 'refused by the test'); end")));
        const BasicOutcome refused = record.deleteExpert(gone);
        QVERIFY(!refused.ok);
        QVERIFY2(refused.error.contains(QStringLiteral("refused by the test")), qPrintable(refused.error));
        QCOMPARE(rowsOf(gone), 16);

        QVERIFY(m_db->exec(QStringLiteral("drop trigger keep_cj")));
        QVERIFY(record.deleteExpert(gone).ok);
        QCOMPARE(rowsOf(gone), 0);
        // The second expert shows that the deletion is limited to one key and does not empty whole
        // tables.
        QCOMPARE(rowsOf(kept), 16);
    }

    void refusedStatementsAreReportedWithTheirReason()
    {
        const BasicRecord record(*m_db);
        const QVariantList values = valuesOf({{QStringLiteral("txtA0101"), u("钱七")}}, true);
        // This expert has to be stored before the triggers exist: the insert would be refused
        // afterwards, and an update trigger fires only for a row that is there.
        const qint64 key = record.insert(values).key;
        QVERIFY(key > 0);
        for (const char* table : {"zja01", "zja48"})
            for (const char* when : {"insert", "update"})
                QVERIFY(m_db->exec(QStringLiteral("create trigger refuse_%1_%2 before %1 on %2 "
                                                  "begin select raise(abort, 'refused by the test'); end")
                                       .arg(QLatin1String(when), QLatin1String(table))));
        const InsertedExpert inserted = record.insert(values);
        const BasicOutcome updated = record.update(key, valuesOf({{QStringLiteral("txtA0101"), u("孙八")}}, false));
        // zja48 has no row yet, so its update trigger cannot fire here. The refusal shows that
        // asking for a replacement without a row still reports a failure.
        const BasicOutcome photo = record.storePhoto(key, QByteArray("x"), false);
        // A braced list in a range-based for needs elements of one type, so the InsertedExpert is
        // cast to its base BasicOutcome.
        for (const BasicOutcome& outcome : {static_cast<const BasicOutcome&>(inserted), updated, photo}) {
            QVERIFY(!outcome.ok);
            QVERIFY2(outcome.error.contains(QStringLiteral("refused by the test")), qPrintable(outcome.error));
        }
        // One name alone proves two things: the refused insert added no second row, and the
        // refused update did not change 钱七 to 孙八.
        QCOMPARE(scalar(QStringLiteral("select group_concat(A0101) from zja01")).toString(), u("钱七"));
        QCOMPARE(scalar(QStringLiteral("select count(*) from zja48")).toInt(), 0);

        // A read that fails is not an expert that does not exist.
        QVERIFY(m_db->exec(QStringLiteral("alter table zja48 rename to gone48")));
        QVERIFY(!record.photo(key).ok);
        QVERIFY(m_db->exec(QStringLiteral("alter table zja01 rename to gone01")));
        const BasicRow row = record.read(key);
        QVERIFY(!row.ok);
        QVERIFY2(row.error.contains(QStringLiteral("zja01")), qPrintable(row.error));
        QVERIFY(!record.namesakes(u("钱七")).ok);
    }
};

QTEST_MAIN(BasicRecordTest)
#include "test_basic_record.moc"
