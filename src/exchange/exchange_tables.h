#pragma once
// The sixteen tables an exchange file carries (the expert tables, with their
// columns in field order) and how the import reads each of them.
#include <QList>
#include <QString>
#include <QStringList>

namespace qarnet {

enum class ImportReading {
    Basic,      // ZJA01: first record; matched by name, work unit, department
    AllRecords, // every record; matched within the expert by its match fields
    Photo,      // ZJA48: first record; A4804 names the picture file
    Summary,    // ZJZJ02: first record; only the 2nd field is stored, stripped
};

struct ExchangeTable {
    QString name;          // `tablename` in the file (case-sensitive)
    QString dbTable;       // table of the database
    QStringList columns;   // field order; the first is the expert key column
    QList<int> matchFields; // 1-based field positions matched on
    ImportReading reading;

    QString keyColumn() const { return columns.first(); }
    // The most fields a record must have for the positions the reader uses.
    int fieldsNeeded() const;
};

// In file order.
const QList<ExchangeTable>& exchangeTables();
// The table of that `tablename` (exact), or nullptr.
const ExchangeTable* exchangeTableNamed(const QString& name);

}  // namespace qarnet
