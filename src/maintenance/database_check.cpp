/*
 * Runs SQLite's integrity check for each table and then for the whole file, gathering distinct
 * lines into one report. Progress is given after each step, and a false answer ends the run with
 * the report left incomplete. Only a run that gets through to the end marks the database as
 * damaged, after which integrityMessage turns the report into text.
 */
#include "database_check.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

#include "store/database.h"

namespace qarnet {

namespace {
constexpr int kMostProblems = 20;

// The lines of one integrity_check other than "ok"; false when it could not run.
bool runCheck(Database& db, const QString& sql, QStringList* problems)
{
    std::optional<QSqlQuery> rows = db.select(sql);
    if (!rows)
        return false;
    while (rows->next()) {
        const QString line = rows->value(0).toString();
        if (line != QLatin1String("ok") && problems->size() < kMostProblems && !problems->contains(line))
            *problems << line;
    }
    // next() also returns false on an error, so only lastError tells a complete result from one
    // that broke off. Lines gathered before the break stay in `problems`.
    return !rows->lastError().isValid();
}

QString quoted(const QString& name)
{
    // Doubling inner quotes keeps the name one identifier: a"b becomes "a""b".
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}
}  // namespace

IntegrityReport checkIntegrity(Database& db, const std::function<bool(int, int)>& progress)
{
    IntegrityReport report;
    std::optional<QSqlQuery> names =
        db.select(QStringLiteral("select name from sqlite_master where type = 'table' order by name"));
    QStringList tables;
    while (names && names->next())
        tables << names->value(0).toString();
    if (!names || names->lastError().isValid()) {
        // The schema itself cannot be read: the whole-file check says why.
        QStringList problems;
        if (runCheck(db, QStringLiteral("pragma integrity_check"), &problems) && !problems.isEmpty()) {
            report.completed = true;
            report.problems = problems;
        } else {
            report.error = db.lastError();
        }
        return report;
    }
    // The extra step is the whole-file check: 12 tables make 13 steps.
    const int total = int(tables.size()) + 1;
    int done = 0;
    for (const QString& table : tables) {
        QStringList found;
        // A check that breaks off counts as a finding against its table, and the loop goes on to
        // the next one.
        if (!runCheck(db, QStringLiteral("pragma integrity_check(%1)").arg(quoted(table)), &found))
            found << db.lastError();
        if (!found.isEmpty()) {
            report.damagedTables << table;
            for (const QString& line : found)
                if (report.problems.size() < kMostProblems && !report.problems.contains(line))
                    report.problems << line;
        }
        if (progress && !progress(++done, total)) {
            report.error = QStringLiteral("检查被取消");
            return report;
        }
    }
    // The lines join those of the tables, with repeats dropped and the same limit of 20. A failure
    // here is an error only if nothing was found before; otherwise the findings stand and the
    // report counts as completed.
    if (!runCheck(db, QStringLiteral("pragma integrity_check"), &report.problems) && report.problems.isEmpty()) {
        report.error = db.lastError();
        return report;
    }
    if (progress)
        progress(total, total);
    report.completed = true;
    if (!report.problems.isEmpty())
        db.markDamaged(QStringLiteral("检查发现：%1").arg(report.problems.first()));
    return report;
}

QString integrityMessage(const IntegrityReport& report, const QString& path)
{
    const QString file = QDir::toNativeSeparators(path);
    if (!report.completed)
        return QStringLiteral("数据库 %1 没有检查完：%2").arg(file, report.error);
    if (report.sound())
        return QStringLiteral("数据库 %1 检查完毕，没有发现问题。").arg(file);
    QString text = QStringLiteral("数据库 %1 已损坏").arg(file);
    if (!report.damagedTables.isEmpty())
        text += QStringLiteral("（数据表 %1）").arg(report.damagedTables.join(QStringLiteral("、")));
    text += QStringLiteral("：\n") + report.problems.join(QLatin1Char('\n'));
    text += QStringLiteral("\n为免损失扩大，数据库不再写入。请退出程序，用备份（数据文件夹的副本）替换数据文件夹后再打开。");
    return text;
}

}  // namespace qarnet
