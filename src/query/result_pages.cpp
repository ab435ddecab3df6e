/*
 * Fetches one page of a query as display texts, and works out the page count, button states and
 * count line that go with it. The count runs first, because the total decides which rows to ask
 * for and from which end. Failures come back in the ResultPage.
 */
#include "result_pages.h"

#include <QSqlQuery>
#include <algorithm>

#include "store/database.h"

namespace qarnet {

// Same order as the cells built by cellsOf; widths are in twips.
const ResultColumn kResultColumns[9] = {
    {"序号", 500},     {"姓名", 1600},     {"性别", 1200}, {"民族", 1200},     {"出生日期", 1200},
    {"政治面貌", 1200}, {"专业", 1200},     {"工作单位", 1200}, {"报送单位", 3000},
};

namespace {

// Grid cells of one row read with kExpertQueryColumns
// (a0100, a0101, a0104, a0107, a0117, a0141a, a01f03, a0157, a01f99).
QStringList cellsOf(const QSqlQuery& row, CodeTexts& codes)
{
    // The birth date, value 3, is shown after value 4, so cells and query columns differ in order.
    return {
        row.value(0).toString(),
        row.value(1).toString(),
        codes.lookup(QStringLiteral("1"), row.value(2)),
        codes.lookup(QStringLiteral("2"), row.value(4)),
        row.value(3).toString(),
        codes.lookup(QStringLiteral("4"), row.value(5)),
        codes.lookup(QStringLiteral("5"), row.value(6)),
        row.value(7).toString(),
        row.value(8).toString(),
    };
}

}  // namespace

ResultPage fetchResultPage(Database& database, const ExpertQuery& query, int page, int pageSize)
{
    ResultPage result;
    const std::optional<QVariant> count = database.scalar(query.countSql(), query.values);
    if (!count) {
        result.ok = false;
        result.error = database.lastError();
        return result;
    }
    result.total = count->toLongLong();

    const qint64 offset = (qint64(page) - 1) * pageSize;
    // A page outside the result is no error: ok stays true and the total is set.
    if (result.total == 0 || pageSize <= 0 || offset < 0 || offset >= result.total)
        return result;
    const qint64 limit = std::min<qint64>(pageSize, result.total - offset);
    // Rows after the page, read from the end: fewer rows to step over.
    const qint64 offsetFromEnd = result.total - offset - limit;
    // With 120 rows and 50 a page, page 3 has offset 100, limit 20 and offsetFromEnd 0, so it is
    // read from the end. An uncut limit would pull in rows of page 2.
    const bool fromEnd = offsetFromEnd < offset;

    QVariantList values = query.values;
    values << limit << (fromEnd ? offsetFromEnd : offset);
    std::optional<QSqlQuery> rows = database.select(query.pageSql(fromEnd), values);
    if (!rows) {
        result.ok = false;
        result.error = database.lastError();
        return result;
    }
    while (rows->next())
        result.rows << cellsOf(*rows, database.codeTexts());
    // Failed code lookups surface only after the loop; the page is then dropped whole.
    if (const QString failure = database.codeTexts().takeReadFailure(); !failure.isEmpty()) {
        result.ok = false;
        result.error = failure;
        result.rows.clear();
        return result;
    }
    if (fromEnd)
        std::reverse(result.rows.begin(), result.rows.end());
    return result;
}

int pageCountOf(qint64 total, int pageSize)
{
    if (pageSize <= 0 || total <= 0)
        return 0;
    // Rounds up: 101 rows at 50 a page make 3 pages.
    return static_cast<int>((total + pageSize - 1) / pageSize);
}

PagingButtons pagingButtonsFor(int currentPage, int pageCount)
{
    if (currentPage == 1 && currentPage < pageCount)
        return {false, false, true, true};
    if (currentPage == pageCount && currentPage > 1)
        return {true, true, false, false};
    // A single page passes both tests above and ends here.
    if (pageCount == 1)
        return {false, false, false, false};
    return {true, true, true, true};
}

QString resultCountText(qint64 total)
{
    return QStringLiteral("符合条件的专家一共有%1人").arg(total);
}

}  // namespace qarnet
