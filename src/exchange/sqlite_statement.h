#pragma once
// A statement prepared on the database's own SQLite handle, for the import's
// hot path: binding a value costs no text and no lookup (Qt's binding builds
// a placeholder name for each bound value, a fifth of an import's time).
// Values are bound as Qt's SQLite driver binds them: a null text or null
// bytes as NULL, texts as text, bytes as a blob, integers as integers.
#include <QByteArray>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace qarnet {

class Database;

// The SQLite handle of the connection, or nullptr when it is not SQLite.
sqlite3* sqliteHandleOf(Database& db);

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isPrepared() const { return m_statement != nullptr; }

    // Binds `value` at `position` (from 1). The value must live until the
    // statement has been stepped and reset.
    void bind(int position, const QVariant& value);
    // Steps once: true with `*row` set when it ran; false on failure.
    bool step(bool* row);
    // Ready to be bound and run again; every binding cleared.
    void reset();

    enum class Type { Integer = 1, Real = 2, Text = 3, Blob = 4, Null = 5 };  // SQLite's numbers
    Type type(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    // The stored text as UTF-8, and as SQLite turns it into UTF-16.
    QByteArray utf8(int column) const;
    QString text16(int column) const;
    // The stored bytes; the view is good until the next step.
    QByteArray bytes(int column) const;
    // The column's text, or a null variant when it holds anything else.
    QVariant textOrNull(int column) const;

    // The rowid of the last row inserted through the connection.
    qint64 lastInsertRowid() const;
    // Why the last preparation or step failed.
    QString error() const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

}  // namespace qarnet
