#pragma once
// The record statements of a sub-record page, without widgets: the page
// reads and fills its inputs and calls these with its description and the
// column values of its inputs. Every value, keys included, is bound; table
// and column names come from the descriptions only. A statement the database
// refuses is reported with its reason and changes nothing else.
#include <QString>
#include <QStringList>
#include <vector>

#include "page_description.h"
#include "page_statements.h"

namespace qarnet {
class Database;
}

namespace qarnet::pages {

struct TableOutcome {
    bool ok = true;
    QString error;  // the database's reason when !ok
};

// The rows of a list page as its grid shows them: on IdList pages the id
// first, then one text per grid column (a period in one cell, a code as its
// text); in the page's order.
struct ListedRows : TableOutcome {
    std::vector<QStringList> rows;
};

// A single-record page's record: one text per RecordLoad (null empty).
struct ShownRecord : TableOutcome {
    bool found = false;
    QStringList texts;
};

// The columns a row click reads from the table, one text per StoredLoad:
// StoredText the text (null empty), StoredFlag "1" or "0", StoredCode the
// code itself, StoredCodeText the code's text in the list's code set.
struct StoredColumns : TableOutcome {
    bool found = false;
    QStringList texts;
};

class SubRecordTable {
public:
    SubRecordTable(const PageDescription& page, Database& db);

    // Without an expert (key 0) no row belongs to the page.
    ListedRows listRows(qint64 expert) const;
    // The expert's first record, the one a save writes.
    ShownRecord record(qint64 expert) const;
    StoredColumns storedColumns(const QString& id) const;

    // `rowKey` names the row: the id on IdList pages, the sequence number on
    // SequenceList pages; single-record pages have one row per expert.
    TableOutcome insert(qint64 expert, const ColumnValues& values) const;
    TableOutcome update(qint64 expert, const QString& rowKey, const ColumnValues& values) const;
    TableOutcome remove(qint64 expert, const QString& rowKey) const;

private:
    TableOutcome run(const Statement& statement) const;
    TableOutcome overwrite(qint64 expert, const ColumnValues& values) const;
    QString codeText(const char* codeSet, const QVariant& code) const;
    // The condition naming one row of the expert, with its values.
    Statement rowCondition(qint64 expert, const QString& rowKey) const;

    const PageDescription& m_page;
    Database& m_db;
};

}  // namespace qarnet::pages
