/*
 * Runs SQL through SQLite's C interface on the connection that Qt has opened. The constructor
 * prepares a statement once; each run then binds values, steps, reads columns and resets. Texts
 * and bytes are mostly bound and read without copying, so the bound values must outlive the run,
 * and a view from utf8() or bytes() must be used before the next step.
 */
#include "sqlite_statement.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <sqlite3.h>

#include "store/database.h"

namespace qarnet {

sqlite3* sqliteHandleOf(Database& db)
{
    // The driver hands its handle out inside a QVariant. The type name is compared before the
    // cast, because another driver's handle would be a pointer to something else.
    const QVariant handle = db.connection().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql) : m_db(db)
{
    // The length is given in bytes, two for each UTF-16 unit. SQLITE_PREPARE_PERSISTENT tells
    // SQLite that the statement will be kept and run many times.
    if (m_db && sqlite3_prepare16_v3(m_db, sql.utf16(), int(sql.size() * sizeof(char16_t)), SQLITE_PREPARE_PERSISTENT,
                                     &m_statement, nullptr)
            != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

SqliteStatement::~SqliteStatement()
{
    // Finalizing a null statement does nothing, so a failed preparation needs no case of its own.
    sqlite3_finalize(m_statement);
}

void SqliteStatement::bind(int position, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString: {
        // A reference to the string inside the variant, not a copy: SQLITE_STATIC makes SQLite
        // keep the bare pointer, which must stay good as long as the caller's value does.
        const QString& text = *static_cast<const QString*>(value.constData());
        if (text.isNull())
            sqlite3_bind_null(m_statement, position);
        else
            sqlite3_bind_text16(m_statement, position, text.utf16(), int(text.size() * sizeof(char16_t)),
                                SQLITE_STATIC);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray& bytes = *static_cast<const QByteArray*>(value.constData());
        if (bytes.isNull())
            sqlite3_bind_null(m_statement, position);
        else
            sqlite3_bind_blob64(m_statement, position, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_STATIC);
        return;
    }
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
        sqlite3_bind_int64(m_statement, position, value.toLongLong());
        return;
    case QMetaType::Double:
        sqlite3_bind_double(m_statement, position, value.toDouble());
        return;
    default:
        // A null of some other type is bound as NULL too, not as the empty text its toString()
        // would give.
        if (!value.isValid() || value.isNull()) {
            sqlite3_bind_null(m_statement, position);
            return;
        }
        // Anything else as its text, kept alive by SQLite's own copy.
        const QString text = value.toString();
        sqlite3_bind_text16(m_statement, position, text.utf16(), int(text.size() * sizeof(char16_t)),
                            SQLITE_TRANSIENT);
    }
}

void SqliteStatement::bind(int position, const BoundValue& value)
{
    const QByteArray& bytes = value.bytes();
    switch (value.kind()) {
    case BoundValue::Kind::Null:
        sqlite3_bind_null(m_statement, position);
        return;
    case BoundValue::Kind::Integer:
        sqlite3_bind_int64(m_statement, position, value.integer());
        return;
    case BoundValue::Kind::Text:
        if (bytes.isNull())
            sqlite3_bind_null(m_statement, position);
        else
            sqlite3_bind_text64(m_statement, position, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_STATIC,
                                SQLITE_UTF8);
        return;
    case BoundValue::Kind::Blob:
        if (bytes.isNull())
            sqlite3_bind_null(m_statement, position);
        else
            sqlite3_bind_blob64(m_statement, position, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_STATIC);
        return;
    }
}

bool SqliteStatement::step(bool* row)
{
    // SQLITE_DONE returns true with *row false, so a caller can tell the end of the rows from a
    // failure.
    const int result = sqlite3_step(m_statement);
    *row = result == SQLITE_ROW;
    return result == SQLITE_ROW || result == SQLITE_DONE;
}

void SqliteStatement::reset()
{
    // sqlite3_reset() keeps the bindings. Without the second call a position left unbound in the
    // next run would take the old value, through a pointer that may be stale.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

SqliteStatement::Type SqliteStatement::type(int column) const
{
    return static_cast<Type>(sqlite3_column_type(m_statement, column));
}

double SqliteStatement::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

QByteArray SqliteStatement::utf8(int column) const
{
    // The text is fetched before its length, since fetching may convert the value and the length
    // must be that of the converted form. fromRawData() copies nothing.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return QByteArray::fromRawData(text, sqlite3_column_bytes(m_statement, column));
}

QString SqliteStatement::text16(int column) const
{
    const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(m_statement, column));
    // SQLite counts bytes and QString counts UTF-16 units: 6 bytes are 3 units. fromUtf16()
    // copies, so this result outlives the next step.
    return QString::fromUtf16(text, sqlite3_column_bytes16(m_statement, column) / qsizetype(sizeof(char16_t)));
}

QByteArray SqliteStatement::bytes(int column) const
{
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    return QByteArray::fromRawData(data, sqlite3_column_bytes(m_statement, column));
}

qint64 SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QByteArray SqliteStatement::textOrNull(int column) const
{
    // The type is asked first, because it is no longer defined once a fetch has converted the
    // value.
    if (sqlite3_column_type(m_statement, column) != SQLITE_TEXT)
        return QByteArray();
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    const int bytes = sqlite3_column_bytes(m_statement, column);
    return bytes > 0 && text ? QByteArray(text, bytes) : QByteArray("");
}

qint64 SqliteStatement::lastInsertRowid() const
{
    return sqlite3_last_insert_rowid(m_db);
}

QString SqliteStatement::error() const
{
    // sqliteHandleOf() gives nullptr for other drivers and the constructor then prepares nothing,
    // so SQLite has no message to ask for.
    if (!m_db)
        return QStringLiteral("数据库连接不是 SQLite");
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

}  // namespace qarnet
