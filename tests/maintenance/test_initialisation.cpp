/*
 * Checks the command that empties all expert tables, after the user agrees, and restarts their key
 * counters. The expert tables are filled and the counters pushed forward, then initialiseSystem()
 * runs with a scripted answer, and row counts from before and after are compared. Cancelling or a
 * refused delete must leave everything as it was, page included. The table list here is kept
 * separately from the program's own lists, and the first test holds the two together.
 */
#include <QTest>

#include "fake_host.h"
#include "maintenance/initialisation.h"
#include "maintenance/maintenance_commands.h"

using namespace qarnet;
using qarnet::testing::FakeHost;

namespace {
const QString kQuestion = QStringLiteral("系统初始化将会清除系统中存储的所有数据，是否继续？");

// The expert column of each expert table.
const QList<QPair<QString, QString>> kExpertColumns = {
    {"zja01", "A0101"},    {"zja02", "a0200"},      {"zja06", "a0600"},    {"zja08", "a0800"},
    {"zja11", "a1100"},    {"zja14", "a1400"},      {"zjzj01", "zjzj0100"}, {"zjzj03", "zjzj0300"},
    {"zjzj04", "zjzj0400"}, {"tbl_cdkyxm", "a0100"}, {"tbl_xshy", "a0100"}, {"tbl_cj", "a0100"},
    {"zja36", "a3600"},    {"zja37", "a3700"},      {"zja48", "A4800"},    {"zjzj02", "zjzj0200"},
};
// Tables outside the expert data; their row counts must be the same after every run.
const QStringList kKeptTables = {"code03", "jgb01", "zjxxlb", "tbl_tbdw", "qx01"};

// Three rows in every expert table, with keys well past 1.
void fillExpertTables(FakeHost& host)
{
    for (const auto& [table, column] : kExpertColumns) {
        // Binds 7, 8 and 9 in turn to the table's expert column.
        for (int i = 0; i < 3; ++i)
            QVERIFY2(host.db().exec(QStringLiteral("insert into %1 (%2) values (?)").arg(table, column), {7 + i}),
                     qPrintable(host.db().lastError()));
    }
    // Keys that were used once and deleted must not come back either.
    QVERIFY(host.db().exec(QStringLiteral("update sqlite_sequence set seq = seq + 40")));
}

// Covers expert and kept tables in one map, so a single comparison shows both lost and added rows.
QMap<QString, int> rowCounts(FakeHost& host)
{
    QMap<QString, int> counts;
    for (const auto& entry : kExpertColumns)
        counts[entry.first] = host.count(QStringLiteral("select count(*) from ") + entry.first);
    for (const QString& table : kKeptTables)
        counts[table] = host.count(QStringLiteral("select count(*) from ") + table);
    return counts;
}
}  // namespace

class InitialisationTest : public QObject {
    Q_OBJECT
private slots:
    void theTablesListedAreTheExpertTables()
    {
        QStringList listed = countedExpertTables() + uncountedExpertTables();
        QStringList expected;
        for (const auto& entry : kExpertColumns)
            expected << entry.first;
        // Sorting makes the order irrelevant, while a missing, extra, repeated or differently
        // spelled name still fails.
        listed.sort();
        expected.sort();
        QCOMPARE(listed, expected);
    }

    void cancelDeletesNothing()
    {
        FakeHost host;
        QVERIFY2(host.opened, qPrintable(host.openError));
        fillExpertTables(host);
        const QMap<QString, int> before = rowCounts(host);
        // The scripted false stands for the user pressing cancel at the question.
        host.scripted.answers = {false};
        initialiseSystem(host);
        QCOMPARE(host.scripted.shown, QStringList{kQuestion});
        QCOMPARE(rowCounts(host), before);
        QCOMPARE(host.clearCount, 0);
    }

    void okEmptiesExpertTablesAndRestartsCounters()
    {
        FakeHost host;
        fillExpertTables(host);
        const QMap<QString, int> before = rowCounts(host);
        // A nonzero key is set first so that the check for 0 below proves a reset.
        host.state().currentExpertKey = 8;
        initialiseSystem(host);

        QCOMPARE(host.scripted.shown, QStringList{kQuestion});  // no message at the end
        QCOMPARE(host.clearCount, 1);
        QCOMPARE(host.state().currentExpertKey, qint64(0));  // its key will be given again
        for (const auto& entry : kExpertColumns)
            QVERIFY2(host.count(QStringLiteral("select count(*) from ") + entry.first) == 0, qPrintable(entry.first));
        for (const QString& table : kKeptTables) {
            // A kept table that was empty from the start would pass the comparison below without
            // proving anything.
            QVERIFY2(before[table] > 0, qPrintable(table));
            QCOMPARE(host.count(QStringLiteral("select count(*) from ") + table), before[table]);
        }
        // The first row stored in every counted table gets the key 1 again.
        for (const QString& table : countedExpertTables()) {
            // The search always finds an entry, provided the first test passes: it requires each
            // listed table to be in kExpertColumns.
            const QString expertColumn = std::find_if(kExpertColumns.begin(), kExpertColumns.end(),
                                                      [&](const auto& e) { return e.first == table; })->second;
            // Empty tables alone would not give key 1: a counter of 3 was raised to 43, so without
            // a restart this row would get 44.
            QVERIFY(host.db().exec(QStringLiteral("insert into %1 (%2) values (1)").arg(table, expertColumn)));
            // The numbered key is A0100 in zja01 and id in the other counted tables.
            const QString key = table == QLatin1String("zja01") ? QStringLiteral("A0100") : QStringLiteral("id");
            QVERIFY2(host.db().scalar(QStringLiteral("select max(%1) from %2").arg(key, table)).value().toInt() == 1,
                     qPrintable(table));
        }
    }

    void aRefusedStepChangesNothing()
    {
        FakeHost host;
        fillExpertTables(host);
        // The database refuses to empty one of the last tables.
        QVERIFY(host.db().exec(QStringLiteral(
            "create trigger keep_cj before delete on tbl_cj begin select raise(abort, 'refused'); end")));
        // Taken after the trigger is in place and before the run. Tables emptied ahead of tbl_cj
        // must have their rows back afterwards, which needs one transaction around all the
        // deletes.
        const QMap<QString, int> before = rowCounts(host);
        const int sequences = host.count(QStringLiteral("select count(*) from sqlite_sequence"));
        initialiseSystem(host);
        // The question comes first, then the error, which must name the table that refused.
        QCOMPARE(host.scripted.shown.size(), 2);
        QVERIFY2(host.scripted.last().contains(QStringLiteral("系统初始化没有完成"))
                     && host.scripted.last().contains(QStringLiteral("tbl_cj")),
                 qPrintable(host.scripted.last()));
        QCOMPARE(rowCounts(host), before);
        // The counter entries must survive too, or keys already used could be given out again.
        QCOMPARE(host.count(QStringLiteral("select count(*) from sqlite_sequence")), sequences);
        QCOMPARE(host.clearCount, 0);
    }
};

QTEST_MAIN(InitialisationTest)
#include "test_initialisation.moc"
