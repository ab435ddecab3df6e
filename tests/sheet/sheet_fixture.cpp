/*
 * Puts single rows into a test database and looks up codes in code03, so a test can store a code
 * and expect its text without spelling out either.
 */
#include "sheet_fixture.h"

#include <QSqlQuery>
#include <QStringList>

namespace qarnet::testing {

qint64 insertRow(Database& db, const QString& table, const QVariantMap& columns)
{
    QStringList marks;
    QVariantList values;
    // Marks and values are gathered in the map's key order, the same order columns.keys() gives,
    // so each value is bound to its own column.
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        marks << QStringLiteral("?");
        values << it.value();
    }
    const QString sql = QStringLiteral("insert into %1 (%2) values (%3)")
                            .arg(table, QStringList(columns.keys()).join(u','), marks.join(u','));
    // A failed insert aborts the run, as later checks would only mislead.
    if (!db.exec(sql, values))
        qFatal("insert into %s failed: %s", qPrintable(table), qPrintable(db.lastError()));
    return db.scalar(QStringLiteral("select last_insert_rowid()")).value().toLongLong();
}

QString firstCode(Database& db, const QString& codeSet)
{
    return db.scalar(QStringLiteral("select min(code0301) from code03 where code0300 = ?"), {codeSet}).value().toString();
}

QString codeText(Database& db, const QString& codeSet, const QString& code)
{
    return db.scalar(QStringLiteral("select code0302 from code03 where code0300 = ? and code0301 = ?"),
                     {codeSet, code}).value()
        .toString();
}

}  // namespace qarnet::testing
