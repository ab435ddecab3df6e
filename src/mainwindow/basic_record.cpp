/*
 * Builds and runs the SQL for an expert's main row and photo, and turns each answer into a small
 * result struct. Column names and values both come from walking basicFields(), so a value's
 * position alone ties it to its column. A statement that fails leaves through failed(), which
 * copies the database's last error; a query that merely finds nothing stays ok with found unset.
 */
#include "basic_record.h"

#include <QSqlQuery>

#include "basic_fields.h"
#include "store/database.h"
#include "store/expert_tables.h"

namespace qarnet {

namespace {

// Works for BasicOutcome and the structs derived from it, whose other members keep their defaults.
// Call it right after the failing statement, because lastError() is read here.
template<typename Outcome> Outcome failed(const Database& db)
{
    Outcome outcome;
    outcome.ok = false;
    outcome.error = db.lastError();
    return outcome;
}

QStringList basicColumns()
{
    QStringList columns;
    for (const BasicField& field : basicFields())
        columns << QLatin1String(field.column);
    return columns;
}

}  // namespace

// Yields one value per basic field, in the order basicColumns() lists the columns. insert() and
// update() bind by position, so the two walks must stay in step.
QVariantList basicColumnValues(const BasicInputReader& text, bool forInsert)
{
    QVariantList values;
    for (const BasicField& field : basicFields())
        values << typedValue(forInsert ? field.onInsert : field.onUpdate, text(QLatin1String(field.input))).value;
    return values;
}

BasicRow BasicRecord::read(qint64 key) const
{
    std::optional<QSqlQuery> found = m_db.select(
        QStringLiteral("select %1 from zja01 where A0100 = ?").arg(basicColumns().join(QStringLiteral(", "))), {key});
    if (!found)
        return failed<BasicRow>(m_db);
    QSqlQuery& query = *found;
    BasicRow row;
    // Key 0 means no expert: the result is ok, with found false and values empty.
    if (key == 0 || !query.next())
        return row;
    row.found = true;
    for (int i = 0; i < static_cast<int>(basicFields().size()); ++i)
        row.values << query.value(i);
    return row;
}

StoredPhoto BasicRecord::photo(qint64 key) const
{
    std::optional<QSqlQuery> found = m_db.select(
        QStringLiteral("select A4804 from zja48 where A4800 = ? order by rowid"), {key});
    if (!found)
        return failed<StoredPhoto>(m_db);
    QSqlQuery& query = *found;
    StoredPhoto photo;
    // Each picture overwrites the one before, and the first null ends the walk. Rows A, B, null, C
    // therefore give B, and a null in the first row gives no photo.
    while (query.next()) {
        const QVariant bytes = query.value(0);
        if (bytes.isNull())
            break;
        photo.found = true;
        photo.bytes = bytes.toByteArray();
    }
    return photo;
}

Namesakes BasicRecord::namesakes(const QString& name) const
{
    std::optional<QSqlQuery> found = m_db.select(QStringLiteral("select count(*) from zja01 where A0101 = ?"), {name});
    // A count yields one row even when nobody matches, so a missing row is treated as a failure,
    // not as zero.
    if (!found || !found->next())
        return failed<Namesakes>(m_db);
    QSqlQuery& query = *found;
    Namesakes namesakes;
    namesakes.count = query.value(0).toLongLong();
    return namesakes;
}

InsertedExpert BasicRecord::insert(const QVariantList& values) const
{
    const QStringList columns = basicColumns();
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    // Run through select() because the query object is needed afterwards for lastInsertId().
    std::optional<QSqlQuery> found = m_db.select(
        QStringLiteral("insert into zja01 (%1) values (%2)")
            .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
        values);
    if (!found)
        return failed<InsertedExpert>(m_db);
    QSqlQuery& query = *found;
    InsertedExpert inserted;
    // The key of the row just inserted, not that of an older namesake.
    inserted.key = query.lastInsertId().toLongLong();
    return inserted;
}

BasicOutcome BasicRecord::update(qint64 key, const QVariantList& values) const
{
    QStringList assignments;
    for (const QString& column : basicColumns())
        assignments << column + QStringLiteral(" = ?");
    QVariantList bound = values;
    // The key goes last, matching the final placeholder in the where clause after all the
    // assignments.
    bound << key;
    if (!m_db.exec(QStringLiteral("update zja01 set %1 where A0100 = ?").arg(assignments.join(QStringLiteral(", "))),
                   bound))
        return failed<BasicOutcome>(m_db);
    return {};
}

BasicOutcome BasicRecord::storePhoto(qint64 key, const QByteArray& bytes, bool addOnly) const
{
    QVariant existing;
    // With addOnly the lookup is skipped, existing stays invalid and the insert branch runs. The
    // same branch serves an expert who has no photo row yet.
    if (!addOnly) {
        std::optional<QSqlQuery> found = m_db.select(
            QStringLiteral("select rowid from zja48 where A4800 = ? order by rowid limit 1"), {key});
        if (!found)
            return failed<BasicOutcome>(m_db);
        QSqlQuery& query = *found;
        if (query.next())
            existing = query.value(0);
    }
    bool ok;
    if (existing.isValid() && !existing.isNull()) {
        ok = m_db.exec(QStringLiteral("update zja48 set A4804 = ?, A4827 = ? where rowid = ?"),
                       {bytes, double(bytes.size()), existing});
    } else {
        ok = m_db.exec(QStringLiteral("insert into zja48 (A4800, A4804, A4807, A4827) values (?, ?, ?, ?)"),
                       {key, bytes, QStringLiteral("1"), double(bytes.size())});
    }
    if (!ok)
        return failed<BasicOutcome>(m_db);
    return {};
}

// One transaction spans all the tables, and the loop stops at the first refused delete, so a
// failure midway removes nothing.
BasicOutcome BasicRecord::deleteExpert(qint64 key) const
{
    Transaction transaction(m_db);
    bool ok = transaction.isActive();
    for (const ExpertTable& table : expertTables()) {
        if (!ok)
            break;
        ok = m_db.exec(QStringLiteral("delete from %1 where %2 = ?").arg(table.name, table.expertColumn), {key});
    }
    if (!ok || !transaction.commit()) {
        // Take the error text before the rollback, which could replace it with its own.
        BasicOutcome failed{false, m_db.lastError()};
        transaction.rollback();
        return failed;
    }
    return {};
}

}  // namespace qarnet
