/*
 * Empties the expert tables in one transaction and restarts the key counters of those that have
 * one. expertTables() is split by hasCounter() into two lists; emptyExpertTables() goes through
 * the counted tables first, then the others, and commits at the end. A step that is refused
 * returns before the commit.
 */
#include "initialisation.h"

#include "store/database.h"
#include "store/expert_tables.h"

namespace qarnet {

namespace {
// Keeps the order of expertTables(). The two public lists call this with opposite flags, so a
// table stands in exactly one of them.
QStringList expertTableNames(bool counted)
{
    QStringList names;
    for (const ExpertTable& table : expertTables())
        if (table.hasCounter() == counted)
            names << table.name;
    return names;
}
}  // namespace

const QStringList& countedExpertTables()
{
    static const QStringList tables = expertTableNames(true);
    return tables;
}

const QStringList& uncountedExpertTables()
{
    static const QStringList tables = expertTableNames(false);
    return tables;
}

bool emptyExpertTables(Database& db, QString* error)
{
    // Takes db.lastError() when it is called, so it must directly follow the step that failed.
    auto refuse = [&](const QString& step) {
        if (error)
            *error = QStringLiteral("系统初始化没有完成（%1：%2），数据库中的数据没有改变")
                         .arg(step, db.lastError());
        return false;
    };
    // A damaged file is not written into; a busy one is waited for.
    if (const QString refusal = db.readyForBulkWrite(); !refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
    Transaction transaction(db);
    if (!transaction.isActive())
        return refuse(QStringLiteral("无法开始事务"));

    // The AUTOINCREMENT counters live in sqlite_sequence; removing a table's
    // row there makes its next key 1 again once the table is empty.
    const std::optional<QVariant> sequences = db.scalar(QStringLiteral(
        "select count(*) from sqlite_master where type = 'table' and name = 'sqlite_sequence'"));
    // SQLite creates sqlite_sequence only with the first AUTOINCREMENT table. Without this check,
    // the delete further down would fail in a file that has no such table.
    if (!sequences)
        return refuse(QStringLiteral("读取计数表"));
    const bool hasSequence = sequences->toInt() > 0;
    for (const QString& table : countedExpertTables()) {
        if (!db.exec(QStringLiteral("delete from ") + table))
            return refuse(QStringLiteral("清空数据表 %1").arg(table));
        if (hasSequence
            && !db.exec(QStringLiteral("delete from sqlite_sequence where name = ?"), {table}))
            return refuse(QStringLiteral("重置数据表 %1 的计数").arg(table));
    }
    for (const QString& table : uncountedExpertTables()) {
        if (!db.exec(QStringLiteral("delete from ") + table))
            return refuse(QStringLiteral("清空数据表 %1").arg(table));
    }
    if (!transaction.commit())
        return refuse(QStringLiteral("提交事务"));
    return true;
}

}  // namespace qarnet
