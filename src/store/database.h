#pragma once
// The one connection to the expert database. Every value reaches SQLite as a
// bound parameter; an integer key may stand in the text as its digits.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <optional>

#include "code_texts.h"

namespace qarnet {

class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing expert database. A missing file, a file that is not
    // SQLite, or an SQLite file without our tables fails with a Chinese
    // message in `error`; no file is ever created.
    bool open(const QString& filePath, QString* error = nullptr);
    // Opens the connection again when it was found closed.
    bool ensureOpen();
    bool isOpen() const;
    void close();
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
    bool checkOurs(QString* error);

    QString m_connectionName;
    QString m_filePath;
    QString m_lastError;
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
