#pragma once
// The one connection to the expert database. Every value reaches SQLite as a
// bound parameter; an integer key may stand in the text as its digits.
#include <QSqlDatabase>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "code_texts.h"

class QSqlError;

namespace qarnet {

class BusyWatcher;

// The largest file checked (PRAGMA quick_check) at start-up. Measured from
// the page cache (bench/store): the delivered 0.6 MB in 2 ms, 23 MB (1,000
// experts) in 25 ms, 230 MB (10,000) in 186 ms; this limit keeps the start-up
// cost under about 60 ms. Larger files are checked before every bulk write.
constexpr qint64 kQuickCheckAtStartUpBytes = 64 * 1024 * 1024;

class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing expert database. A missing file, a file that is not
    // SQLite, or an SQLite file without our tables fails with a Chinese
    // message in `error`; no file is ever created. A file that another
    // program holds is waited for (see setBusyWait); when the wait runs out
    // the open fails with the busy message and isBusy() says so. The file is
    // switched to write-ahead logging, so that reads go on while another
    // connection writes.
    bool open(const QString& filePath, QString* error = nullptr);
    // Opens the connection again when it was found closed.
    bool ensureOpen();
    bool isOpen() const;
    void close();

    // How long a statement waits for a database another program holds
    // before it fails with busyMessage(), and who is told meanwhile.
    void setBusyWait(int seconds, BusyWatcher* watcher = nullptr);
    int busyWaitSeconds() const { return m_busyWaitMs / 1000; }
    // The last statement (or open) failed because another program held the file.
    bool isBusy() const { return m_busy; }
    // "数据库正被另一个程序使用：file …", the failure after a wait ran out.
    QString busyMessage() const;

    // A file found damaged (by a check, or by SQLite while reading) refuses
    // every statement but reads from then on, with damageMessage().
    bool isDamaged() const { return !m_damage.isEmpty(); }
    void markDamaged(const QString& reason);
    QString damageMessage() const;
    // Before a command that writes in bulk (import, initialisation, upgrade):
    // PRAGMA quick_check, then the write lock is tried (waiting as above).
    // The empty text when the write may go ahead, else the operator's message
    // (damaged: says so and advises the backup; busy: busyMessage()).
    QString readyForBulkWrite();
    // PRAGMA quick_check when the file is at most `largestBytes` (start-up):
    // the damage message, or the empty text when sound, larger or unreadable.
    QString quickCheckIfSmall(qint64 largestBytes);
    // The same check put off (start-up: after the window is first shown):
    // it runs at runPendingCheck(), or at the latest before the first
    // statement or transaction that writes, so a damaged file never takes one.
    void checkBeforeFirstWrite(qint64 largestBytes);
    // Runs the check put off, once: the damage message, or the empty text
    // when sound, larger, unreadable, or nothing was put off.
    QString runPendingCheck();
    QString filePath() const { return m_filePath; }
    QSqlDatabase connection() const;

    // Runs a statement; false on failure, with the reason in lastError().
    bool exec(const QString& sql, const QVariantList& values = {});
    // Runs a query and returns it positioned before its first row (forward
    // only); nothing when it failed, with the reason in lastError(). A failed
    // read is never an empty one: the caller must look before reading rows.
    [[nodiscard]] std::optional<QSqlQuery> select(const QString& sql, const QVariantList& values = {});
    // The first column of the first row: an invalid variant when there is no
    // row, nothing when the query failed (reason in lastError()).
    [[nodiscard]] std::optional<QVariant> scalar(const QString& sql, const QVariantList& values = {});
    // Why the last statement or query failed: the engine's own words.
    QString lastError() const { return m_lastError; }
    // The operator's message for a read that failed: "读取数据库失败：" and the reason.
    QString readFailure() const;

    // The columns of a table as the file declares them, in order.
    QStringList columnsOf(const QString& table);

    // How many statements and queries ran on this connection; tests use it
    // to see that cached reads ask the database nothing.
    int statementCount() const { return m_statementCount; }

    CodeTexts& codeTexts() { return m_codeTexts; }

    // The tables every expert database holds.
    static const QStringList& requiredTables();

private:
    friend class Transaction;
    bool prepareAndRun(QSqlQuery& query, const QString& sql, const QVariantList& values);
    // Runs `step` again while the file is busy, within the wait; false with
    // the reason in m_lastError otherwise.
    bool waitWhileBusy(const std::function<bool()>& step, const std::function<QSqlError()>& error);
    bool checkOurs(QString* error);
    // The reason of a failed statement, never empty; notes busy and damaged.
    QString reasonOf(const QSqlError& error);
    // quick_check's first complaint, or the empty text when the file is sound.
    std::optional<QString> quickCheck();

    QString m_connectionName;
    QString m_filePath;
    QString m_lastError;
    QString m_damage;
    qint64 m_pendingCheckBytes = -1;  // a check put off, up to this file size; -1: none
    int m_busyWaitMs = 10000;
    BusyWatcher* m_busyWatcher = nullptr;
    bool m_busy = false;
    QElapsedTimer m_gaveUp;  // since a wait last ran out: the next statements fail at once
    int m_statementCount = 0;
    CodeTexts m_codeTexts;
};

// One write of several statements: commits when asked, rolls back when it
// leaves scope uncommitted, so a command happens whole or not at all.
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool isActive() const { return m_active; }
    bool commit();
    void rollback();

private:
    Database& m_database;
    bool m_active = false;
};

}  // namespace qarnet
