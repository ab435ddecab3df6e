#pragma once
// The fifteen pages seen from the database: for each page its table, the
// column of the expert key, and for each input the column it holds and the
// code table its codes come from. Read from the descriptions that build the
// pages, so that the check reads a stored row as the page would show it.
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace qarnet::quality {

struct StoredInput {
    QString box;      // objectName of the input
    QString column;   // column it holds, lower case
    QString caption;  // label beside it on the page
    // Where its codes are listed: a code03 set ("1", "15"...), "zjxxlb",
    // "jgb01", or "" for an input that holds no code.
    QString codeSource;
    bool flag = false;  // a check box: "1" or "0"
};

struct StoredPage {
    int page = 0;
    QString caption;       // the tab caption
    QString table;
    QString expertColumn;  // lower case
    QString rowKey;        // "id" on pages whose rows are keyed by id, else ""
    QString sequenceBox;   // the family page: the box of the typed sequence number
    std::vector<StoredInput> inputs;
    QHash<QString, int> inputIndex;  // box -> position in inputs

    const StoredInput* input(const QString& box) const;
};

// Pages 0 to 14, in page order.
const std::vector<StoredPage>& storedPages();

// Every table that holds rows of an expert besides zja01 (the fourteen page
// tables and the photo), with its expert column.
struct SubRecordTable {
    QString table;
    QString expertColumn;
    int page;  // the page that shows it (the photo: 0)
};
const std::vector<SubRecordTable>& subRecordTables();

}  // namespace qarnet::quality
