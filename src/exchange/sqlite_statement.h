#pragma once
// A statement prepared on the database's own SQLite handle, for the import's
// hot path: binding a value costs no text and no lookup (Qt's binding builds
// a placeholder name for each bound value, a fifth of an import's time).
// Values are bound as Qt's SQLite driver binds them: a null text or null
// bytes as NULL, texts as text, bytes as a blob, integers as integers.
// The import binds its texts as the UTF-8 it read (BoundValue), which SQLite
// stores without converting them.
#include <QByteArray>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace qarnet {

class Database;

// A value to bind: NULL, an integer, a text as UTF-8 or bytes. A null array
// binds NULL; an empty text binds the empty text ''.
class BoundValue {
public:
    enum class Kind { Null, Integer, Text, Blob };
    BoundValue() = default;
    BoundValue(qint64 integer) : m_kind(Kind::Integer), m_integer(integer) {}
    static BoundValue text(QByteArray utf8) { return BoundValue(Kind::Text, std::move(utf8)); }
    static BoundValue blob(QByteArray bytes) { return BoundValue(Kind::Blob, std::move(bytes)); }

    Kind kind() const { return m_kind; }
    qint64 integer() const { return m_integer; }
    const QByteArray& bytes() const { return m_bytes; }  // of a text or a blob
    // A text that is not null: it is stored as text and compares as text.
    bool isText() const { return m_kind == Kind::Text && !m_bytes.isNull(); }

private:
    BoundValue(Kind kind, QByteArray bytes) : m_kind(kind), m_bytes(std::move(bytes)) {}
    Kind m_kind = Kind::Null;
    qint64 m_integer = 0;
    QByteArray m_bytes;
};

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
    // Binds `value` without copying its bytes: they must live until the
    // statement has been stepped and reset.
    void bind(int position, const BoundValue& value);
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
    // The column's text as UTF-8, copied, or a null array when it holds
    // anything else (the empty text is an empty array, not a null one).
    QByteArray textOrNull(int column) const;

    // The rowid of the last row inserted through the connection.
    qint64 lastInsertRowid() const;
    // Why the last preparation or step failed.
    QString error() const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

}  // namespace qarnet
