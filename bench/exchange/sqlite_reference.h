#pragma once
// What the sqlite3 command line does with the same rows, as the yardstick of
// the exchange: dumping a unit's rows with its photos written as files, and
// loading the same rows from a script of inserts in one transaction.
#include <QString>

namespace qarnet {
class Database;
}

namespace qarnet::bench {

// A sqlite3 script that writes every exchanged row of the unit's experts into
// `folder`/rows.txt and each photo into `folder` as <name><A4807>.jpg.
void writeDumpScript(const QString& scriptPath, const QString& folder, const QString& unit);

// A sqlite3 script inserting every exchanged row of `db` in one transaction.
void writeLoadScript(Database& db, const QString& scriptPath);

// Runs sqlite3 on `database` with `script` as its input; milliseconds, or -1.
qint64 runSqlite(const QString& database, const QString& script);

}  // namespace qarnet::bench
