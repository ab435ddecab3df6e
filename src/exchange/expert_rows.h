#pragma once
// The rows one expert has in one table, read once when the import meets the
// first record of that table for the expert, so that each further record
// finds its match without asking the database to look through all of them:
// an expert with 40,000 family members imports in time linear in them.
// Texts are kept and compared as the UTF-8 the database stores, byte for
// byte, as the database's "c = ?" compares them; a long text is kept as its
// SHA-256 digest, so that the rows of an expert cost little memory whatever
// the size of their values.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <optional>

namespace qarnet {

class BoundValue;
class SqliteStatement;

class ExpertRows {
public:
    // Adds a row read from `statement`, stepped onto it: rowid, then `columns`.
    void add(const SqliteStatement& statement);
    // No rows yet (an expert the import has just added).
    void startEmpty(const QList<int>& columns, qsizetype columnCount);

    // The first row (by rowid) whose text in each of `columns` equals the
    // text at the same place of `texts`, as the database's "c = ?" on text
    // columns finds it; a null or binary value equals no text.
    std::optional<qint64> find(const QList<int>& columns, const QList<QByteArray>& texts);

    // What the import wrote: `values` into `columns` of a new or found row.
    void inserted(qint64 rowid, const QList<int>& columns, const QList<BoundValue>& values);
    void updated(qint64 rowid, const QList<int>& columns, const QList<BoundValue>& values);

private:
    using Row = QList<QByteArray>;  // per column; texts only, a null array for anything else
    // What is kept of a text: the text, or for a long one its digest.
    static QByteArray kept(const QByteArray& text);
    static bool keyOf(const Row& row, const QList<int>& columns, QList<QByteArray>* key);
    void apply(Row& row, const QList<int>& columns, const QList<BoundValue>& values) const;

    QList<bool> m_readColumn;  // the columns kept (the text columns)
    QMap<qint64, Row> m_rows;  // by rowid
    QHash<QList<int>, QHash<QList<QByteArray>, qint64>> m_first;  // columns -> their texts -> first rowid
};

}  // namespace qarnet
