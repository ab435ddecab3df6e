/*
 * Joins the stored expert tables with the rules for importing them. The list is built once, on
 * first use, by looking up each table's rule under its database name; later calls return the same
 * list. The importer finds a table by the name the file gives, then learns from it which fields
 * identify a record and how many a record needs.
 */
#include "exchange_tables.h"

#include <QHash>
#include <algorithm>

#include "store/expert_tables.h"

namespace qarnet {

int ExchangeTable::fieldsNeeded() const
{
    // Match fields are positions counted from 1, so the highest is the fewest fields a record may
    // have: {2, 21, 31} needs 31, an empty list 0.
    int needed = matchFields.isEmpty() ? 0 : *std::max_element(matchFields.begin(), matchFields.end());
    // A summary matches on no field, yet its second one is read.
    if (reading == ImportReading::Summary)
        needed = std::max(needed, 2);
    return needed;
}

namespace {

// How the import reads each table and the fields it matches a record on.
struct Reading {
    QList<int> matchFields;
    ImportReading reading;
};

Reading readingOf(const QString& table)
{
    static const QHash<QString, Reading> readings = {
        {QStringLiteral("zja01"), {{2, 21, 31}, ImportReading::Basic}},
        {QStringLiteral("zja02"), {{2, 5, 6, 7, 8}, ImportReading::AllRecords}},
        {QStringLiteral("zja06"), {{2, 3, 4}, ImportReading::AllRecords}},
        {QStringLiteral("zja08"), {{3, 4, 5}, ImportReading::AllRecords}},
        {QStringLiteral("zja11"), {{2, 3, 4}, ImportReading::AllRecords}},
        {QStringLiteral("zja14"), {{2, 3, 4}, ImportReading::AllRecords}},
        {QStringLiteral("zja36"), {{2}, ImportReading::AllRecords}},
        {QStringLiteral("zja37"), {{}, ImportReading::AllRecords}},
        {QStringLiteral("zja48"), {{}, ImportReading::Photo}},
        {QStringLiteral("zjzj01"), {{2}, ImportReading::AllRecords}},
        {QStringLiteral("zjzj02"), {{}, ImportReading::Summary}},
        {QStringLiteral("zjzj03"), {{2, 3, 4}, ImportReading::AllRecords}},
        {QStringLiteral("zjzj04"), {{2, 3, 4}, ImportReading::AllRecords}},
        {QStringLiteral("tbl_cdkyxm"), {{2}, ImportReading::AllRecords}},
        {QStringLiteral("tbl_xshy"), {{2}, ImportReading::AllRecords}},
        {QStringLiteral("tbl_cj"), {{2}, ImportReading::AllRecords}},
    };
    // A table without an entry here is still exchanged, every record kept.
    return readings.value(table, Reading{{}, ImportReading::AllRecords});
}

}  // namespace

const QList<ExchangeTable>& exchangeTables()
{
    // The importer keys its maps by the addresses of these elements, so the list must not change
    // once built.
    static const QList<ExchangeTable> tables = [] {
        QList<ExchangeTable> list;
        for (const ExpertTable& table : expertTables()) {
            const Reading reading = readingOf(table.name);
            list.append({table.exchangeName, table.name, table.columns, reading.matchFields, reading.reading});
        }
        return list;
    }();
    return tables;
}

// The comparison is exact, case included; on null the importer skips the element.
const ExchangeTable* exchangeTableNamed(const QString& name)
{
    for (const ExchangeTable& table : exchangeTables()) {
        if (table.name == name)
            return &table;
    }
    return nullptr;
}

}  // namespace qarnet
