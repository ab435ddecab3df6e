/*
 * Prepares and times the sqlite3 command line as a yardstick for the exchange. Two writers produce
 * script files, one that dumps a unit's rows and photos and one that inserts the rows of a
 * database; neither runs anything. The runner then feeds such a script to sqlite3 and returns the
 * elapsed time. Table and column lists come from exchangeTables(), so both scripts follow the
 * tables the exchange uses.
 */
#include "sqlite_reference.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QVariant>
#include <cstdio>

#include "exchange/exchange_tables.h"
#include "store/database.h"

namespace qarnet::bench {

namespace {

// SQL writes a quote inside a text as two quotes: O'Neil becomes 'O''Neil'.
QString quoted(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'\'', QStringLiteral("''"));
    return u'\'' + escaped + u'\'';
}

QString sqlLiteral(const QVariant& value)
{
    // A null QVariant can still carry a type, so this test must precede the switch, or NULL would
    // turn into an empty text or a zero.
    if (value.isNull())
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    // Blobs become hex literals, two digits a byte: the bytes 1 and 32 give X'0120'.
    case QMetaType::QByteArray: return QStringLiteral("X'%1'").arg(QString::fromLatin1(value.toByteArray().toHex()));
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double: return value.toString();
    default: return quoted(value.toString());
    }
}

}  // namespace

void writeDumpScript(const QString& scriptPath, const QString& folder, const QString& unit)
{
    QFile file(scriptPath);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QString script = QStringLiteral(".bail on\n.mode list\n.separator \"\\t\"\n.output %1\n")
                         .arg(folder + QStringLiteral("/rows.txt"));
    for (const ExchangeTable& table : exchangeTables()) {
        QStringList columns;
        for (const QString& column : table.columns) {
            // The photo bytes stay out of the text rows; the last statement of the script writes
            // them to files.
            if (column != QLatin1String("A4804"))
                columns << QStringLiteral("t.") + column;
        }
        if (table.dbTable == QLatin1String("zja01")) {
            script += QStringLiteral("select %1 from zja01 t where t.A01F99 = %2;\n")
                          .arg(columns.join(u','), quoted(unit));
        } else {
            // The unit is stored in zja01 only, so sub-records are picked through the basic row
            // that shares their key.
            script += QStringLiteral("select %1 from %2 t join zja01 e on e.A0100 = t.%3 where e.A01F99 = %4;\n")
                          .arg(columns.join(u','), table.dbTable, table.keyColumn(), quoted(unit));
        }
    }
    // writefile is a function of the sqlite3 shell. Wrapping it in count runs it for each photo
    // but yields a single number instead of a line per file.
    script += QStringLiteral(
                  "select count(writefile(%1 || e.A0101 || p.A4807 || '.jpg', p.A4804)) from zja48 p "
                  "join zja01 e on e.A0100 = p.A4800 where e.A01F99 = %2 and p.A4804 is not null;\n")
                  .arg(quoted(folder + u'/'), quoted(unit));
    file.write(script.toUtf8());
}

void writeLoadScript(Database& db, const QString& scriptPath)
{
    QFile file(scriptPath);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write("BEGIN;\n");
    for (const ExchangeTable& table : exchangeTables()) {
        // The basic key is left for the target to assign, while sub-records carry theirs over, so
        // the script relies on the target numbering experts as `db` did.
        const QStringList columns = table.reading == ImportReading::Basic ? table.columns.mid(1) : table.columns;
        QSqlQuery query = db.select(QStringLiteral("select %1 from %2").arg(columns.join(u','), table.dbTable)).value();
        const QByteArray head =
            QStringLiteral("insert into %1 (%2) values (").arg(table.dbTable, columns.join(u',')).toUtf8();
        // Each row is written out as its own statement, so a large unit is never held in memory
        // whole.
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < columns.size(); ++i)
                values << sqlLiteral(query.value(i));
            file.write(head + values.join(u',').toUtf8() + ");\n");
        }
    }
    file.write("COMMIT;\n");
}

qint64 runSqlite(const QString& database, const QString& script)
{
    QProcess sqlite;
    sqlite.setStandardInputFile(script);
    sqlite.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    // Started before the process, so the figure includes launching sqlite3 and reading the script.
    timer.start();
    sqlite.start(QStringLiteral("sqlite3"), {database});
    // The wait has no time limit; it returns false when sqlite3 could not be started.
    if (!sqlite.waitForFinished(-1) || sqlite.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 failed: %s\n", sqlite.readAllStandardError().constData());
        return -1;
    }
    return timer.elapsed();
}

}  // namespace qarnet::bench
