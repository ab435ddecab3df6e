/*
 * Builds and caches the SQL statements an import runs again and again. The four public methods
 * differ only in a kind letter and the columns they pass to statement(), which looks up a key made
 * of both and the table, and prepares the text from statementText on a miss. Values are bound by
 * the caller in the order of the column list, so the same columns in another order make another
 * statement.
 */
#include "import_statements.h"

#include <QStringList>

#include "exchange_tables.h"
#include "import_layout.h"
#include "store/database.h"

namespace qarnet {

namespace {

// With columns a and b, "%1 = ?" joined by " and " gives "a = ? and b = ?"; a pattern without %1,
// such as "?", is simply repeated per column.
QString joined(const ImportLayout& layout, const QList<int>& columns, const QString& each, const QString& separator)
{
    QStringList parts;
    for (int column : columns)
        parts << (each.contains(QLatin1String("%1")) ? each.arg(layout.column(column)) : each);
    return parts.join(separator);
}

// Table and column names are put into the text because SQL cannot bind them. Finding and updating
// need at least one column, or the clause would be empty.
QString statementText(char kind, const ImportLayout& layout, const QList<int>& columns)
{
    const QString& table = layout.table().dbTable;
    switch (kind) {
    case 'f':
        return QStringLiteral("select rowid from %1 where %2 order by rowid limit 1")
            .arg(table, joined(layout, columns, QStringLiteral("%1 = ?"), QStringLiteral(" and ")));
    case 'u':
        // The rowid is the last parameter: with two columns it is number 3.
        return QStringLiteral("update %1 set %2 where rowid = ?")
            .arg(table, joined(layout, columns, QStringLiteral("%1 = ?"), QStringLiteral(", ")));
    case 'i':
        // SQLite accepts no empty column list, hence the separate form.
        if (columns.isEmpty())
            return QStringLiteral("insert into %1 default values").arg(table);
        return QStringLiteral("insert into %1 (%2) values (%3)")
            .arg(table, joined(layout, columns, QStringLiteral("%1"), QStringLiteral(", ")),
                 joined(layout, columns, QStringLiteral("?"), QStringLiteral(", ")));
    // The rowid is result column 0 and the text columns follow from 1. The layout must have a key
    // column, as its index is used unchecked.
    default:
        return QStringLiteral("select rowid%1 from %2 where %3 = ? order by rowid")
            .arg(joined(layout, columns, QStringLiteral(", %1"), QString()), table,
                 layout.column(layout.keyColumn()));
    }
}

}  // namespace

SqliteStatement& ImportStatements::statement(char kind, const ImportLayout& layout, const QList<int>& columns)
{
    // The key: the kind, the table and the column numbers.
    QByteArray key;
    key.reserve(1 + int(sizeof(void*)) + 2 * columns.size());
    key.append(kind);
    // The table's address stands for the table, so the object must stay where it is while
    // statements are cached.
    const void* table = &layout.table();
    key.append(reinterpret_cast<const char*>(&table), sizeof table);
    for (int column : columns) {
        // Two bytes per column, low byte first: column 300 becomes 44 and 1. One byte would
        // confuse it with column 44.
        key.append(char(column & 0xFF));
        key.append(char((column >> 8) & 0xFF));
    }
    auto found = m_statements.find(key);
    if (found == m_statements.end()) {
        // Clearing destroys the cached statements, so a reference returned earlier must not be
        // used after a later call.
        if (m_statements.size() > 512)
            m_statements.clear();  // a file of ever-changing field sets must not hoard statements
        auto prepared = std::make_shared<SqliteStatement>(sqliteHandleOf(m_db), statementText(kind, layout, columns));
        m_prepareError.clear();
        if (!prepared->isPrepared())
            m_prepareError = prepared->error();
        found = m_statements.insert(key, prepared);
    } else {
        m_prepareError.clear();
    }
    return **found;
}

SqliteStatement& ImportStatements::find(const ImportLayout& layout, const QList<int>& columns)
{
    return statement('f', layout, columns);
}

SqliteStatement& ImportStatements::update(const ImportLayout& layout, const QList<int>& columns)
{
    return statement('u', layout, columns);
}

SqliteStatement& ImportStatements::insert(const ImportLayout& layout, const QList<int>& columns)
{
    return statement('i', layout, columns);
}

SqliteStatement& ImportStatements::expertRows(const ImportLayout& layout)
{
    return statement('r', layout, layout.textColumns());
}

}  // namespace qarnet
