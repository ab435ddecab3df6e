/*
 * Counts the records an import added and updated per table and turns the counts into the closing
 * text. count() makes an entry at a table's first record; the other methods look entries up by
 * database table name, and a table without one counts as 0.
 */
#include "import_summary.h"

#include <QStringList>
#include <algorithm>

#include "exchange_tables.h"
#include "store/expert_tables.h"

namespace qarnet {

QString captionOf(const QString& dbTable)
{
    const ExpertTable* table = expertTable(dbTable);
    // A table without an entry among the expert tables is shown under its database name.
    return table ? table->caption : dbTable;
}

void ImportSummary::count(const ExchangeTable& table, bool added)
{
    // Tables are matched by address, so callers must pass the same table object each time.
    auto found = std::find_if(m_counts.begin(), m_counts.end(), [&](const Counts& c) { return c.table == &table; });
    if (found == m_counts.end()) {
        m_counts.append(Counts{&table});
        // Appending may move the list, so the iterator is taken anew.
        found = m_counts.end() - 1;
    }
    ++(added ? found->added : found->updated);
}

const ImportSummary::Counts* ImportSummary::countsOf(const QString& dbTable) const
{
    for (const Counts& counts : m_counts) {
        if (counts.table->dbTable == dbTable)
            return &counts;
    }
    return nullptr;
}

int ImportSummary::added(const QString& dbTable) const
{
    const Counts* counts = countsOf(dbTable);
    return counts ? counts->added : 0;
}

int ImportSummary::updated(const QString& dbTable) const
{
    const Counts* counts = countsOf(dbTable);
    return counts ? counts->updated : 0;
}

QString ImportSummary::text() const
{
    QStringList lines;
    // This line appears even when both numbers are 0.
    lines << QStringLiteral("新增专家 %1 位，更新专家 %2 位")
                 .arg(added(QStringLiteral("zja01")))
                 .arg(updated(QStringLiteral("zja01")));
    // In the order of the exchange file's tables, whatever order the file had.
    for (const ExchangeTable& table : exchangeTables()) {
        const Counts* counts = countsOf(table.dbTable);
        // Tables that had no record, and those read as Basic, get no line of their own.
        if (!counts || table.reading == ImportReading::Basic)
            continue;
        lines << QStringLiteral("%1：新增 %2 条，更新 %3 条")
                     .arg(captionOf(table.dbTable))
                     .arg(counts->added)
                     .arg(counts->updated);
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace qarnet
