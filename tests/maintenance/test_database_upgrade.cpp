/*
 * Runs the database upgrade on files in the older layout, on files spoiled in one respect and on a
 * file already in the current layout. Each case takes a text snapshot of data and schema, calls
 * upgradeDatabase() through a FakeHost, and compares the snapshots and the messages shown. A
 * successful run may change only declared types, funding values and the version number; a refused
 * run must change nothing. The last case covers the notice given at start-up for an older file.
 */
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "fake_host.h"
#include "old_layout_folder.h"
#include "maintenance/database_upgrade.h"
#include "maintenance/maintenance_commands.h"

using namespace qarnet;
using qarnet::testing::FakeHost;
using qarnet::testing::OldLayoutFolder;

namespace {
const QString kSuccess = QStringLiteral("数据库升级成功");

// Column 1 of the table_info result is the name. Rows come in table order, so comparing two of
// these lists also detects columns that changed places.
QStringList columnNames(Database& db, const QString& table)
{
    QStringList names;
    QSqlQuery query = db.select(QStringLiteral("pragma table_info(%1)").arg(table)).value();
    while (query.next())
        names << query.value(1).toString();
    return names;
}

// Every value of a table with its storage class (SQLite's quote()), row by
// row; `skip` leaves one column out.
QStringList dump(Database& db, const QString& table, const QString& skip = QString())
{
    // quote() makes the storage class visible: the text 12 becomes '12' with quotes, the number 12
    // stays bare, and null becomes the word NULL. As it never returns null, joining with || cannot
    // turn a whole row into null.
    QStringList quotedColumns;
    for (const QString& column : columnNames(db, table)) {
        if (column.compare(skip, Qt::CaseInsensitive) != 0)
            quotedColumns << QStringLiteral("quote(%1)").arg(column);
    }
    QStringList rows;
    // The fixed rowid order makes two dumps comparable line by line, and a row whose rowid changed
    // its place shows up as a difference.
    QSqlQuery query = db.select(QStringLiteral("select %1 from %2 order by rowid")
                                    .arg(quotedColumns.join(QStringLiteral(" || '|' || ")), table)).value();
    while (query.next())
        rows << query.value(0).toString();
    return rows;
}

// The column to skip applies to tbl_cdkyxm alone. Each table's rows follow a line with its name,
// so equal rows in different tables cannot be confused.
QStringList dumpAll(Database& db, const QString& skipFunding = QString())
{
    QStringList all;
    for (const QString& table : Database::requiredTables())
        all << table + QLatin1Char(':')
                << dump(db, table, table == QLatin1String("tbl_cdkyxm") ? skipFunding : QString());
    return all;
}

// Includes the creating SQL, so a changed column type or index definition shows as well as an
// added or dropped object. Indexes SQLite makes itself have null there, which becomes an empty
// last field.
QStringList schema(Database& db)
{
    QStringList entries;
    QSqlQuery query = db.select(QStringLiteral("select type, name, tbl_name, sql from sqlite_master order by type, name")).value();
    while (query.next())
        entries << QStringList{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                               query.value(3).toString()}.join(QLatin1Char('|'));
    return entries;
}

// Gives an empty string when the column does not exist, which then fails against an expected type.
QString declaredType(Database& db, const QString& table, const QString& column)
{
    QSqlQuery query = db.select(QStringLiteral("pragma table_info(%1)").arg(table)).value();
    while (query.next()) {
        if (query.value(1).toString().compare(column, Qt::CaseInsensitive) == 0)
            return query.value(2).toString();
    }
    return QString();
}
}  // namespace

class DatabaseUpgradeTest : public QObject {
    Q_OBJECT
private slots:
    void olderFileUpgradedTwiceKeepsItsData()
    {
        OldLayoutFolder folder;
        QVERIFY(folder.isValid());
        FakeHost host(folder.path());
        QVERIFY2(host.opened, qPrintable(host.openError));
        Database& db = host.db();
        QCOMPARE(layoutVersion(db), 1);
        QVERIFY(isOlderLayout(db));
        // The funding column jf is left out because the upgrade converts its values; it is checked
        // separately below.
        const QStringList before = dumpAll(db, QStringLiteral("jf"));
        const QStringList columnsBefore = columnNames(db, QStringLiteral("tbl_cdkyxm"));

        upgradeDatabase(host);
        QCOMPARE(host.scripted.shown, QStringList{kSuccess});
        QCOMPARE(layoutVersion(db), kCurrentLayoutVersion);
        QVERIFY(!isOlderLayout(db));
        const struct {
            const char* table;
            const char* column;
            const char* type;
        } retyped[] = {{"tbl_cdkyxm", "xmmc", "TEXT(200)"}, {"tbl_cdkyxm", "xmly", "TEXT(200)"},
                       {"tbl_cj", "cjmc", "TEXT(200)"},     {"tbl_cj", "rddw", "TEXT(200)"},
                       {"zja14", "a1404", "TEXT(200)"},     {"zja14", "a1411", "TEXT(200)"},
                       {"tbl_cdkyxm", "jf", "DOUBLE"}};
        for (const auto& column : retyped)
            QCOMPARE(declaredType(db, QLatin1String(column.table), QLatin1String(column.column)),
                     QLatin1String(column.type));
        // A column outside the list above must keep the type it had.
        QCOMPARE(declaredType(db, QStringLiteral("tbl_cdkyxm"), QStringLiteral("xmbh")), QStringLiteral("TEXT"));
        QCOMPARE(columnNames(db, QStringLiteral("tbl_cdkyxm")), columnsBefore);

        // Every value but the funding is exactly as it was, storage class included.
        QCOMPARE(dumpAll(db, QStringLiteral("jf")), before);
        // Numbers held as text became numbers; blanks became no value.
        QCOMPARE(dump(db, QStringLiteral("tbl_cdkyxm")).size(), 4);
        // typeof() tells a real number from text that merely looks like one, which the value alone
        // would not show.
        QSqlQuery funding = db.select(QStringLiteral("select id, typeof(jf), jf from tbl_cdkyxm order by id")).value();
        QStringList seen;
        while (funding.next())
            seen << QStringLiteral("%1 %2 %3").arg(funding.value(0).toString(), funding.value(1).toString(),
                                                 funding.value(2).toString());
        // A null reads as an empty string, hence the trailing space in "3 null ". The 30 prints
        // without decimals, but its type shows it is stored as real.
        QCOMPARE(seen, (QStringList{"1 real 12.5", "2 real 30", "3 null ", "4 null "}));

        // Indexes stay, and keys are not reused: the counter goes on from 9.
        QVERIFY(schema(db).filter(QStringLiteral("ix_tbl_cdkyxm_a0100")).size() == 1);
        QVERIFY(schema(db).filter(QStringLiteral("ix_zja14_a1400")).size() == 1);
        QVERIFY(schema(db).filter(QStringLiteral("ix_tbl_cj_a0100")).size() == 1);
        // Working tables with this suffix must not remain after the upgrade.
        QVERIFY(schema(db).filter(QStringLiteral("__upgrade")).isEmpty());

        const QStringList afterFirst = dumpAll(db);
        const QStringList schemaAfterFirst = schema(db);
        // The second run meets a file already upgraded: it reports success again but must leave
        // both data and schema untouched.
        upgradeDatabase(host);
        QCOMPARE(host.scripted.shown, (QStringList{kSuccess, kSuccess}));
        QCOMPARE(dumpAll(db), afterFirst);
        QCOMPARE(schema(db), schemaAfterFirst);

        QVERIFY(db.exec(QStringLiteral("insert into tbl_cdkyxm (a0100, xmmc, jf) values (1, '新项目', 3.5)")));
        // The four rows have ids 1 to 4, so a counter rebuilt from the rows would give 5; 10
        // proves the old counter of 9 was carried over.
        QCOMPARE(db.scalar(QStringLiteral("select max(id) from tbl_cdkyxm")).value().toInt(), 10);
        QVERIFY(db.exec(QStringLiteral("insert into zja14 (a1400) values (1)")));
        QCOMPARE(db.scalar(QStringLiteral("select max(id) from zja14")).value().toInt(), 3);
    }

    void refusedUpgradeChangesNothing_data()
    {
        // `setup` spoils the older file before the upgrade, and `named` lists the pieces the error
        // message must contain so that the user can find the offending row or column.
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("funding in words")
            << QStringList{"insert into tbl_cdkyxm (id, a0100, jf) values (5, 1, '十二万')"}
            << QStringList{"tbl_cdkyxm", "jf", "id 5", "十二万"};
        QTest::newRow("funding with a comma")
            << QStringList{"insert into tbl_cdkyxm (id, a0100, jf) values (6, 1, '1,5')"}
            << QStringList{"id 6", "1,5"};
        // The text has the form of a number, but its value overflows a double to infinity, so it
        // has to be refused and not stored.
        QTest::newRow("funding beyond a double")
            << QStringList{"insert into tbl_cdkyxm (id, a0100, jf) values (7, 1, '1e999')"}
            << QStringList{"id 7", "1e999"};
        // Bytes have no readable text to quote, so only the row's id is expected in the message.
        QTest::newRow("funding as bytes")
            << QStringList{"insert into tbl_cdkyxm (id, a0100, jf) values (8, 1, x'00ff')"}
            << QStringList{"id 8"};
        QTest::newRow("column missing")
            << QStringList{"alter table tbl_cj drop column rddw"} << QStringList{"tbl_cj", "rddw"};
        // The name is already taken when the upgrade reaches zja14, so the failure comes after
        // other tables were worked on and shows whether that work is undone.
        QTest::newRow("a refused statement late in the work")
            << QStringList{"create table zja14__upgrade (x)"} << QStringList{"zja14"};
    }
    void refusedUpgradeChangesNothing()
    {
        QFETCH(QStringList, setup);
        QFETCH(QStringList, named);
        OldLayoutFolder folder(setup);
        QVERIFY(folder.isValid());
        FakeHost host(folder.path());
        QVERIFY2(host.opened, qPrintable(host.openError));
        Database& db = host.db();
        const QStringList before = dumpAll(db);
        const QStringList schemaBefore = schema(db);

        upgradeDatabase(host);
        // Exactly one message: a refusal must not be followed by the success text.
        QCOMPARE(host.scripted.shown.size(), 1);
        const QString message = host.scripted.last();
        QVERIFY2(message.startsWith(QStringLiteral("数据库升级没有完成")) && message.endsWith(QStringLiteral("数据库没有改变")),
                 qPrintable(message));
        for (const QString& part : named)
            QVERIFY2(message.contains(part), qPrintable(message));
        QCOMPARE(dumpAll(db), before);
        QCOMPARE(schema(db), schemaBefore);
        // The version must stay at 1, or the file would no longer be recognised as older and the
        // upgrade would not be offered again.
        QCOMPARE(layoutVersion(db), 1);
    }

    void currentLayoutIsLeftAsItIs()
    {
        FakeHost host;
        Database& db = host.db();
        QVERIFY(db.exec(QStringLiteral("insert into tbl_cdkyxm (a0100, xmmc, jf) values (1, '项目', 12.5)")));
        // Both snapshots are taken after the insert, so they already include the new row.
        const QStringList schemaBefore = schema(db);
        const QStringList before = dumpAll(db);
        QVERIFY(!isOlderLayout(db));
        upgradeDatabase(host);
        QCOMPARE(host.scripted.shown, QStringList{kSuccess});
        QCOMPARE(schema(db), schemaBefore);
        QCOMPARE(dumpAll(db), before);
        QCOMPARE(layoutVersion(db), kCurrentLayoutVersion);

        // A file from a newer program keeps its version number.
        QVERIFY(db.exec(QStringLiteral("pragma user_version = 3")));
        upgradeDatabase(host);
        QCOMPARE(host.scripted.last(), kSuccess);
        // Writing kCurrentLayoutVersion unconditionally would fail here by lowering the 3.
        QCOMPARE(layoutVersion(db), 3);
    }

    void startUpTellsOnlyAnOlderFile()
    {
        OldLayoutFolder folder;
        FakeHost older(folder.path());
        tellIfOlderLayout(older.db(), older.scripted);
        QCOMPARE(older.scripted.shown.size(), 1);
        QVERIFY(older.scripted.last().contains(QStringLiteral("数据库升级")));
        upgradeDatabase(older);
        // Drops the start-up notice and the upgrade's success message, so the next check sees only
        // what the second call shows.
        older.scripted.reset();
        tellIfOlderLayout(older.db(), older.scripted);
        QVERIFY(older.scripted.shown.isEmpty());

        FakeHost current;
        tellIfOlderLayout(current.db(), current.scripted);
        QVERIFY(current.scripted.shown.isEmpty());
    }
};

QTEST_MAIN(DatabaseUpgradeTest)
#include "test_database_upgrade.moc"
