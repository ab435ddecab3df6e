#pragma once
// The tables of an expert's record, described once: the schema check, the
// delete of an expert, the initialisation, the exchange files and the
// sub-record pages all read them from here.
#include <QList>
#include <QString>
#include <QStringList>

namespace qarnet {

struct ExpertTable {
    QString name;          // the database table
    QString expertColumn;  // holds the expert's a0100 (in zja01 the key itself)
    QString counter;       // the counter column the database numbers, or empty
    QString exchangeName;  // `tablename` in exchange files
    // The caption of the table's page in the main window ("照片" for the
    // photo, which shares page 0 with zja01), also naming it in messages.
    QString caption;
    // Every column but the `id` counter, expert column first, in the order and
    // spelling of an exchange file's fields.
    QStringList columns;

    bool hasCounter() const { return !counter.isEmpty(); }
    // Whether `column` is one of the table's (letter case ignored), `id` included.
    bool holds(const QString& column) const;
};

// The sixteen tables, zja01 first, in the order an expert is exchanged and
// deleted.
const QList<ExpertTable>& expertTables();
// The table of that name (letter case ignored), or nullptr.
const ExpertTable* expertTable(const QString& name);

// The code and user tables: delivered filled, never part of an expert's record.
const QStringList& referenceTables();

}  // namespace qarnet
