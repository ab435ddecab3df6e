#pragma once
// Experts written straight into zja01 (and their sub-records), so that a
// query test can set up exactly the rows its case needs.
#include <QVariantList>

#include "store/database.h"

namespace qarnet::testing {

// Adds an expert with the given zja01 columns and returns its key.
inline qint64 addExpertRow(Database& db, const QStringList& columns, const QVariantList& values)
{
    QString marks;
    for (int i = 0; i < columns.size(); ++i)
        marks += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    if (!db.exec(QStringLiteral("insert into zja01 (%1) values (%2)").arg(columns.join(QStringLiteral(", ")), marks),
                 values))
        return 0;
    return db.scalar(QStringLiteral("select max(a0100) from zja01")).value().toLongLong();
}

// Adds `count` experts named prefix + running number (from 1), with sex,
// ethnic group, birth date, party, category, employer and unit filled.
inline QList<qint64> addNumberedExperts(Database& db, int count, const QString& prefix)
{
    QList<qint64> keys;
    Transaction transaction(db);
    for (int i = 1; i <= count; ++i)
        keys << addExpertRow(db,
                             {QStringLiteral("a0101"), QStringLiteral("a0104"), QStringLiteral("a0117"),
                              QStringLiteral("a0107"), QStringLiteral("a0141a"), QStringLiteral("a01f03"),
                              QStringLiteral("a0157"), QStringLiteral("a01f99")},
                             {prefix + QString::number(i), QStringLiteral("1"), QStringLiteral("01"),
                              QStringLiteral("19650312"), QStringLiteral("01"), QStringLiteral("1100000"),
                              QStringLiteral("工作单位%1").arg(i), QStringLiteral("报送单位")});
    transaction.commit();
    return keys;
}

}  // namespace qarnet::testing
