/*
 * Compares the descriptions of the expert tables in the code with the schema of the delivered
 * database. One database is opened for the whole run and only read. The first test matches the
 * sets of table names, the next goes through the columns and keys of each expert table, and the
 * last checks the names used for exchange. Names are compared without regard to case, as SQLite
 * treats them.
 */
#include <QSet>
#include <QSqlQuery>
#include <QTest>

#include "app_folder.h"
#include "store/database.h"
#include "store/expert_tables.h"

using namespace qarnet;
using qarnet::testing::AppFolder;

namespace {

// A set swallows duplicates, so callers also compare sizes where a name listed twice must not go
// unnoticed.
QSet<QString> lowered(const QStringList& names)
{
    QSet<QString> set;
    for (const QString& name : names)
        set.insert(name.toLower());
    return set;
}

}  // namespace

// The expert tables are described once; the delivered database is made from
// data/schema.sql, so a table or column added there and not here shows up.
class ExpertTablesTest : public QObject {
    Q_OBJECT
private:
    // Declared before the database so that it is destroyed after it, when the file is no longer in
    // use.
    AppFolder m_folder;
    Database m_db;

private slots:
    // Qt Test runs this before the other slots and skips them if it fails, so they can rely on an
    // open database.
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QString error;
        QVERIFY2(m_db.open(m_folder.databasePath(), &error), qPrintable(error));
    }

    void everyTableOfTheSchemaIsDescribed()
    {
        // The name filter leaves out SQLite's own tables, such as sqlite_sequence, which exists as
        // soon as a table uses AUTOINCREMENT.
        QSqlQuery query = m_db
                              .select(QStringLiteral(
                                  "select name from sqlite_master where type = 'table' and name not like 'sqlite%'"))
                              .value();
        QVERIFY2(query.isActive(), qPrintable(m_db.lastError()));
        QStringList inSchema;
        while (query.next())
            inSchema << query.value(0).toString();
        QVERIFY(!inSchema.isEmpty());

        QStringList described = referenceTables();
        for (const ExpertTable& table : expertTables())
            described << table.name;
        QCOMPARE(lowered(described).size(), described.size());  // none twice
        QCOMPARE(lowered(inSchema), lowered(described));
        // The list that open checks a file against must name the same tables, or a database
        // lacking one could be accepted.
        QCOMPARE(lowered(Database::requiredTables()), lowered(described));
    }

    void columnsAreTheSchemasColumns_data()
    {
        QTest::addColumn<QString>("table");
        for (const ExpertTable& table : expertTables())
            QTest::newRow(qPrintable(table.name)) << table.name;
    }

    void columnsAreTheSchemasColumns()
    {
        QFETCH(QString, table);
        const ExpertTable* described = expertTable(table);
        QVERIFY(described);
        QCOMPARE(expertTable(table.toUpper()), described);

        QStringList declared;
        QString primaryKey;
        QSqlQuery info = m_db.select(QStringLiteral("select name, pk from pragma_table_info(?)"), {table}).value();
        QVERIFY2(info.isActive(), qPrintable(m_db.lastError()));
        while (info.next()) {
            declared << info.value(0).toString();
            if (info.value(1).toInt() > 0)
                primaryKey = info.value(0).toString();
        }
        QStringList expected = described->columns;
        // The counter may be left out of the described columns, but the schema always declares it,
        // so it is added before comparing.
        if (described->hasCounter() && !expected.contains(described->counter, Qt::CaseInsensitive))
            expected << described->counter;
        QCOMPARE(lowered(declared), lowered(expected));
        // Catches a column described twice, which the comparison of sets above would let through.
        QCOMPARE(declared.size(), expected.size());

        // The expert column comes first, as exchange records carry it.
        QCOMPARE(described->columns.first().toLower(), described->expertColumn.toLower());
        // The counter is the table's numbered key; tables without one have none.
        QCOMPARE(primaryKey.toLower(), described->counter.toLower());
        if (described->hasCounter()) {
            // This comparison is case-sensitive, unlike the others: a table name spelled
            // differently from the schema finds no statement, and the check below fails.
            const QString sql =
                m_db.scalar(QStringLiteral("select sql from sqlite_master where name = ?"), {table}).value().toString();
            QVERIFY2(sql.contains(QStringLiteral("AUTOINCREMENT"), Qt::CaseInsensitive), qPrintable(sql));
        }
        QVERIFY(described->holds(described->expertColumn.toUpper()));
        QVERIFY(!described->holds(QStringLiteral("no_such_column")));
    }

    void exchangeNamesAreDistinct()
    {
        QSet<QString> names;
        for (const ExpertTable& table : expertTables()) {
            QVERIFY2(!table.exchangeName.isEmpty(), qPrintable(table.name));
            names.insert(table.exchangeName);
        }
        // The set is smaller than the list as soon as two tables share an exchange name.
        QCOMPARE(names.size(), expertTables().size());
        QCOMPARE(expertTables().first().name, QStringLiteral("zja01"));
        // code03 is in the database but is not an expert table, so the lookup must return null for
        // it.
        QVERIFY(!expertTable(QStringLiteral("code03")));
    }
};

QTEST_MAIN(ExpertTablesTest)
#include "test_expert_tables.moc"
