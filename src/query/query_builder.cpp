/*
 * Turns the texts of one condition tab into SQL conditions with "?" placeholders and a list of
 * values in the same order. buildExpertQuery runs the branch of the given tab, where ConditionList
 * gathers text and values side by side; conditions on other tables go through a second list into a
 * subquery on a0100. The finished ExpertQuery puts the same conditions behind a count, a full
 * select or a paged select, so the three agree on which experts match. Nothing here runs a
 * statement.
 */
#include "query_builder.h"

#include <cmath>
#include <limits>

#include "store/text_helpers.h"

namespace qarnet {

// Result rows are read by position, so a column added or moved here must be followed where the
// grid cells are made.
const char* const kExpertQueryColumns = "a0100, a0101, a0104, a0107, a0117, a0141a, a01f03, a0157, a01f99";

namespace {

const QString kAgeMessage = QStringLiteral("年龄必须为数字，请重新输入！");

QString baseSql()
{
    return QStringLiteral("select %1 from zja01").arg(QLatin1String(kExpertQueryColumns));
}

QString contains(const QString& text)
{
    return QLatin1Char('%') + text + QLatin1Char('%');
}

// Collects the conditions of one statement, each joined by whereOrAnd.
class ConditionList {
public:
    // The head only lets whereOrAnd see the statement so far. It is not part of conditions(), so
    // these can be put behind another head, such as the count.
    explicit ConditionList(QString head) : m_head(std::move(head)) {}
    // The order of the add calls is the order of binding, so `values` must follow the "?" marks
    // within `condition`.
    void add(const QString& condition, const QVariantList& values = {})
    {
        m_conditions += whereOrAnd(m_head + m_conditions) + condition;
        m_values += values;
    }
    const QString& conditions() const { return m_conditions; }
    const QVariantList& values() const { return m_values; }

private:
    QString m_head;
    QString m_conditions;
    QVariantList m_values;
};

// The eight-digit bound (year followed by month and day) as the number it spells.
qint64 dateBound(int year, const char* monthDay)
{
    // For example 1994 and "1231" give 19941231.
    return (QString::number(year) + QLatin1String(monthDay)).toLongLong();
}

}  // namespace

QString ExpertQuery::selectSql() const
{
    return baseSql() + conditions + QStringLiteral(" order by a0100");
}

QString ExpertQuery::countSql() const
{
    return QStringLiteral("select count(*) from zja01") + conditions;
}

// The row limit and offset come last in the text, so their values are appended after the condition
// values. Descending rows arrive in reverse and the caller has to turn them round.
QString ExpertQuery::pageSql(bool descending) const
{
    return baseSql() + conditions
        + (descending ? QStringLiteral(" order by a0100 desc") : QStringLiteral(" order by a0100"))
        + QStringLiteral(" limit ? offset ?");
}

ExpertQuery ExpertQuery::none()
{
    return ExpertQuery{QStringLiteral(" where a0100 < 0"), {}};
}

bool parseAge(const QString& text, int* age)
{
    bool isNumber = false;
    const double value = text.trimmed().toDouble(&isNumber);
    if (!isNumber || !std::isfinite(value))
        return false;
    // So "34.5" gives 34 and "35.5" gives 36. The range is tested after rounding: 32767.4 still
    // fits, 32767.5 becomes 32768 and is refused.
    const double rounded = std::nearbyint(value);  // default rounding: halves to even
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        return false;
    *age = static_cast<int>(rounded);
    return true;
}

ExpertQueryBuild buildExpertQuery(int tab, const QueryBoxTexts& boxes, int currentYear)
{
    auto text = [&boxes](const char* name) { return boxes.value(QLatin1String(name)); };
    auto filled = [&](const char* name) { return !text(name).isEmpty(); };
    auto code = [&](const char* name) { return codeOf(text(name)); };

    ExpertQueryBuild build;
    ConditionList where(baseSql());
    switch (tab) {
    case 0:
        // The initials count only when no name is given; the name is taken as typed.
        if (filled("txtA0101"))
            where.add(QStringLiteral("a0101 like ?"), {contains(text("txtA0101"))});
        else if (filled("txtA0102"))
            where.add(QStringLiteral("a0102 like ?"), {contains(text("txtA0102"))});
        break;
    case 1:
        if (filled("comA0141A"))
            where.add(QStringLiteral("a0141a = ?"), {code("comA0141A")});
        break;
    case 2:
        if (filled("txtA01F99"))
            where.add(QStringLiteral("a01f99 like ?"), {contains(text("txtA01F99"))});
        break;
    case 3:
        if (filled("comA01F03"))
            where.add(QStringLiteral("a01f03 = ?"), {code("comA01F03")});
        break;
    case 4:
        // The chosen code and a0612 = '1' must hold on the same zja06 row.
        if (filled("comA0601"))
            where.add(QStringLiteral("a0100 in (select distinct a0600 from zja06 where a0601 = ? and a0612 = '1')"),
                      {code("comA0601")});
        break;
    case 5:
        if (filled("comZJZJ0301"))
            where.add(QStringLiteral("a0100 in (select distinct zjzj0300 from zjzj03 where zjzj0301 = ?)"),
                      {code("comZJZJ0301")});
        break;
    case 6:
        // With both boxes empty no subquery is added, so experts without any zja14 row are listed
        // too. With both filled, one row has to match both.
        if (filled("comA1404") || filled("txtA1411")) {
            // An empty one of the two matches every row, also one whose column is null.
            ConditionList honours(QStringLiteral("select distinct a1400 from zja14"));
            // This list is searched by its text, not by a code.
            if (filled("comA1404"))
                honours.add(QStringLiteral("a1404 like ?"), {contains(text("comA1404"))});
            if (filled("txtA1411"))
                honours.add(QStringLiteral("a1411 like ?"), {contains(text("txtA1411"))});
            where.add(QStringLiteral("a0100 in (select distinct a1400 from zja14%1)").arg(honours.conditions()),
                      honours.values());
        }
        break;
    case 7:
        if (filled("txtA0157"))
            where.add(QStringLiteral("a0157 like ?"), {contains(text("txtA0157"))});
        break;
    case 8: {
        // Always a condition: with neither list, everyone with an education row.
        ConditionList education(QStringLiteral("select distinct a0800 from zja08"));
        // Both education conditions land in one subquery, so with both lists filled a single zja08
        // row must satisfy them together.
        if (filled("comA0801"))
            education.add(QStringLiteral("a08f01 = '1' and a0801 = ?"), {code("comA0801")});
        // Only the first two characters of the code count: a code 201 would be searched as "20%".
        if (filled("comA0837"))
            education.add(QStringLiteral("a08f02 = '1' and a0837 like ?"),
                          {code("comA0837").left(2) + QLatin1Char('%')});
        where.add(QStringLiteral("a0100 in (select distinct a0800 from zja08%1)").arg(education.conditions()),
                  education.values());
        break;
    }
    // Every filled box narrows the result; unlike tab 0, name and initials apply together.
    case 9: {
        if (filled("txtA0101Z"))
            where.add(QStringLiteral("a0101 like ?"), {contains(text("txtA0101Z").trimmed())});
        if (filled("txtA0102Z"))
            where.add(QStringLiteral("a0102 like ?"), {contains(text("txtA0102Z").trimmed())});
        // A column name cannot be a bound parameter, so it comes from this fixed table and only
        // the code is bound.
        const struct {
            const char* list;
            const char* column;
        } codeLists[] = {
            {"comA01F03Z", "a01f03"}, {"comA0141AZ", "a0141a"}, {"comA0117", "a0117"},
            {"comA01F18", "a01f18"},  {"comA01F17", "a01f17"},  {"comA01F16Z", "a01f16"},
        };
        for (const auto& entry : codeLists) {
            if (filled(entry.list))
                where.add(QLatin1String(entry.column) + QStringLiteral(" = ?"), {code(entry.list)});
        }
        if (filled("txtA01F99Z"))
            where.add(QStringLiteral("a01f99 like ?"), {contains(text("txtA01F99Z").trimmed())});
        // Ages count by birth year; a stored date is compared as the number it spells.
        const struct {
            const char* box;
            const char* comparison;
            const char* monthDay;
        } ages[] = {
            {"txtAge", "cast(a0107 as integer) <= ?", "1231"},
            {"txtAge1", "cast(a0107 as integer) >= ?", "0101"},
        };
        // The first box is the lowest age, the second the highest. In 2024, ages 30 to 40 become
        // a0107 <= 19941231 and a0107 >= 19840101.
        for (const auto& age : ages) {
            if (!filled(age.box))
                continue;
            int years = 0;
            if (!parseAge(text(age.box), &years)) {
                // The query is left without conditions here, which would select every expert, so
                // callers must test ok first.
                build.ok = false;
                build.message = kAgeMessage;
                build.focusBox = QLatin1String(age.box);
                return build;
            }
            where.add(QLatin1String(age.comparison), {dateBound(currentYear - years, age.monthDay)});
        }
        if (filled("comA0159"))
            where.add(QStringLiteral("a0159 = ?"), {text("comA0159")});
        break;
    }
    default:
        break;
    }
    // When no box is filled the conditions stay empty and the query lists everyone, except on tab
    // 8.
    build.query.conditions = where.conditions();
    build.query.values = where.values();
    return build;
}

}  // namespace qarnet
