#pragma once
// The columns of one exchanged table as this database declares them, for the
// import: which column a file's `fieldname` names (letter case ignored, only
// the schema's own spelling reaches SQL) and which columns compare as text.
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace qarnet {

class Database;
struct ExchangeTable;

class ImportLayout {
public:
    ImportLayout(Database& db, const ExchangeTable& table);
    // Why the table's columns could not be read, or the empty text.
    const QString& readFailure() const { return m_readFailure; }

    const ExchangeTable& table() const { return *m_table; }
    const QStringList& columns() const { return m_columns; }
    const QString& column(int index) const { return m_columns.at(index); }
    // Whether values of the column compare as text (SQLite's text affinity).
    bool isText(int index) const { return m_text.at(index); }
    int keyColumn() const { return m_keyColumn; }  // -1 when the database lacks it
    // The column of that lower-case name, or -1.
    int columnNamed(const QString& lowerName) const { return m_byLowerName.value(lowerName, -1); }
    const QList<int>& textColumns() const { return m_textColumns; }
    // Columns the import never writes: the expert key and the row counter.
    bool isWritable(int index) const { return index != m_keyColumn && index != m_counter; }

    // The column the field at `position` (from 0) named `name` (UTF-8)
    // stands for, or -1. A field spelled as this system's files spell it is
    // found without building any text; other spellings are lower-cased once
    // and remembered.
    int columnOf(qsizetype position, QByteArrayView name);

private:
    const ExchangeTable* m_table;
    QStringList m_columns;
    QList<bool> m_text;
    QList<int> m_textColumns;
    QHash<QString, int> m_byLowerName;
    QHash<QByteArray, int> m_bySpelling;
    QList<QByteArray> m_exchangeSpelling;  // per exchange field position: its name in the files
    QList<int> m_exchangeColumn;  // per exchange field position: its column here, or -1
    int m_keyColumn = -1;
    int m_counter = -1;
    QString m_readFailure;
};

}  // namespace qarnet
