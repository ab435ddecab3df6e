#pragma once
// Application folders with experts in them, for the exchange tests: an
// expert with rows in every exchanged table, a snapshot of every exchanged
// row to prove that a refused file changed nothing, and small file helpers.
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include "opened_folder.h"
#include "exchange/exchange_tables.h"
#include "exchange/exchange_writer.h"
#include "store/app_state.h"

namespace qarnet::testing {

using ExchangeFolder = OpenedFolder;

inline QByteArray samplePhoto(char seed = 'a')
{
    QByteArray bytes("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11);
    for (int i = 0; i < 300; ++i)
        bytes.append(char((i * 7 + seed) & 0xFF));
    bytes.append("\xFF\xD9", 2);
    return bytes;
}

// A value for every column of every exchanged table; each sub-table gets two
// rows told apart by their match fields. Returns the expert's key.
inline qint64 addFullExpert(Database& db, const QString& name, const QString& unit, const QByteArray& photo)
{
    const auto& tables = exchangeTables();
    QStringList basicColumns = tables.first().columns.mid(1);
    QVariantList basicValues;
    for (const QString& column : basicColumns)
        basicValues << QStringLiteral("%1值").arg(column);
    basicValues[basicColumns.indexOf(QStringLiteral("A0101"))] = name;
    basicValues[basicColumns.indexOf(QStringLiteral("A01F99"))] = unit;
    // A text that needs every escape and keeps its line break.
    basicValues[basicColumns.indexOf(QStringLiteral("A01F06"))] = QStringLiteral("读书&<写字>\"'\r\n\t下棋");
    const qint64 key = insertRow(db, QStringLiteral("zja01"), basicColumns, basicValues);
    for (const ExchangeTable& table : tables.mid(1)) {
        const int rows = table.reading == ImportReading::AllRecords && !table.matchFields.isEmpty() ? 2 : 1;
        for (int row = 1; row <= rows; ++row) {
            QVariantList values{key};
            for (const QString& column : table.columns.mid(1)) {
                if (column == QLatin1String("A4804"))
                    values << photo;
                else if (column == QLatin1String("A4827"))
                    values << double(photo.size());
                else if (column == QLatin1String("jf"))
                    values << 12.5 * row;
                else if (column == QLatin1String("A4807"))
                    values << QStringLiteral("1");
                else
                    values << QStringLiteral("%1第%2行").arg(column).arg(row);
            }
            insertRow(db, table.dbTable, table.columns, values);
        }
    }
    return key;
}

// Every exchanged row as text, key columns and counters included.
inline QStringList snapshot(Database& db)
{
    QStringList rows;
    for (const ExchangeTable& table : exchangeTables()) {
        QSqlQuery query = db.select(QStringLiteral("select * from %1 order by rowid").arg(table.dbTable)).value();
        while (query.next()) {
            QStringList cells{table.dbTable};
            for (int i = 0; i < query.record().count(); ++i) {
                const QVariant value = query.value(i);
                cells << (value.typeId() == QMetaType::QByteArray ? QString::fromLatin1(value.toByteArray().toHex())
                                                                  : fieldText(value));
            }
            rows << cells.join(u'|');
        }
    }
    return rows;
}

// The rows of one expert in one table, without key column and counter.
inline QStringList expertRows(Database& db, const ExchangeTable& table, qint64 key, bool withoutSummaryDirection = false)
{
    QStringList columns = table.columns.mid(1);
    if (withoutSummaryDirection)
        columns.removeAll(QStringLiteral("ZJZJ0202"));
    QStringList rows;
    QSqlQuery query = db.select(QStringLiteral("select %1 from %2 where %3 = ? order by rowid")
                                    .arg(columns.join(u','), table.dbTable, table.keyColumn()),
                                {key}).value();
    while (query.next()) {
        QStringList cells;
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant value = query.value(i);
            cells << (value.typeId() == QMetaType::QByteArray ? QString::fromLatin1(value.toByteArray().toHex())
                                                              : fieldText(value));
        }
        rows << cells.join(u'|');
    }
    return rows;
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One <field/> line of a hand-made exchange file.
inline QByteArray fieldXml(const QString& name, const QString& value)
{
    return "<field fieldname=\"" + escapedAttribute(name) + "\" fieldvalue=\"" + escapedAttribute(value) + "\"/>\r\n";
}

// A ZJA01 table of 48 fields with the given name, work unit and department.
inline QByteArray basicTableXml(const QString& name, const QString& unit = QString(), const QString& department = QString(),
                                const QString& otherValue = QStringLiteral("x"))
{
    QByteArray xml = "<table tablename=\"ZJA01\">\r\n<record>\r\n";
    for (const QString& column : exchangeTables().first().columns) {
        QString value = otherValue;
        if (column == QLatin1String("A0100"))
            value = QStringLiteral("999");
        else if (column == QLatin1String("A0101"))
            value = name;
        else if (column == QLatin1String("A0157"))
            value = unit;
        else if (column == QLatin1String("A01F15"))
            value = department;
        xml += fieldXml(column, value);
    }
    return xml + "</record>\r\n</table>\r\n";
}

inline QByteArray totalinfo(const QByteArray& infos)
{
    return "<totalinfo version=\"1.0\">\r\n" + infos + "</totalinfo>";
}

inline QByteArray info(const QByteArray& tables)
{
    return "<info>\r\n" + tables + "</info>\r\n";
}

}  // namespace qarnet::testing
