#include "database.h"

#include <QAtomicInt>
#include <QDir>
#include <QSet>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

#include "expert_tables.h"

namespace qarnet {

namespace {
QString newConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("qarnet-%1").arg(counter.fetchAndAddRelaxed(1));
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

Database::~Database()
{
    close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

bool Database::open(const QString& filePath, QString* error)
{
    close();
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
                              .arg(QDir::toNativeSeparators(filePath), db.lastError().text());
            if (error)
                *error = m_lastError;
            return false;
        }
    }
    if (!checkOurs(error)) {
        db.close();
        return false;
    }
    return true;
}

bool Database::checkOurs(QString* error)
{
    QSqlQuery query(connection());
    if (!query.exec(QStringLiteral("select name from sqlite_master where type = 'table'"))) {
        m_lastError = QStringLiteral("文件 %1 不是专家数据库（无法读取：%2）")
                          .arg(QDir::toNativeSeparators(m_filePath), query.lastError().text());
        if (error)
            *error = m_lastError;
        return false;
    }
    QSet<QString> present;
    while (query.next())
        present.insert(query.value(0).toString().toLower());
    for (const QString& table : requiredTables()) {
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
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        m_lastError = query.lastError().text();
        return false;
    }
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        m_lastError = query.lastError().text();
        return false;
    }
    return true;
}

bool Database::exec(const QString& sql, const QVariantList& values)
{
    // A write to a code table makes the texts and lists read from it stale.
    static const QRegularExpression codeTable(QStringLiteral("\\b(code03|jgb01|zjxxlb)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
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
    return query;
}

std::optional<QVariant> Database::scalar(const QString& sql, const QVariantList& values)
{
    std::optional<QSqlQuery> query = select(sql, values);
    if (!query)
        return std::nullopt;
    if (query->next())
        return query->value(0);
    // A row that could not be stepped to is a failure, not a missing row.
    if (query->lastError().isValid()) {
        m_lastError = query->lastError().text();
        return std::nullopt;
    }
    return QVariant();
}

QStringList Database::columnsOf(const QString& table)
{
    QStringList columns;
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
    m_active = m_database.connection().transaction();
    if (!m_active)
        m_database.m_lastError = m_database.connection().lastError().text();
}

Transaction::~Transaction()
{
    if (m_active)
        rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    if (m_database.connection().commit())
        return true;
    m_database.m_lastError = m_database.connection().lastError().text();
    // A commit refused (busy, disk full) leaves the transaction open: end it.
    m_database.connection().rollback();
    return false;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    m_database.connection().rollback();
}

}  // namespace qarnet
