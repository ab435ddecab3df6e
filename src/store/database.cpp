/*
 * Runs SQL over one named SQLite connection, opened on demand and kept only when the required
 * tables are present. Statements, the table check, and the begin and commit of a Transaction go
 * through waitWhileBusy, which retries while another program holds the file and records any other
 * failure in m_lastError. An error code that means damage marks the file; from then on reads still
 * run, but writes and new transactions are refused.
 */
#include "database.h"

#include <algorithm>

#include <QAtomicInt>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>

#include "busy_watcher.h"
#include "expert_tables.h"

namespace qarnet {

namespace {
// SQLite waits this long itself before a statement reports the file busy;
// the watcher is told between such attempts.
constexpr int kBusySliceMs = 200;
// After a wait ran out, statements within this time do not wait again.
constexpr int kBusyGraceMs = 3000;

// Qt keeps connections in a registry by name, so each Database needs a name of its own: the first
// is qarnet-0.
QString newConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("qarnet-%1").arg(counter.fetchAndAddRelaxed(1));
}

// SQLite's primary result code of a failed statement, or -1.
int resultCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // Extended result codes carry the primary code in their low byte: 261 & 0xff = 5, which counts
    // as busy. An error without a numeric code gives -1 and matches neither test below.
    return ok ? (code & 0xff) : -1;
}

bool isBusyError(const QSqlError& error)
{
    const int code = resultCode(error);
    return code == 5 || code == 6;  // SQLITE_BUSY, SQLITE_LOCKED
}

bool isDamageError(const QSqlError& error)
{
    const int code = resultCode(error);
    return code == 11 || code == 26;  // SQLITE_CORRUPT, SQLITE_NOTADB
}

// Statements that only read: a damaged file still answers them, so that
// what it holds can be looked at and exported.
bool isRead(const QString& sql)
{
    const QString start = sql.trimmed().left(8).toLower();
    return start.startsWith(QLatin1String("select")) || start.startsWith(QLatin1String("with"))
        || (start.startsWith(QLatin1String("pragma")) && !sql.contains(QLatin1Char('=')));
}
}  // namespace

const QStringList& Database::requiredTables()
{
    static const QStringList tables = [] {
        QStringList names;
        for (const ExpertTable& table : expertTables())
            names << table.name;
        return names + referenceTables();
    }();
    return tables;
}

Database::Database() : m_connectionName(newConnectionName()), m_codeTexts(*this) {}

// The connection is closed before its name is removed. close() holds its QSqlDatabase copy in a
// local that is gone by then, as removeDatabase expects no copy in use.
Database::~Database()
{
    close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase Database::connection() const
{
    // The false keeps Qt from opening the connection by itself; opening belongs to open(), which
    // also checks the file.
    return QSqlDatabase::database(m_connectionName, false);
}

bool Database::open(const QString& filePath, QString* error)
{
    close();
    // The damage mark belongs to the path: opening the same file again keeps it, another file
    // starts without one. The path is stored before any test, so ensureOpen() can retry a file
    // that failed to open.
    if (filePath != m_filePath)
        m_damage.clear();
    m_filePath = filePath;
    m_codeTexts.invalidate();
    const QFileInfo info(filePath);
    if (!info.exists() || !info.isFile()) {
        m_lastError = QStringLiteral("找不到数据库文件：%1").arg(QDir::toNativeSeparators(filePath));
        if (error)
            *error = m_lastError;
        return false;
    }
    if (!QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    QSqlDatabase db = connection();
    db.setDatabaseName(filePath);
    // Never create: a file that vanished between the test and the open stays missing.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READWRITE_NOCREATE"));
    if (!db.open()) {
        // Older drivers lack the option; the existence test above still holds.
        db.setConnectOptions(QString());
        if (!db.open()) {
            m_lastError = QStringLiteral("无法打开数据库文件 %1：%2")
                              .arg(QDir::toNativeSeparators(filePath), reasonOf(db.lastError()));
            if (error)
                *error = m_lastError;
            return false;
        }
    }
    // Set before checkOurs, whose query may already meet a file held by another program.
    QSqlQuery(db).exec(QStringLiteral("pragma busy_timeout = %1").arg(kBusySliceMs));
    if (!checkOurs(error)) {
        // Closed again so that isOpen() does not report a file that was turned down.
        db.close();
        return false;
    }
    // Write-ahead logging: the window reads while an import writes. The mode
    // stays in the file; when another program holds it now, the next open
    // switches it.
    QSqlQuery(db).exec(QStringLiteral("pragma journal_mode = wal"));
    return true;
}

bool Database::checkOurs(QString* error)
{
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    const QString sql = QStringLiteral("select name from sqlite_master where type = 'table'");
    // waitWhileBusy has already filled m_lastError. A busy file keeps that message; any other
    // reason is wrapped into the text saying that this is no expert database.
    if (!waitWhileBusy([&] { return query.exec(sql); }, [&] { return query.lastError(); })) {
        if (!m_busy)
            m_lastError = QStringLiteral("文件 %1 不是专家数据库（无法读取：%2）")
                              .arg(QDir::toNativeSeparators(m_filePath), m_lastError);
        if (error)
            *error = m_lastError;
        return false;
    }
    QSet<QString> present;
    while (query.next())
        present.insert(query.value(0).toString().toLower());
    for (const QString& table : requiredTables()) {
        // The names found were lowered to lower case, so the required names must be lower case to
        // match.
        if (!present.contains(table)) {
            m_lastError = QStringLiteral("文件 %1 不是专家数据库（缺少数据表 %2）")
                              .arg(QDir::toNativeSeparators(m_filePath), table);
            if (error)
                *error = m_lastError;
            return false;
        }
    }
    return true;
}

bool Database::ensureOpen()
{
    if (isOpen())
        return true;
    if (m_filePath.isEmpty())
        return false;
    return open(m_filePath, nullptr);
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && connection().isOpen();
}

void Database::close()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = connection();
        if (db.isOpen())
            db.close();
    }
}

bool Database::prepareAndRun(QSqlQuery& query, const QString& sql, const QVariantList& values)
{
    ++m_statementCount;
    if (!ensureOpen()) {
        if (m_lastError.isEmpty())
            m_lastError = QStringLiteral("数据库没有打开");
        return false;
    }
    // The postponed check comes before the damage test, so that damage it finds stops this very
    // write. Reads leave it pending.
    if (m_pendingCheckBytes >= 0 && !isRead(sql))
        runPendingCheck();
    if (isDamaged() && !isRead(sql)) {
        m_lastError = damageMessage();
        return false;
    }
    query.setForwardOnly(true);
    return waitWhileBusy(
        [&] {
            // Preparing belongs to the retried step because it can meet a busy file too. Values
            // are bound anew on each attempt, after the fresh prepare.
            if (!query.prepare(sql))
                return false;
            for (const QVariant& value : values)
                query.addBindValue(value);
            return query.exec();
        },
        [&] { return query.lastError(); });
}

// Repeats `step` until it succeeds, fails for another reason than a busy file, or the wait ends.
// m_busy tells the callers which failure it was. The error comes through a callback because it
// exists only after `step` has run.
bool Database::waitWhileBusy(const std::function<bool()>& step, const std::function<QSqlError()>& error)
{
    m_busy = false;
    QElapsedTimer clock;
    clock.start();
    bool told = false;
    auto finish = [&](bool ok) {
        if (told && m_busyWatcher)
            m_busyWatcher->finished();
        return ok;
    };
    for (;;) {
        // Timed per attempt: an answer within 50 ms is followed by a sleep of 100 ms, while one
        // that used up SQLite's own 200 ms is retried directly.
        QElapsedTimer attempt;
        attempt.start();
        if (step()) {
            // A success ends the grace period, so the next busy statement gets its full wait
            // again.
            m_gaveUp.invalidate();
            return finish(true);
        }
        const QSqlError failure = error();
        if (!isBusyError(failure)) {
            m_lastError = reasonOf(failure);
            return finish(false);
        }
        // Just given up on this file: the statements that follow (the other
        // lists of a page, say) fail at once instead of each waiting again.
        if (m_gaveUp.isValid() && m_gaveUp.elapsed() < kBusyGraceMs) {
            m_busy = true;
            m_lastError = busyMessage();
            return finish(false);
        }
        const int waited = int(qMin<qint64>(clock.elapsed(), INT_MAX));
        const QString waitingText = QStringLiteral("数据库正被另一个程序使用：%1，正在等待（最多 %2 秒）……")
                                        .arg(QDir::toNativeSeparators(m_filePath))
                                        .arg(m_busyWaitMs / 1000);
        // The limit is tested first, so the watcher is not asked once time is up; with a limit of
        // 0 the first busy answer gives up. Giving up starts the grace period tested above.
        if (waited >= m_busyWaitMs || (m_busyWatcher && !m_busyWatcher->waiting(waitingText, waited, m_busyWaitMs))) {
            m_busy = true;
            m_lastError = busyMessage();
            m_gaveUp.start();
            return finish(false);
        }
        told = true;
        // Some busy answers come at once (no wait inside SQLite): no busy loop.
        if (attempt.elapsed() < kBusySliceMs / 4)
            QThread::msleep(kBusySliceMs / 2);
    }
}

// Besides making the text, this is where damage is noticed: a failure passed through here with a
// damage code blocks later writes.
QString Database::reasonOf(const QSqlError& error)
{
    QString reason = error.text().trimmed();
    if (reason.isEmpty())
        reason = error.nativeErrorCode().isEmpty()
            ? QStringLiteral("数据库没有说明原因")
            : QStringLiteral("SQLite 错误代码 %1").arg(error.nativeErrorCode());
    if (isDamageError(error))
        markDamaged(reason);
    return reason;
}

void Database::setBusyWait(int seconds, BusyWatcher* watcher)
{
    // Multiplied in 64 bits before clamping: 3,000,000 seconds would be 3,000,000,000 ms and
    // becomes INT_MAX, and a negative wait becomes 0.
    m_busyWaitMs = int(qBound<qint64>(0, qint64(seconds) * 1000, qint64(INT_MAX)));
    m_busyWatcher = watcher;
}

QString Database::busyMessage() const
{
    return QStringLiteral("数据库正被另一个程序使用：%1（已等待 %2 秒），操作没有进行。请等另一个程序（例如正在进行的导入）"
                          "结束后再试。")
        .arg(QDir::toNativeSeparators(m_filePath))
        .arg(m_busyWaitMs / 1000);
}

void Database::markDamaged(const QString& reason)
{
    // The first reason is kept; later reports do not replace it.
    if (m_damage.isEmpty())
        m_damage = reason.isEmpty() ? QStringLiteral("检查没有通过") : reason;
}

QString Database::damageMessage() const
{
    return QStringLiteral("数据库文件 %1 已损坏（%2）。为免损失扩大，数据库不再写入。请退出程序，"
                          "用备份（数据文件夹的副本）替换数据文件夹后再打开。")
        .arg(QDir::toNativeSeparators(m_filePath), m_damage);
}

// Three outcomes: nothing when the check could not be carried out, an empty text when it passed,
// otherwise the damage.
std::optional<QString> Database::quickCheck()
{
    std::optional<QSqlQuery> rows = select(QStringLiteral("pragma quick_check"));
    if (!rows) {
        if (isDamaged())
            return m_damage;
        return std::nullopt;
    }
    QString complaint;
    while (rows->next()) {
        const QString line = rows->value(0).toString();
        if (line != QLatin1String("ok") && complaint.isEmpty())
            complaint = line;
    }
    // next() returns false both at the end and on an error, so only lastError() tells a finished
    // check from one that broke off.
    if (rows->lastError().isValid()) {
        m_lastError = reasonOf(rows->lastError());
        if (isDamaged())
            return m_damage;
        return std::nullopt;
    }
    if (!complaint.isEmpty())
        markDamaged(QStringLiteral("检查发现：%1").arg(complaint));
    // Damage marked earlier is reported even when this run found none.
    return isDamaged() ? m_damage : QString();
}

// Returns an empty text when the bulk write may start, otherwise the message to show.
QString Database::readyForBulkWrite()
{
    if (!ensureOpen())
        return m_lastError.isEmpty() ? QStringLiteral("数据库没有打开") : m_lastError;
    m_pendingCheckBytes = -1;  // checked here in any case
    const std::optional<QString> complaint = quickCheck();
    if (!complaint)
        return m_busy ? busyMessage() : QStringLiteral("无法检查数据库：%1").arg(m_lastError);
    if (!complaint->isEmpty())
        return damageMessage();
    // The write lock, taken and given back at once: a file another program
    // writes is waited for here, before any work is done.
    QSqlQuery lock(connection());
    if (!waitWhileBusy([&] { return lock.exec(QStringLiteral("begin immediate")); },
                       [&] { return lock.lastError(); }))
        return m_busy ? busyMessage() : QStringLiteral("无法写入数据库：%1").arg(m_lastError);
    // The lock is only a probe. Another program may take it again before the real work, whose own
    // begin then waits anew.
    lock.exec(QStringLiteral("rollback"));
    return QString();
}

QString Database::quickCheckIfSmall(qint64 largestBytes)
{
    // An empty text also covers a file that is too large or cannot be opened, so it does not prove
    // that a check took place. The size comes first, so a large file is not opened for this.
    if (QFileInfo(m_filePath).size() > largestBytes || !ensureOpen())
        return QString();
    const std::optional<QString> complaint = quickCheck();
    return complaint && !complaint->isEmpty() ? damageMessage() : QString();
}

void Database::checkBeforeFirstWrite(qint64 largestBytes)
{
    // A negative bound is raised to 0 because a negative m_pendingCheckBytes means that no check
    // is pending.
    m_pendingCheckBytes = std::max<qint64>(largestBytes, 0);
}

QString Database::runPendingCheck()
{
    if (m_pendingCheckBytes < 0)
        return QString();
    const qint64 largest = m_pendingCheckBytes;
    // Cleared before the check runs, so each request leads to one check at most, whatever its
    // outcome.
    m_pendingCheckBytes = -1;
    // The statement that asked for the check keeps its own outcome to report.
    const QString lastError = m_lastError;
    const QString told = quickCheckIfSmall(largest);
    if (told.isEmpty())
        m_lastError = lastError;
    return told;
}

bool Database::exec(const QString& sql, const QVariantList& values)
{
    // A write to a code table makes the texts and lists read from it stale.
    static const QRegularExpression codeTable(QStringLiteral("\\b(code03|jgb01|zjxxlb)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    // Whole words only: code0301 alone does not match code03. Any mention of such a table drops
    // the cache.
    if (codeTable.match(sql).hasMatch())
        m_codeTexts.invalidate();
    QSqlQuery query(connection());
    return prepareAndRun(query, sql, values);
}

QString Database::readFailure() const
{
    return QStringLiteral("读取数据库失败：%1").arg(m_lastError);
}

std::optional<QSqlQuery> Database::select(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(connection());
    if (!prepareAndRun(query, sql, values))
        return std::nullopt;
    // The query has run but stands before its first row. Errors while stepping show up in its own
    // lastError(), not in m_lastError.
    return query;
}

// Nothing means failure, an invalid QVariant means that no row was found, and anything else is the
// first column of the first row.
std::optional<QVariant> Database::scalar(const QString& sql, const QVariantList& values)
{
    std::optional<QSqlQuery> query = select(sql, values);
    if (!query)
        return std::nullopt;
    if (query->next())
        return query->value(0);
    // A row that could not be stepped to is a failure, not a missing row.
    if (query->lastError().isValid()) {
        m_lastError = reasonOf(query->lastError());
        return std::nullopt;
    }
    return QVariant();
}

QStringList Database::columnsOf(const QString& table)
{
    QStringList columns;
    // Tables outside the required list give an empty list without asking the database.
    if (!requiredTables().contains(table.toLower()))
        return columns;
    const QSqlRecord record = connection().record(table.toLower());
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    return columns;
}

Transaction::Transaction(Database& database) : m_database(database)
{
    if (!m_database.ensureOpen()) {
        if (m_database.m_lastError.isEmpty())
            m_database.m_lastError = QStringLiteral("数据库没有打开");
        return;
    }
    // Done before begin, so that damage found here refuses the transaction before the write lock
    // is taken.
    m_database.runPendingCheck();
    if (m_database.isDamaged()) {
        m_database.m_lastError = m_database.damageMessage();
        return;
    }
    // Immediate: the write lock is taken (or waited for) now, never halfway
    // through the work.
    QSqlQuery begin(m_database.connection());
    m_active = m_database.waitWhileBusy([&] { return begin.exec(QStringLiteral("begin immediate")); },
                                        [&] { return begin.lastError(); });
}

// Leaving the scope without a commit, by an early return for instance, undoes the work.
Transaction::~Transaction()
{
    if (m_active)
        rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    // Cleared whatever the commit brings, so the destructor does not roll back a second time.
    m_active = false;
    QSqlQuery commit(m_database.connection());
    if (m_database.waitWhileBusy([&] { return commit.exec(QStringLiteral("commit")); },
                                 [&] { return commit.lastError(); }))
        return true;
    // A commit refused (busy, disk full) leaves the transaction open: end it.
    QSqlQuery(m_database.connection()).exec(QStringLiteral("rollback"));
    // The rollback's own result is not read, so m_lastError still says why the commit failed.
    return false;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    QSqlQuery(m_database.connection()).exec(QStringLiteral("rollback"));
}

}  // namespace qarnet
