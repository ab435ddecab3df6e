/*
 * Turns a page description into bound SQL and the results into the texts that the page shows. The
 * reading methods select columns in the description's order and walk the result in the same order,
 * so position alone ties a value to its description. Update and remove name their row through
 * rowCondition, while pages whose save replaces the record go through overwrite instead. Writes
 * end in run, and a refused statement comes back through failed; nothing is cached between calls.
 */
#include "sub_record_table.h"

#include <QSqlQuery>

#include "grid_cells.h"
#include "store/database.h"

namespace qarnet::pages {

namespace {

QString name(const char* column)
{
    return QString::fromUtf8(column);
}

bool isOrganisations(const char* codeSet)
{
    return codeSet && QLatin1String(codeSet) == QLatin1String("jgb01");
}

// Starts from a fresh outcome, so rows or texts gathered before the failure are dropped and the
// caller gets only the reason.
template<typename Outcome> Outcome failed(const Database& db)
{
    Outcome outcome;
    outcome.ok = false;
    outcome.error = db.lastError();
    return outcome;
}

}  // namespace

// Both are kept as references, so the description and the database must outlive this object.
SubRecordTable::SubRecordTable(const PageDescription& page, Database& db) : m_page(page), m_db(db) {}

QString SubRecordTable::codeText(const char* codeSet, const QVariant& code) const
{
    const QString set = isOrganisations(codeSet) ? QString() : QString::fromUtf8(codeSet);
    return m_db.codeTexts().lookup(set, code).trimmed();
}

// With key 0 the statement still runs, so a database error is reported, but otherwise the result
// is ok with no rows. Rows with the same sequence number follow each other in rowid order.
ListedRows SubRecordTable::listRows(qint64 expert) const
{
    const bool idColumn = m_page.shape == PageShape::IdList;
    QStringList selected;
    if (idColumn)
        selected << QStringLiteral("id");
    // The columns selected here must match what the cells below consume: a column with an
    // endColumn takes two places, and only PeriodCell reads two. On an id page with a text and a
    // period, the select is id, text, start, end, read as values 0 to 3 and giving three cells.
    for (const GridColumnDescription& column : m_page.columns) {
        selected << name(column.column);
        if (column.endColumn)
            selected << name(column.endColumn);
    }
    // The family's numbers are ordered as texts, so 10 comes before 2.
    const QString order = idColumn ? QStringLiteral("id")
                                   : QStringLiteral("cast(%1 as text), rowid").arg(name(m_page.sequenceColumn));
    std::optional<QSqlQuery> found = m_db.select(
        QStringLiteral("select %1 from %2 where %3 = ? order by %4")
            .arg(selected.join(QStringLiteral(", ")), name(m_page.table), expertColumn(m_page), order),
        {expert});
    if (!found)
        return failed<ListedRows>(m_db);
    QSqlQuery& query = *found;
    ListedRows listed;
    // Without a current expert no row belongs on the page, whatever key 0 holds.
    while (expert != 0 && query.next()) {
        int value = 0;
        QStringList cells;
        if (idColumn)
            cells << textCell(query.value(value++));
        for (const GridColumnDescription& column : m_page.columns) {
            switch (column.kind) {
            case CellKind::TextCell: cells << textCell(query.value(value++)); break;
            case CellKind::CodeCell: cells << codeText(column.codeSet, query.value(value++)); break;
            case CellKind::NumberCell: cells << numberCell(query.value(value++)); break;
            case CellKind::PeriodCell: {
                // Read into a local first: C++ does not fix the order in which arguments are
                // evaluated, so two value++ in one call could swap start and end.
                const QVariant start = query.value(value++);
                cells << periodCell(start, query.value(value++));
                break;
            }
            }
        }
        listed.rows.push_back(cells);
    }
    // codeText returns only a text, so a failed lookup shows up here, after the loop, and the
    // whole list is given up.
    if (!m_db.codeTexts().takeReadFailure().isEmpty())
        return failed<ListedRows>(m_db);  // a code text could not be read
    return listed;
}

// An expert without a record is no failure: the outcome is ok with found false and texts empty, so
// found must be tested before texts is indexed.
ShownRecord SubRecordTable::record(qint64 expert) const
{
    QStringList selected;
    for (const RecordLoad& load : m_page.recordLoads)
        selected << name(load.column);
    std::optional<QSqlQuery> found = m_db.select(
        QStringLiteral("select %1 from %2 where %3 = ? order by rowid")
            .arg(selected.join(QStringLiteral(", ")), name(m_page.table), expertColumn(m_page)),
        {expert});
    if (!found)
        return failed<ShownRecord>(m_db);
    QSqlQuery& query = *found;
    ShownRecord shown;
    if (expert == 0 || !query.next())
        return shown;
    shown.found = true;
    int index = 0;
    for (const RecordLoad& load : m_page.recordLoads) {
        const QVariant stored = query.value(index++);
        const QString text = stored.isNull() ? QString() : stored.toString();
        shown.texts << (load.trimmed ? text.trimmed() : text);
    }
    return shown;
}

StoredColumns SubRecordTable::storedColumns(const QString& id) const
{
    StoredColumns stored;
    // Without columns to load no query is made, and found stays false although the row may exist.
    if (m_page.storedLoads.empty())
        return stored;
    QStringList selected;
    for (const StoredFieldDescription& load : m_page.storedLoads)
        selected << name(load.column);
    std::optional<QSqlQuery> found = m_db.select(
        QStringLiteral("select %1 from %2 where id = ?").arg(selected.join(QStringLiteral(", ")), name(m_page.table)),
        {keyValue(id)});
    if (!found)
        return failed<StoredColumns>(m_db);
    QSqlQuery& query = *found;
    stored.found = query.next();
    int index = 0;
    for (const StoredFieldDescription& load : m_page.storedLoads) {
        // A missing row still yields one entry per load, with flags as 0, so positions in texts
        // stay valid even when found is false.
        const QVariant value = stored.found ? query.value(index) : QVariant();
        ++index;
        switch (load.how) {
        case StoredLoad::StoredText:
        case StoredLoad::StoredCode: stored.texts << (value.isNull() ? QString() : value.toString()); break;
        case StoredLoad::StoredFlag:
            stored.texts << (value.toString() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        case StoredLoad::StoredCodeText: {
            const FieldDescription* field = fieldDescription(m_page, load.field);
            stored.texts << (field ? codeText(field->codeSet, value) : QString());
            break;
        }
        }
    }
    if (!m_db.codeTexts().takeReadFailure().isEmpty())
        return failed<StoredColumns>(m_db);  // a code text could not be read
    return stored;
}

TableOutcome SubRecordTable::run(const Statement& statement) const
{
    if (m_db.exec(statement.sql, statement.values))
        return {};
    return failed<TableOutcome>(m_db);
}

Statement SubRecordTable::rowCondition(qint64 expert, const QString& rowKey) const
{
    switch (m_page.shape) {
    case PageShape::IdList: return {QStringLiteral("id = ?"), {keyValue(rowKey)}};
    case PageShape::SequenceList:
        // The number is compared as the text it is stored as.
        return {QStringLiteral("%1 = ? and %2 = ?").arg(expertColumn(m_page), name(m_page.sequenceColumn)),
                {expert, QVariant(rowKey + QStringLiteral(""))}};
    // A single-record page ignores rowKey: the condition covers all rows of the expert, so a
    // remove deletes every one of them.
    case PageShape::SingleRecord: break;
    }
    return {QStringLiteral("%1 = ?").arg(expertColumn(m_page)), {expert}};
}

TableOutcome SubRecordTable::insert(qint64 expert, const ColumnValues& values) const
{
    // On such pages adding and modifying are the same operation: once the expert has a record, an
    // insert rewrites it.
    if (m_page.saveOverwritesRecord)
        return overwrite(expert, values);
    return run(insertStatement(m_page, expert, values));
}

TableOutcome SubRecordTable::update(qint64 expert, const QString& rowKey, const ColumnValues& values) const
{
    if (m_page.saveOverwritesRecord)
        return overwrite(expert, values);
    const Statement condition = rowCondition(expert, rowKey);
    return run(updateStatement(m_page, values, condition.sql, condition.values));
}

// The expert's first record is rewritten, or the record added when there is none.
TableOutcome SubRecordTable::overwrite(qint64 expert, const ColumnValues& values) const
{
    // The order matches record(), so the row rewritten is the one shown. If an expert has rowids 4
    // and 9, only 4 is changed.
    std::optional<QSqlQuery> found = m_db.select(
        QStringLiteral("select rowid from %1 where %2 = ? order by rowid limit 1")
            .arg(name(m_page.table), expertColumn(m_page)),
        {expert});
    if (!found)
        return failed<TableOutcome>(m_db);
    QSqlQuery& query = *found;
    if (!query.next())
        return run(insertStatement(m_page, expert, values));
    return run(updateStatement(m_page, values, QStringLiteral("rowid = ?"), {query.value(0)}));
}

TableOutcome SubRecordTable::remove(qint64 expert, const QString& rowKey) const
{
    const Statement condition = rowCondition(expert, rowKey);
    return run({QStringLiteral("delete from %1 where %2").arg(name(m_page.table), condition.sql), condition.values});
}

}  // namespace qarnet::pages
