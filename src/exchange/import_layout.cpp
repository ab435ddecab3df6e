/*
 * Reads a table's columns from the database once and then answers, by index, which column a field
 * name stands for. The constructor fills lists that run parallel to the column order, plus a
 * lookup by lower-case name; columnOf tries the expected spelling at that position, then
 * remembered spellings, then the lower-case lookup. If the read fails, no columns are known and
 * every lookup gives -1, so readFailure has to be checked.
 */
#include "import_layout.h"

#include <QSqlQuery>

#include "exchange_tables.h"
#include "store/database.h"

namespace qarnet {

namespace {
// SQLite's rule for a column's affinity, as far as text is concerned.
bool hasTextAffinity(const QString& declaredType)
{
    // INT is tested first because it wins in SQLite: VARCHAR(20) is text, but a type such as
    // CHARINT is an integer.
    const QString type = declaredType.toUpper();
    if (type.contains(QLatin1String("INT")))
        return false;
    return type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB"))
        || type.contains(QLatin1String("TEXT"));
}
}  // namespace

ImportLayout::ImportLayout(Database& db, const ExchangeTable& table) : m_table(&table)
{
    std::optional<QSqlQuery> found = db.select(QStringLiteral("select name, type from pragma_table_info(?)"),
                                               {table.dbTable});
    if (!found)
        m_readFailure = db.lastError();
    while (found && found->next()) {
        const QSqlQuery& info = *found;
        const QString name = info.value(0).toString();
        m_byLowerName.insert(name.toLower(), int(m_columns.size()));
        m_columns << name;
        m_text << hasTextAffinity(info.value(1).toString());
        if (m_text.last())
            m_textColumns << int(m_columns.size() - 1);
    }
    m_keyColumn = m_byLowerName.value(table.keyColumn().toLower(), -1);
    m_counter = m_byLowerName.value(QStringLiteral("id"), -1);
    for (const QString& column : table.columns) {
        // Both lists grow together, even for a column the database lacks (-1), so that position n
        // means the same field in each.
        m_exchangeSpelling << column.toUtf8();
        m_exchangeColumn << m_byLowerName.value(column.toLower(), -1);
    }
}

int ImportLayout::columnOf(qsizetype position, QByteArrayView name)
{
    if (position < m_exchangeSpelling.size() && name == m_exchangeSpelling.at(position))
        return m_exchangeColumn.at(position);
    constexpr qsizetype kLongestName = 256;  // far longer than any column's name
    if (name.size() > kLongestName)
        return -1;
    const QByteArray spelling = name.toByteArray();
    auto found = m_bySpelling.constFind(spelling);
    // A remembered -1 counts as found too, so an unknown name is lower-cased only once.
    if (found != m_bySpelling.constEnd())
        return *found;
    constexpr qsizetype kMostSpellings = 1024;  // a hostile file must not hoard them
    const int column = m_byLowerName.value(QString::fromUtf8(spelling).toLower(), -1);
    if (m_bySpelling.size() < kMostSpellings)
        m_bySpelling.insert(spelling, column);
    return column;
}

}  // namespace qarnet
