#include "expert_rows.h"

#include <QCryptographicHash>
#include <algorithm>

#include "sqlite_statement.h"

namespace qarnet {

namespace {

// Whether two kept values differ; the empty text differs from no text.
bool differ(const QByteArray& a, const QByteArray& b)
{
    return a.isNull() != b.isNull() || a != b;
}

// Texts longer than this are kept as their digest.
constexpr qsizetype kLongestKept = 256;

}  // namespace

QByteArray ExpertRows::kept(const QByteArray& text)
{
    if (text.size() <= kLongestKept)
        return text;
    // The digest at the end of more bytes than any text kept as it is has:
    // it never equals one, and two long texts are equal when their digests are.
    QByteArray digest(kLongestKept + 1 - 32, '\0');
    digest += QCryptographicHash::hash(text, QCryptographicHash::Sha256);
    return digest;
}

void ExpertRows::startEmpty(const QList<int>& columns, qsizetype columnCount)
{
    m_rows.clear();
    m_first.clear();
    m_readColumn = QList<bool>(columnCount, false);
    for (int column : columns)
        m_readColumn[column] = true;
}

void ExpertRows::add(const SqliteStatement& statement)
{
    Row row(m_readColumn.size());
    int at = 1;
    for (qsizetype column = 0; column < m_readColumn.size(); ++column) {
        if (m_readColumn.at(column))
            row[column] = kept(statement.textOrNull(at++));
    }
    m_rows.insert(statement.integer(0), row);
}

bool ExpertRows::keyOf(const Row& row, const QList<int>& columns, QList<QByteArray>* key)
{
    key->clear();
    for (int column : columns) {
        const QByteArray& value = row.at(column);
        if (value.isNull())
            return false;
        key->append(value);
    }
    return true;
}

std::optional<qint64> ExpertRows::find(const QList<int>& columns, const QList<QByteArray>& texts)
{
    auto map = m_first.find(columns);
    if (map == m_first.end()) {
        QHash<QList<QByteArray>, qint64> first;
        QList<QByteArray> key;
        for (auto row = m_rows.cbegin(); row != m_rows.cend(); ++row) {
            if (keyOf(row.value(), columns, &key) && !first.contains(key))
                first.insert(key, row.key());
        }
        map = m_first.insert(columns, first);
    }
    auto found = map->constEnd();
    if (std::none_of(texts.cbegin(), texts.cend(), [](const QByteArray& text) { return text.size() > kLongestKept; })) {
        found = map->constFind(texts);
    } else {
        QList<QByteArray> wanted;
        for (const QByteArray& text : texts)
            wanted << kept(text);
        found = map->constFind(wanted);
    }
    if (found == map->constEnd())
        return std::nullopt;
    return *found;
}

void ExpertRows::apply(Row& row, const QList<int>& columns, const QList<BoundValue>& values) const
{
    // A text bound into a text column is stored as that text; anything else
    // (bytes, null, a number) never equals a text in a comparison.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (m_readColumn.value(columns.at(i)))
            row[columns.at(i)] = values.at(i).isText() ? kept(values.at(i).bytes()) : QByteArray();
    }
}

void ExpertRows::inserted(qint64 rowid, const QList<int>& columns, const QList<BoundValue>& values)
{
    Row row(m_readColumn.size());
    apply(row, columns, values);
    m_rows.insert(rowid, row);
    QList<QByteArray> key;
    for (auto map = m_first.begin(); map != m_first.end(); ++map) {
        if (!keyOf(row, map.key(), &key))
            continue;
        auto first = map->find(key);
        if (first == map->end())
            map->insert(key, rowid);
        else if (rowid < *first)
            *first = rowid;
    }
}

void ExpertRows::updated(qint64 rowid, const QList<int>& columns, const QList<BoundValue>& values)
{
    auto found = m_rows.find(rowid);
    if (found == m_rows.end())
        return;
    Row changed = *found;
    apply(changed, columns, values);
    // A write that changes a column some lookup goes by drops that lookup;
    // it is built again from the rows when next asked. Files of this system
    // never change the texts they are matched by.
    for (auto map = m_first.begin(); map != m_first.end();) {
        bool touched = false;
        for (int column : map.key())
            touched = touched || differ(changed.at(column), found->at(column));
        map = touched ? m_first.erase(map) : std::next(map);
    }
    *found = changed;
}

}  // namespace qarnet
