/*
 * Brings three tables to the column types of the current layout. SQLite cannot change a column's
 * declared type in place, so a table that differs is created anew under a work name, filled from
 * the old one and renamed. For each table, inspect() first gathers all that run() needs and
 * refuses what cannot be rebuilt, and run() then makes the changes. All tables and the new version
 * number share one transaction, whose commit comes last, so a refusal at any point returns before
 * anything is committed.
 */
#include "database_upgrade.h"

#include <QList>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <optional>

#include "store/database.h"
#include "ui/prompter.h"

namespace qarnet {

namespace {

// `type` serves twice: it is compared with the file's declaration and written as it stands into
// the new table's definition.
struct Retyped {
    const char* table;
    const char* column;
    const char* type;
};

// The seven columns of the current layout that older files declared otherwise.
constexpr Retyped kRetypedColumns[] = {
    {"tbl_cdkyxm", "xmmc", "TEXT(200)"}, {"tbl_cdkyxm", "xmly", "TEXT(200)"},
    {"tbl_cj", "cjmc", "TEXT(200)"},     {"tbl_cj", "rddw", "TEXT(200)"},
    {"zja14", "a1404", "TEXT(200)"},     {"zja14", "a1411", "TEXT(200)"},
    {"tbl_cdkyxm", "jf", "DOUBLE"},
};

// A table listed in kRetypedColumns has to be named here too, or its columns are never looked at.
// Each of these tables must exist in the file, otherwise the upgrade is refused.
const QStringList kUpgradedTables = {QStringLiteral("tbl_cdkyxm"), QStringLiteral("tbl_cj"),
                                     QStringLiteral("zja14")};

QString quoted(const QString& identifier)
{
    QString inner = identifier;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// For comparison only: "text ( 200 )" and "TEXT(200)" come out the same, so a difference in
// spelling alone causes no rebuild.
QString normalisedType(const QString& type)
{
    QString text = type.toUpper();
    text.remove(QRegularExpression(QStringLiteral("\\s+")));
    return text;
}

// One row of SQLite's table_info. `primaryKeyOrder` is 0 for a column outside the key, otherwise
// its position in the key counted from 1.
struct Column {
    QString name;
    QString type;
    bool notNull = false;
    QVariant defaultValue;
    int primaryKeyOrder = 0;
};

// Returns false on every call, so that a bool method can record the reason and fail in one
// statement. With a null `m_error` the reason is dropped and the result is the same.
class Refusal {
public:
    explicit Refusal(QString* error) : m_error(error) {}
    bool operator()(const QString& reason) const
    {
        if (m_error)
            *m_error = QStringLiteral("数据库升级没有完成：%1。数据库没有改变").arg(reason);
        return false;
    }

private:
    QString* m_error;
};

// The columns of `table` (none for a table that does not exist), or nothing
// when they could not be read.
std::optional<QList<Column>> columnsOf(Database& db, const QString& table)
{
    std::optional<QSqlQuery> query = db.select(QStringLiteral("pragma table_info(%1)").arg(quoted(table)));
    if (!query)
        return std::nullopt;
    QList<Column> columns;
    while (query->next()) {
        Column column;
        column.name = query->value(1).toString();
        column.type = query->value(2).toString();
        column.notNull = query->value(3).toInt() != 0;
        column.defaultValue = query->value(4);
        column.primaryKeyOrder = query->value(5).toInt();
        columns << column;
    }
    return columns;
}

// A funding value held as text: its number, or nullopt for a blank text.
// `ok` is false for a text that is not a number.
std::optional<double> numberOf(const QString& text, bool* ok)
{
    const QString trimmed = text.trimmed();
    *ok = true;
    if (trimmed.isEmpty())
        return std::nullopt;
    const double value = trimmed.toDouble(ok);
    if (*ok && !std::isfinite(value))
        *ok = false;
    return value;
}

// Rebuilds one table. inspect() must succeed before needed() or run() is used, since it fills the
// columns, conversions, counter and companions that run() works from. The Refusal is held by
// reference and has to outlive the object.
class TableRebuild {
public:
    TableRebuild(Database& db, QString table, const Refusal& refuse)
        : m_db(db), m_table(std::move(table)), m_refuse(refuse)
    {
    }

    // Checks the table and decides whether it needs rebuilding.
    bool inspect()
    {
        const std::optional<QList<Column>> columns = columnsOf(m_db, m_table);
        if (!columns)
            return m_refuse(QStringLiteral("无法读取数据表 %1 的结构（%2）").arg(m_table, m_db.lastError()));
        if (columns->isEmpty())
            return m_refuse(QStringLiteral("数据库中没有数据表 %1").arg(m_table));
        m_columns = *columns;
        for (const Retyped& retyped : kRetypedColumns) {
            if (m_table != QLatin1String(retyped.table))
                continue;
            Column* column = find(QLatin1String(retyped.column));
            if (!column)
                return m_refuse(QStringLiteral("数据表 %1 中没有列 %2").arg(m_table, QLatin1String(retyped.column)));
            const QString target = QLatin1String(retyped.type);
            if (normalisedType(column->type) != normalisedType(target)) {
                // `column` points into m_columns, so the new type shows up in definitions() when
                // the table is created.
                column->type = target;
                m_needed = true;
            }
            // Noted even when the declared type is already right: if another column forces a
            // rebuild, texts held in this one are converted as well.
            if (target == QLatin1String("DOUBLE"))
                m_numberColumns << column->name;
        }
        // A table with the right types leaves here, so its constraints are not examined and its
        // values not read.
        if (!m_needed)
            return true;
        const std::optional<QVariant> createSql = m_db.scalar(
            QStringLiteral("select sql from sqlite_master where type = 'table' and name = ?"), {m_table});
        if (!createSql)
            return m_refuse(QStringLiteral("无法读取数据表 %1 的定义（%2）").arg(m_table, m_db.lastError()));
        m_createSql = createSql->toString();
        // The rebuild reproduces columns, types, keys, NOT NULL and defaults;
        // a table with other constraints is left alone rather than weakened.
        static const QRegularExpression unsupported(
            QStringLiteral("\\b(UNIQUE|CHECK|REFERENCES|FOREIGN|COLLATE|GENERATED|WITHOUT)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        // Matches whole words only: a column named check_date does not stop the upgrade, a CHECK
        // clause does.
        const QRegularExpressionMatch match = unsupported.match(m_createSql);
        if (match.hasMatch())
            return m_refuse(QStringLiteral("数据表 %1 含有不能自动重建的约束 %2").arg(m_table, match.captured(1)));
        m_autoincrement = m_createSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
        // The short circuit leaves the first reason in the error text, as the second call would
        // otherwise overwrite it.
        return readConversions() && readCompanions();
    }

    bool needed() const { return m_needed; }

    // The order matters. The old table must be gone before its name can be given to the new one,
    // and dropping it also removes its indexes and triggers, which frees their names for the
    // statements run at the end.
    bool run()
    {
        const QString work = quoted(m_table + QStringLiteral("__upgrade"));
        QStringList names;
        for (const Column& column : m_columns)
            names << quoted(column.name);
        // Without an INTEGER PRIMARY KEY the rowid is copied explicitly, so
        // that rows keep their identity for the conversions below.
        const QString rowid = hasRowidAlias() ? QString() : QStringLiteral("rowid, ");
        const QString list = names.join(QStringLiteral(", "));
        if (!step(QStringLiteral("create table %1 (%2)").arg(work, definitions()), QStringLiteral("建立新表")))
            return false;
        if (!step(QStringLiteral("insert into %1 (%2%3) select %2%3 from %4").arg(work, rowid, list, quoted(m_table)),
                  QStringLiteral("复制数据")))
            return false;
        // The copy must come first, as these updates find their rows by rowid in the new table.
        // The DOUBLE column turns a text like "12.5" into a number by itself during the copy, but
        // a blank text stays a text until it is set to null here.
        for (const Conversion& conversion : m_conversions) {
            if (!m_db.exec(QStringLiteral("update %1 set %2 = ? where rowid = ?").arg(work, quoted(conversion.column)),
                           {conversion.value, conversion.rowid}))
                return m_refuse(QStringLiteral("数据表 %1 的经费无法改为数字（%2）").arg(m_table, m_db.lastError()));
        }
        if (!step(QStringLiteral("drop table %1").arg(quoted(m_table)), QStringLiteral("删除旧表"))
            || !step(QStringLiteral("alter table %1 rename to %2").arg(work, quoted(m_table)), QStringLiteral("更名新表")))
            return false;
        // If the old counter stood at 120 and the highest remaining row is 100, the copy sets the
        // new counter to 100 and the next key would be 101; restoring 120 makes it 121. The delete
        // comes first because sqlite_sequence does not enforce unique names and the rename has
        // carried the copy's own entry over to this name.
        if (m_sequence.isValid()) {
            // Keys are never reused: the counter goes on where the old table's stood.
            if (!m_db.exec(QStringLiteral("delete from sqlite_sequence where name = ?"), {m_table})
                || !m_db.exec(QStringLiteral("insert into sqlite_sequence (name, seq) values (?, ?)"),
                              {m_table, m_sequence}))
                return m_refuse(QStringLiteral("无法保留数据表 %1 的计数（%2）").arg(m_table, m_db.lastError()));
        }
        for (const QString& sql : m_companions) {
            if (!step(sql, QStringLiteral("重建索引")))
                return false;
        }
        return true;
    }

private:
    // One cell to rewrite. The rowid is read from the old table and remains valid in the new one
    // because the copy preserves it.
    struct Conversion {
        QString column;
        qint64 rowid;
        QVariant value;  // a double, or null for a blank text
    };

    // Ignores case, as SQLite does for column names. The pointer is valid only while m_columns is
    // not resized.
    Column* find(const QString& name)
    {
        for (Column& column : m_columns) {
            if (column.name.compare(name, Qt::CaseInsensitive) == 0)
                return &column;
        }
        return nullptr;
    }

    // Sorted by position in the key, not in the table: for PRIMARY KEY (b, a) the result is b,
    // then a. The pointers lead into m_columns, which definitions() relies on when it compares
    // addresses.
    QList<const Column*> primaryKey() const
    {
        QList<const Column*> key;
        for (const Column& column : m_columns) {
            if (column.primaryKeyOrder > 0)
                key << &column;
        }
        std::sort(key.begin(), key.end(),
                  [](const Column* a, const Column* b) { return a->primaryKeyOrder < b->primaryKeyOrder; });
        return key;
    }

    // SQLite makes a single key column of type INTEGER another name for the rowid, so copying that
    // column already copies the rowid. A key declared INT, or one of two columns, does not have
    // this effect.
    bool hasRowidAlias() const
    {
        const QList<const Column*> key = primaryKey();
        return key.size() == 1 && normalisedType(key.first()->type) == QLatin1String("INTEGER");
    }

    // A key of one column is written beside its column, the only place where SQLite accepts
    // AUTOINCREMENT, giving for example "id" INTEGER PRIMARY KEY AUTOINCREMENT. A longer key
    // follows the columns as a clause of its own, in key order.
    QString definitions() const
    {
        const QList<const Column*> key = primaryKey();
        QStringList parts;
        for (const Column& column : m_columns) {
            QString part = quoted(column.name);
            if (!column.type.isEmpty())
                part += QLatin1Char(' ') + column.type;
            if (key.size() == 1 && key.first() == &column) {
                part += QStringLiteral(" PRIMARY KEY");
                if (m_autoincrement && hasRowidAlias())
                    part += QStringLiteral(" AUTOINCREMENT");
            }
            if (column.notNull)
                part += QStringLiteral(" NOT NULL");
            // The default is the expression text of the file's own schema.
            if (!column.defaultValue.isNull())
                part += QStringLiteral(" DEFAULT ") + column.defaultValue.toString();
            parts << part;
        }
        if (key.size() > 1) {
            QStringList names;
            for (const Column* column : key)
                names << quoted(column->name);
            parts << QStringLiteral("PRIMARY KEY (%1)").arg(names.join(QStringLiteral(", ")));
        }
        return parts.join(QStringLiteral(", "));
    }

    // Every funding value held as text is checked before anything changes.
    bool readConversions()
    {
        for (const QString& column : m_numberColumns) {
            QStringList offending;
            int offendingCount = 0;
            // Only texts and blobs are fetched; numbers and nulls can be copied as they are.
            std::optional<QSqlQuery> found = m_db.select(
                QStringLiteral("select rowid, %1, typeof(%1) from %2 where typeof(%1) in ('text', 'blob') order by rowid")
                    .arg(quoted(column), quoted(m_table)));
            if (!found)
                return m_refuse(QStringLiteral("无法读取数据表 %1（%2）").arg(m_table, m_db.lastError()));
            QSqlQuery& query = *found;
            while (query.next()) {
                const qint64 rowid = query.value(0).toLongLong();
                bool ok = false;
                std::optional<double> number;
                // A blob skips the conversion, leaves `ok` false and is reported like a text that
                // is no number.
                if (query.value(2).toString() == QLatin1String("text"))
                    number = numberOf(query.value(1).toString(), &ok);
                if (!ok) {
                    // Every bad row is counted but only the first five are quoted, each value cut
                    // to 40 characters. With 8 bad rows the message lists five and then gives the
                    // total of 8.
                    if (++offendingCount <= 5)
                        offending << QStringLiteral("id %1 的“%2”").arg(rowid).arg(query.value(1).toString().left(40));
                    continue;
                }
                m_conversions << Conversion{column, rowid, number ? QVariant(*number) : QVariant()};
            }
            // Refuses after the whole column is read, so the count in the message is complete.
            if (offendingCount > 0) {
                QString list = offending.join(QStringLiteral("、"));
                if (offendingCount > offending.size())
                    list += QStringLiteral(" 等 %1 行").arg(offendingCount);
                return m_refuse(QStringLiteral("数据表 %1 中列 %2 的值不是数字：%3；请改正为数字后再升级")
                                    .arg(m_table, column, list));
            }
        }
        return true;
    }

    // The counter, indexes and triggers the rebuilt table must keep.
    bool readCompanions()
    {
        const std::optional<QVariant> hasSequence = m_db.scalar(QStringLiteral(
            "select count(*) from sqlite_master where type = 'table' and name = 'sqlite_sequence'"));
        if (!hasSequence)
            return m_refuse(QStringLiteral("无法读取数据表 %1 的计数（%2）").arg(m_table, m_db.lastError()));
        // SQLite creates sqlite_sequence with the first AUTOINCREMENT table; in a file without
        // one, selecting from it would be an error and block the upgrade.
        if (hasSequence->toInt() > 0) {
            const std::optional<QVariant> sequence =
                m_db.scalar(QStringLiteral("select seq from sqlite_sequence where name = ?"), {m_table});
            if (!sequence)
                return m_refuse(QStringLiteral("无法读取数据表 %1 的计数（%2）").arg(m_table, m_db.lastError()));
            m_sequence = *sequence;
        }
        // Indexes that SQLite makes itself for keys have a null sql and come back with the new
        // table. Sorting by type puts indexes before triggers.
        std::optional<QSqlQuery> query = m_db.select(
            QStringLiteral("select sql from sqlite_master where tbl_name = ? and type in ('index', 'trigger') "
                           "and sql is not null order by type, name"),
            {m_table});
        if (!query)
            return m_refuse(QStringLiteral("无法读取数据表 %1 的索引（%2）").arg(m_table, m_db.lastError()));
        while (query->next())
            m_companions << query->value(0).toString();
        return true;
    }

    // Runs one statement of the rebuild; `what` names the step in the refusal.
    bool step(const QString& sql, const QString& what)
    {
        if (m_db.exec(sql))
            return true;
        return m_refuse(QStringLiteral("数据表 %1 %2时出错（%3）").arg(m_table, what, m_db.lastError()));
    }

    Database& m_db;
    QString m_table;
    const Refusal& m_refuse;
    QList<Column> m_columns;
    QStringList m_numberColumns;
    QList<Conversion> m_conversions;
    QStringList m_companions;
    // Stays invalid when there is no counter to restore, and run() then leaves sqlite_sequence
    // alone.
    QVariant m_sequence;
    QString m_createSql;
    bool m_autoincrement = false;
    bool m_needed = false;
};

}  // namespace

// Gives -1 when the version cannot be read, which callers must keep apart from 0, SQLite's value
// for a file that never had one set.
int layoutVersion(Database& db)
{
    const std::optional<QVariant> version = db.scalar(QStringLiteral("pragma user_version"));
    return version && version->isValid() ? version->toInt() : -1;
}

// An unreadable version does not count as older, so tellIfOlderLayout stays silent for such a
// file.
bool isOlderLayout(Database& db)
{
    const int version = layoutVersion(db);
    return version >= 0 && version < kCurrentLayoutVersion;
}

bool upgradeLayout(Database& db, QString* error)
{
    const Refusal refuse(error);
    if (!db.ensureOpen())
        return refuse(QStringLiteral("数据库没有打开"));
    // A damaged file is not written into; a busy one is waited for.
    if (const QString refusal = db.readyForBulkWrite(); !refusal.isEmpty())
        return refuse(refusal);
    const int version = layoutVersion(db);
    if (version < 0)
        return refuse(QStringLiteral("无法读取数据库的版本（%1）").arg(db.lastError()));

    Transaction transaction(db);
    if (!transaction.isActive())
        return refuse(QStringLiteral("无法开始事务（%1）").arg(db.lastError()));
    // Tables are inspected and rebuilt in turn, so a refusal on the third can come after two are
    // rebuilt; returning without the commit covers those as well. The check does not depend on the
    // version number: a file already marked current still gets columns of a differing type
    // rebuilt.
    for (const QString& table : kUpgradedTables) {
        TableRebuild rebuild(db, table, refuse);
        if (!rebuild.inspect())
            return false;
        if (rebuild.needed() && !rebuild.run())
            return false;
    }
    // A newer file keeps its own version number.
    if (version < kCurrentLayoutVersion
        && !db.exec(QStringLiteral("pragma user_version = %1").arg(kCurrentLayoutVersion)))
        return refuse(QStringLiteral("无法记录数据库的版本（%1）").arg(db.lastError()));
    // The tables and the version number take effect together here, so no file carries the new
    // number with old columns.
    if (!transaction.commit())
        return refuse(QStringLiteral("无法提交更改（%1）").arg(db.lastError()));
    return true;
}

void tellIfOlderLayout(Database& db, Prompter& prompter)
{
    if (isOlderLayout(db))
        prompter.information(QStringLiteral(
            "数据库文件是旧版本的格式，部分数据列的类型与本程序不一致，请使用“系统维护”菜单中的“数据库升级”升级数据库"));
}

}  // namespace qarnet
