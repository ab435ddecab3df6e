#pragma once
// Paging through the result of an expert query: the count, one page's rows
// (only those are read), the page count and the paging buttons' rules.
#include <QList>
#include <QString>
#include <QStringList>

#include "query_builder.h"

namespace qarnet {

class Database;

// The nine grid columns: caption and width in twips.
struct ResultColumn {
    const char* caption;
    int widthTwips;
};
extern const ResultColumn kResultColumns[9];

struct ResultPage {
    bool ok = true;
    QString error;            // why the database refused the query
    qint64 total = 0;         // rows of the whole result
    QList<QStringList> rows;  // the page's rows, nine cells each, in key order
};

// Counts the result of `query` and reads the rows of page `page` (from 1) of
// `pageSize` rows; a page outside the result has no rows. The rows are those
// the whole result in key order has at these positions; a page nearer the
// end is read from the end, so the last page costs what the first does.
ResultPage fetchResultPage(Database& database, const ExpertQuery& query, int page, int pageSize);

// N rows in pages of `pageSize`, rounded up.
int pageCountOf(qint64 total, int pageSize);

struct PagingButtons {
    bool first = false;     // "首页"
    bool previous = false;  // "上一页"
    bool next = false;      // "下一页"
    bool last = false;      // "尾页"
    bool operator==(const PagingButtons&) const = default;
};
PagingButtons pagingButtonsFor(int currentPage, int pageCount);

// "符合条件的专家一共有" N "人".
QString resultCountText(qint64 total);

}  // namespace qarnet
