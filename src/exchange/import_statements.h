#pragma once
// The prepared statements of one import, each made once per table and set of
// columns and used for every record of that shape: no statement text is
// built per record.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>

#include "sqlite_statement.h"

namespace qarnet {

class Database;
class ImportLayout;

class ImportStatements {
public:
    explicit ImportStatements(Database& db) : m_db(db) {}

    // select rowid ... where c1 = ? and c2 = ? ... order by rowid limit 1
    SqliteStatement& find(const ImportLayout& layout, const QList<int>& columns);
    // update ... set c1 = ?, c2 = ? ... where rowid = ?
    SqliteStatement& update(const ImportLayout& layout, const QList<int>& columns);
    // insert into ... (c1, c2 ...) values (?, ? ...), or default values
    SqliteStatement& insert(const ImportLayout& layout, const QList<int>& columns);
    // select rowid and every text column of one expert's rows, by rowid
    SqliteStatement& expertRows(const ImportLayout& layout);

    void clear() { m_statements.clear(); }

    // Why the last statement could not be prepared; empty when it could.
    const QString& prepareError() const { return m_prepareError; }

private:
    SqliteStatement& statement(char kind, const ImportLayout& layout, const QList<int>& columns);

    Database& m_db;
    QHash<QByteArray, std::shared_ptr<SqliteStatement>> m_statements;
    QString m_prepareError;
};

}  // namespace qarnet
