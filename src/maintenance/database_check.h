#pragma once
// "检查数据库": SQLite's full integrity check, table by table so that the
// operator sees progress and the report names the damaged tables, then the
// file as a whole (free pages, pages used twice or never).
#include <QString>
#include <QStringList>
#include <functional>

namespace qarnet {

class Database;

struct IntegrityReport {
    bool completed = false;   // every step ran (false: cancelled or the check itself failed)
    QStringList problems;     // what SQLite found, at most kMostProblems lines
    QStringList damagedTables;
    QString error;            // why the check could not run (busy, cancelled)
    bool sound() const { return completed && problems.isEmpty(); }
};

// `progress(done, total)` after each step; false cancels.
IntegrityReport checkIntegrity(Database& db, const std::function<bool(int done, int total)>& progress = {});

// The operator's text for a finished check of the file at `path`.
QString integrityMessage(const IntegrityReport& report, const QString& path);

}  // namespace qarnet
