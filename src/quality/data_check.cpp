#include "data_check.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

#include "identity_number.h"
#include "store/database.h"
#include "store/text_helpers.h"
#include "stored_pages.h"
#include "validation/field_checks.h"
#include "validation/page_validation.h"

namespace qarnet::quality {

QString unknownCodeProblem()
{
    return QStringLiteral("代码不在代码表中");
}

QString orphanRecordProblem()
{
    return QStringLiteral("没有对应的基本信息");
}

QString futureDateProblem()
{
    return QStringLiteral("日期晚于今天");
}

namespace {

struct Expert {
    QString name;
    QString unit;
};

// One stored record of a page: the expert, its row label and the values of
// the page's inputs in the page's order, as the page would show them.
struct StoredRow {
    qint64 key = 0;
    QString label;
    QStringList stored;  // as read
    QStringList shown;   // blanks at both ends removed; check boxes "1" or "0"
};

QString fieldText(const StoredInput& input)
{
    if (input.caption.isEmpty())
        return input.column;
    return QStringLiteral("%1（%2）").arg(input.caption, input.column);
}

class Checker {
public:
    Checker(Database& db, const CheckOptions& options)
        : m_db(db), m_options(options), m_todayDay(todayText(options.today)), m_todayMonth(m_todayDay.left(6))
    {
    }

    bool run(CheckOutcome* outcome)
    {
        if (!loadCodes() || !checkBasicPage())
            return fail(outcome);
        for (const StoredPage& page : storedPages())
            if (page.page > 0 && !checkSubRecordPage(page))
                return fail(outcome);
        if (m_options.unit.isEmpty() && !findOrphans())
            return fail(outcome);
        std::stable_sort(m_findings.begin(), m_findings.end(), [](const Finding& a, const Finding& b) {
            return a.expertKey != b.expertKey ? a.expertKey < b.expertKey : a.page < b.page;
        });
        outcome->ok = true;
        outcome->expertsChecked = m_experts.size();
        outcome->findings = std::move(m_findings);
        return true;
    }

private:
    bool fail(CheckOutcome* outcome)
    {
        outcome->ok = false;
        outcome->error = QStringLiteral("数据检查无法读取数据库：%1").arg(m_error.isEmpty() ? m_db.lastError() : m_error);
        return false;
    }

    // False, keeping the reason, when reading stopped on an error rather
    // than at the last row.
    bool finished(const QSqlQuery& query)
    {
        if (query.lastError().type() == QSqlError::NoError)
            return true;
        m_error = query.lastError().text();
        return false;
    }

    bool loadCodes()
    {
        const struct {
            const char* sql;
            bool withSet;
            const char* source;
        } tables[] = {
            {"select code0300, code0301 from code03", true, ""},
            {"select xxlb01 from zjxxlb", false, "zjxxlb"},
            {"select b0111 from jgb01", false, "jgb01"},
        };
        for (const auto& table : tables) {
            std::optional<QSqlQuery> found = m_db.select(QString::fromLatin1(table.sql));
            if (!found)
                return false;
            QSqlQuery& query = *found;
            while (query.next()) {
                const QString source = table.withSet ? query.value(0).toString().trimmed()
                                                     : QString::fromLatin1(table.source);
                m_codes[source].insert(query.value(table.withSet ? 1 : 0).toString().trimmed());
            }
            if (!finished(query))
                return false;
        }
        return true;
    }

    // select expert[, rowKey], inputs... from the page's table, for the
    // experts checked, in the order of the expert and the record.
    std::optional<QSqlQuery> selectRows(const StoredPage& page)
    {
        QStringList columns{page.expertColumn};
        if (!page.rowKey.isEmpty())
            columns << page.rowKey;
        for (const StoredInput& input : page.inputs)
            columns << input.column;
        QString sql = QStringLiteral("select %1 from %2").arg(columns.join(u','), page.table);
        QVariantList values;
        if (!m_options.unit.isEmpty()) {
            sql += page.page == 0 ? QStringLiteral(" where A01F99 = ?")
                                  : QStringLiteral(" where %1 in (select a0100 from zja01 where A01F99 = ?)")
                                        .arg(page.expertColumn);
            values << m_options.unit;
        }
        sql += QStringLiteral(" order by %1, rowid").arg(page.expertColumn);
        return m_db.select(sql, values);
    }

    StoredRow readRow(const StoredPage& page, const QSqlQuery& query)
    {
        StoredRow row;
        row.key = query.value(0).toLongLong();
        int column = 1;
        if (!page.rowKey.isEmpty())
            row.label = QStringLiteral("id %1").arg(query.value(column++).toString());
        for (const StoredInput& input : page.inputs) {
            const QString value = query.value(column++).toString();
            row.stored << value;
            row.shown << (input.flag ? (value.trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"))
                                     : value.trimmed());
        }
        return row;
    }

    bool checkBasicPage()
    {
        const StoredPage& page = storedPages().front();
        std::optional<QSqlQuery> found = selectRows(page);
        if (!found)
            return false;
        QSqlQuery& query = *found;
        const int nameAt = page.inputIndex.value(QStringLiteral("txtA0101"));
        const int unitAt = page.inputIndex.value(QStringLiteral("txtA01F99"));
        while (query.next()) {
            const StoredRow row = readRow(page, query);
            m_experts.insert(row.key, {row.stored.at(nameAt), row.stored.at(unitAt)});
            checkRow(page, row, {});
        }
        return finished(query);
    }

    bool checkSubRecordPage(const StoredPage& page)
    {
        std::optional<QSqlQuery> found = selectRows(page);
        if (!found)
            return false;
        QSqlQuery& query = *found;
        // The records of one expert are checked together: the family page
        // refuses a sequence number that another member already has.
        std::vector<StoredRow> rows;
        auto flush = [&] {
            QStringList sequences;
            const int sequenceAt = page.inputIndex.value(page.sequenceBox, -1);
            if (sequenceAt >= 0)
                for (const StoredRow& row : rows)
                    sequences << row.shown.at(sequenceAt);
            for (qsizetype i = 0; i < qsizetype(rows.size()); ++i) {
                QStringList others = sequences;
                if (sequenceAt >= 0) {
                    others.removeAt(i);
                    rows[i].label = QStringLiteral("序号 %1").arg(rows[i].shown.at(sequenceAt));
                }
                checkRow(page, rows[i], others);
            }
            rows.clear();
        };
        while (query.next()) {
            StoredRow row = readRow(page, query);
            if (!m_experts.contains(row.key))
                continue;  // a record without a basic row: counted by findOrphans
            if (!rows.empty() && rows.front().key != row.key)
                flush();
            rows.push_back(std::move(row));
        }
        flush();
        return finished(query);
    }

    void checkRow(const StoredPage& page, const StoredRow& row, const QStringList& otherSequences)
    {
        const int numberAt = page.inputIndex.value(QStringLiteral("txtA0184"), -1);
        const bool residentNumber = numberAt >= 0 && looksLikeResidentNumber(row.shown.at(numberAt));
        PageInputs inputs;
        inputs.page = page.page;
        inputs.today = m_options.today;
        inputs.text = [&](const QString& box) {
            const int at = page.inputIndex.value(box, -1);
            if (at >= 0)
                return row.shown.at(at);
            // The kind of document is not stored: a number that reads as a
            // resident identity number is checked as one.
            if (box == QLatin1String("Combo1") && residentNumber)
                return QStringLiteral("居民身份证");
            return QString();
        };
        // Two stored members with one sequence number are refused as an add would be.
        inputs.isAdding = !page.sequenceBox.isEmpty();
        // The only listed records a check asks for are the family's numbers.
        inputs.gridColumn = [&otherSequences](const QString&, int) { return otherSequences; };
        const PageReport report = validateEveryCheck(inputs);

        const std::size_t first = m_findings.size();
        QSet<QString> failed;
        for (const CheckResult& failure : report.failures) {
            failed.insert(failure.focus);
            add(page, row, page.input(failure.focus), failure.message);
        }
        for (qsizetype i = 0; i < qsizetype(page.inputs.size()); ++i) {
            const StoredInput& input = page.inputs.at(i);
            const QString& value = row.shown.at(i);
            if (!input.codeSource.isEmpty() && !value.isEmpty() && !m_codes.value(input.codeSource).contains(value))
                add(page, row, &input, unknownCodeProblem());
        }
        QStringList dateBoxes = report.dateBoxes;
        if (page.page == 0)  // the dates of entry and of filling, set by the window
            dateBoxes << QStringLiteral("txtA0188") << QStringLiteral("txtA01F14");
        for (const QString& box : dateBoxes) {
            const StoredInput* input = page.input(box);
            if (!input || failed.contains(box))
                continue;
            const QString& date = row.shown.at(page.inputIndex.value(box));
            if (!isDigits(date))
                continue;
            if ((date.size() == 8 && date > m_todayDay) || (date.size() == 6 && date > m_todayMonth))
                add(page, row, input, futureDateProblem());
        }
        // A record's findings in the reading order of its page.
        std::stable_sort(m_findings.begin() + first, m_findings.end(), [&](const Finding& a, const Finding& b) {
            return a.inputAt < b.inputAt;
        });
    }

    void add(const StoredPage& page, const StoredRow& row, const StoredInput* input, const QString& problem)
    {
        const Expert expert = m_experts.value(row.key);
        Finding finding;
        finding.expertKey = row.key;
        finding.name = expert.name;
        finding.unit = expert.unit;
        finding.page = page.page;
        finding.pageCaption = page.caption;
        finding.row = row.label;
        if (input) {
            finding.inputAt = page.inputIndex.value(input->box);
            finding.field = fieldText(*input);
            finding.value = row.stored.at(page.inputIndex.value(input->box));
        }
        finding.problem = problem;
        m_findings.push_back(std::move(finding));
    }

    // Records whose expert has no basic row (or no key at all): one finding
    // per expert and table, with the number of records.
    bool findOrphans()
    {
        for (const SubRecordTable& table : subRecordTables()) {
            std::optional<QSqlQuery> found = m_db.select(
                QStringLiteral("select %1, count(*) from %2 where %1 is null or %1 not in (select a0100 from zja01) "
                               "group by %1 order by %1")
                    .arg(table.expertColumn, table.table));
            if (!found)
                return false;
            QSqlQuery& query = *found;
            const StoredPage& page = storedPages().at(table.page);
            while (query.next()) {
                Finding finding;
                finding.expertKey = query.value(0).toLongLong();
                finding.page = page.page;
                finding.pageCaption = page.caption;
                finding.field = QStringLiteral("%1（%2）").arg(table.table, table.expertColumn);
                finding.value = QStringLiteral("%1条记录").arg(query.value(1).toLongLong());
                finding.problem = orphanRecordProblem();
                finding.openable = false;
                m_findings.push_back(std::move(finding));
            }
            if (!finished(query))
                return false;
        }
        return true;
    }

    Database& m_db;
    const CheckOptions& m_options;
    const QString m_todayDay;
    const QString m_todayMonth;
    QString m_error;
    QHash<QString, QSet<QString>> m_codes;  // code source -> codes
    QHash<qint64, Expert> m_experts;
    std::vector<Finding> m_findings;
};

}  // namespace

CheckOutcome runDataCheck(Database& db, const CheckOptions& options)
{
    CheckOutcome outcome;
    Checker(db, options).run(&outcome);
    return outcome;
}

}  // namespace qarnet::quality
