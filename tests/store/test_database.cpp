/*
 * Checks the database layer against real SQLite files: which files it refuses to open, what the
 * delivered database contains, how keys are numbered, how code texts are looked up, how
 * transactions end and how code lists are filled and selected. Each slot that needs the delivered
 * database makes its own AppFolder and Database and writes its extra rows there. Expected counts
 * are those of the delivered data and have to change along with it.
 */
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "app_folder.h"
#include "store/database.h"
#include "ui/code_list.h"

using namespace qarnet;
using qarnet::testing::AppFolder;

class DatabaseTest : public QObject {
    Q_OBJECT
private slots:
    void refusesFilesThatAreNotOurs()
    {
        QTemporaryDir dir;
        // SQLite creates a missing file when it opens one for writing, so a mistyped path would
        // leave an empty database behind unless open looks first.
        const QString missing = dir.filePath(QStringLiteral("missing.db"));
        Database db;
        QString error;
        QVERIFY(!db.open(missing, &error));
        QVERIFY(error.contains(QStringLiteral("找不到数据库文件")));
        QVERIFY2(!QFile::exists(missing), "opening must never create the file");

        const QString text = dir.filePath(QStringLiteral("text.db"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("this is not a database at all, just some words to fill a page");
        file.close();
        QVERIFY(!db.open(text, &error));
        QVERIFY2(error.contains(QStringLiteral("不是专家数据库")), qPrintable(error));

        const QString foreign = dir.filePath(QStringLiteral("foreign.db"));
        {
            // A proper SQLite file with one of the required tables, so neither the file format nor
            // zja01 is the reason for refusal, only the tables it lacks.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
            other.setDatabaseName(foreign);
            QVERIFY(other.open());
            QSqlQuery(other).exec(QStringLiteral("create table zja01 (a0100 integer)"));
            other.close();
        }
        // Comes after the block because Qt wants no QSqlDatabase object left on a connection when
        // it is removed; the inner scope ends the life of other.
        QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
        QVERIFY(!db.open(foreign, &error));
        QVERIFY2(error.contains(QStringLiteral("缺少数据表")), qPrintable(error));
    }

    void deliveredDatabaseHoldsTheCodeTables()
    {
        AppFolder folder;
        QVERIFY(folder.isValid());
        Database db;
        QString error;
        QVERIFY2(db.open(folder.databasePath(), &error), qPrintable(error));
        const struct {
            const char* set;
            int rows;
        } sets[] = {{"1", 4}, {"2", 58}, {"5", 3533}, {"15", 3354}, {"6", 284}, {"7", 291}};
        // A failed query gives an empty optional, and value() throws on that, so it cannot pass
        // for a count of zero.
        for (const auto& set : sets)
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from code03 where code0300 = ?"),
                               {QLatin1String(set.set)}).value().toInt(), set.rows);
        const int prefectures = db.scalar(QStringLiteral("select count(*) from code03 where code0300 = '20'")).value().toInt();
        QVERIFY(prefectures > 300 && prefectures < 400);
        QVERIFY(db.scalar(QStringLiteral("select count(*) from zjxxlb")).value().toInt() > 0);
        QVERIFY(db.scalar(QStringLiteral("select count(*) from jgb01")).value().toInt() > 0);
        QCOMPARE(db.scalar(QStringLiteral("select count(distinct dwlx) from tbl_tbdw")).value().toInt(), 6);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from zja01")).value().toInt(), 0);
        // Looks only at the prefix that names the hash format, so the stored password may change
        // without breaking the test.
        QVERIFY(db.scalar(QStringLiteral("select qx0101 from qx01 where qx0100 = 'zjcj'")).value()
                    .toString().startsWith(QStringLiteral("$argon2id$")));
        QCOMPARE(db.scalar(QStringLiteral("pragma user_version")).value().toInt(), 2);
    }

    void keysAreNeverReusedAndGoPast32767()
    {
        AppFolder folder;
        Database db;
        QVERIFY(db.open(folder.databasePath()));
        // 40000 lies beyond a signed 16-bit number, so a key squeezed into one anywhere on the way
        // would come back different.
        QVERIFY(db.exec(QStringLiteral("insert into zja01 (A0100, A0101) values (40000, 'a')")));
        QVERIFY(db.exec(QStringLiteral("insert into zja01 (A0101) values ('b')")));
        QCOMPARE(db.scalar(QStringLiteral("select A0100 from zja01 where A0101 = 'b'")).value().toLongLong(), 40001);
        QVERIFY(db.exec(QStringLiteral("delete from zja01 where A0101 = 'b'")));
        QVERIFY(db.exec(QStringLiteral("insert into zja01 (A0101) values ('c')")));
        // Row 40001 was deleted and 40000 is the highest key left. Numbering by highest key plus
        // one would give 40001 again; 40002 shows that used keys are remembered.
        QCOMPARE(db.scalar(QStringLiteral("select A0100 from zja01 where A0101 = 'c'")).value().toLongLong(), 40002);
    }

    void lookupReadsEachCodeSetOnce()
    {
        AppFolder folder;
        Database db;
        QVERIFY(db.open(folder.databasePath()));
        QCOMPARE(db.codeTexts().lookup(QStringLiteral("1"), QStringLiteral("1")), QString::fromUtf8("男性"));
        // Taken after the first lookup, which may read set 1 from the table. From here a second
        // code, an unknown code and a null code must all be answered without another statement.
        const int before = db.statementCount();
        QCOMPARE(db.codeTexts().lookup(QStringLiteral("1"), QStringLiteral("2")), QString::fromUtf8("女性"));
        QCOMPARE(db.codeTexts().lookup(QStringLiteral("1"), QStringLiteral("77")), QString());
        QCOMPARE(db.codeTexts().lookup(QStringLiteral("1"), QVariant()), QString());
        QCOMPARE(db.statementCount(), before);
        // An empty code set looks in the organisations.
        QCOMPARE(db.codeTexts().lookup(QString(), QStringLiteral("006")), QString::fromUtf8("省教育厅"));
        // A code listed twice gives the text of the row read last.
        QVERIFY(db.exec(QStringLiteral("insert into code03 values ('99', 'x', 'first')")));
        QVERIFY(db.exec(QStringLiteral("insert into code03 values ('99', 'x', 'second')")));
        QCOMPARE(db.codeTexts().lookup(QStringLiteral("99"), QStringLiteral("x")), QStringLiteral("second"));
    }

    void transactionRollsBackWhenNotCommitted()
    {
        AppFolder folder;
        Database db;
        QVERIFY(db.open(folder.databasePath()));
        {
            // The inner scope ends without a commit, so the destructor has to undo the insert. The
            // insert itself is checked, which means that the count of 0 below cannot come from a
            // row that never went in.
            Transaction transaction(db);
            QVERIFY(transaction.isActive());
            QVERIFY(db.exec(QStringLiteral("insert into zja01 (A0101) values (?)"), {QStringLiteral("x")}));
        }
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from zja01")).value().toInt(), 0);
    }

    void listsShowAndSelectCodes()
    {
        AppFolder folder;
        Database db;
        QVERIFY(db.open(folder.databasePath()));
        QVERIFY(db.exec(QStringLiteral("insert into code03 values ('98', ' 2 ', ' 两边有空格 ')")));
        QVERIFY(db.exec(QStringLiteral("insert into code03 values ('98', '02', 'x')")));
        QWidget mainWindow;
        mainWindow.setObjectName(QStringLiteral("Form1"));
        // The window owns the list as its parent and deletes it at the end of the slot.
        auto* list = new CodeList(&mainWindow);
        list->setObjectName(QStringLiteral("comA01F03"));
        QVERIFY(getcom(db, list, QStringLiteral("code03"), QStringLiteral("98")));
        // Sorted by the stored code (" 2 " before "02"), listed without the blanks.
        QCOMPARE(list->items(), (QStringList{QString::fromUtf8("2--两边有空格"), QStringLiteral("02--x")}));

        // The stored code is " 2 " with blanks, yet the trimmed "2" selects it, and "02" is not
        // taken for the same code.
        selectByCode(list, QStringLiteral("2"));
        QCOMPARE(list->currentText(), QString::fromUtf8("2--两边有空格"));
        // An unknown code, and below it a null one, leaves the selection as it was instead of
        // clearing it.
        selectByCode(list, QStringLiteral("77"));
        QCOMPARE(list->currentText(), QString::fromUtf8("2--两边有空格"));
        selectByCode(list, QVariant());
        QCOMPARE(list->currentText(), QString::fromUtf8("2--两边有空格"));
        // Matches the part after the "--", here the x of "02--x".
        selectByText(list, QStringLiteral("x"));
        QCOMPARE(list->currentText(), QStringLiteral("02--x"));

        // The main window's category list offers all codes; the query window's only the top level.
        QVERIFY(getcom(db, list, QStringLiteral("code03"), QStringLiteral("5")));
        // Exactly the row count of set 5, so filling the list again has replaced the two items of
        // set 98.
        QCOMPARE(list->count(), 3533);
        QWidget queryWindow;
        queryWindow.setObjectName(QStringLiteral("Form2"));
        auto* top = new CodeList(&queryWindow);
        top->setObjectName(QStringLiteral("comA01F03Z"));
        QVERIFY(getcom(db, top, QStringLiteral("code03"), QStringLiteral("5"), CodeLevels::TopLevel));
        QVERIFY(top->count() > 50 && top->count() < 100);
        // The code is the part before the first "--"; a top level code ends in five zeros.
        for (const QString& item : top->items())
            QVERIFY(item.section(QStringLiteral("--"), 0, 0).endsWith(QStringLiteral("00000")));
    }
};

// The lists and windows are widgets, which need the full application object that this macro
// creates.
QTEST_MAIN(DatabaseTest)
#include "test_database.moc"
