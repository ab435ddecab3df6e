#include "data_check.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <optional>
#include <atomic>
#include <thread>

#include "identity_number.h"
#include "page_plan.h"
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

// One stored record of a page: the expert, its id on list pages, and the
// values of the inputs the check reads, in the page's order, as the page
// would show them (inputs not read stay empty).
struct StoredRow {
    qint64 key = 0;
    QString id;
    QStringList stored;  // as read
    QStringList shown;   // blanks at both ends removed; check boxes "1" or "0"
};

// How a finding names its input: the caption with the column, or the column alone.
QString findingFieldName(const StoredInput& input)
{
    if (input.caption.isEmpty())
        return input.column;
    return QStringLiteral("%1（%2）").arg(input.caption, input.column);
}

// What one reader of a page's rows keeps: the inputs handed to the
// validation (built once: a new one asks the clock for today), the record
// they read, and the findings.
struct PageWork {
    PageInputs inputs;
    const StoredRow* row = nullptr;
    bool residentNumber = false;
    QStringList otherSequences;
    std::vector<Finding> findings;
    QString error;
    qint64 rowsRead = 0;
};

class Checker {
public:
    // A page's records for the experts keyed firstKey to lastKey; plan -1:
    // the records of no expert.
    struct Piece {
        int plan;
        qint64 firstKey;
        qint64 lastKey;
    };

    Checker(Database& db, const CheckOptions& options)
        : m_db(db), m_options(options), m_todayDay(todayText(options.today)), m_todayMonth(m_todayDay.left(6))
    {
    }

    bool run(CheckOutcome* outcome)
    {
        if (!loadCodes() || !loadExperts())
            return fail(outcome, QString());
        for (const StoredPage& page : storedPages())
            m_plans.push_back(planPage(page, m_codes, m_options.today));
        // Each page in runs of experts (so that a large page is read by
        // several readers), and the records of no expert.
        std::vector<qint64> keys;
        keys.reserve(m_experts.size());
        for (auto it = m_experts.cbegin(); it != m_experts.cend(); ++it)
            keys.push_back(it.key());
        std::sort(keys.begin(), keys.end());
        const std::size_t runs = std::clamp<std::size_t>(keys.size() / kExpertsPerRun, 1, kRunsPerPage);
        for (std::size_t plan = 0; plan < m_plans.size(); ++plan)
            for (std::size_t run = 0; run < runs; ++run) {
                const std::size_t first = keys.size() * run / runs;
                const std::size_t last = keys.size() * (run + 1) / runs;  // one past
                if (first < last)
                    m_pieces.push_back({int(plan), keys[first], keys[last - 1]});
            }
        m_pieces.push_back({-1, 0, 0});
        std::vector<PageWork> work(m_pieces.size());
        if (!checkSideBySide(work))
            for (const PageWork& piece : work)
                if (!piece.error.isEmpty())
                    return fail(outcome, piece.error);
        std::vector<Finding> findings;
        for (PageWork& piece : work)
            findings.insert(findings.end(), std::make_move_iterator(piece.findings.begin()),
                            std::make_move_iterator(piece.findings.end()));
        std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
            return a.expertKey != b.expertKey ? a.expertKey < b.expertKey : a.page < b.page;
        });
        outcome->ok = true;
        outcome->expertsChecked = m_experts.size();
        for (const PageWork& piece : work)
            outcome->recordsChecked += piece.rowsRead;
        outcome->findings = std::move(findings);
        return true;
    }

private:
    bool fail(CheckOutcome* outcome, const QString& reason)
    {
        outcome->ok = false;
        const QString why = !reason.isEmpty() ? reason : !m_error.isEmpty() ? m_error : m_db.lastError();
        outcome->error = QStringLiteral("数据检查无法读取数据库：%1").arg(why);
        return false;
    }

    // False, keeping the reason, when reading stopped on an error rather
    // than at the last row.
    static bool finished(const QSqlQuery& query, QString* error)
    {
        if (query.lastError().type() == QSqlError::NoError)
            return true;
        *error = query.lastError().text();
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
            if (!finished(query, &m_error))
                return false;
        }
        return true;
    }

    // select expert[, rowKey], inputs read... from the page's table, for the
    // experts checked, in the order of the expert and the record.
    QString selectText(const PagePlan& plan, const Piece& piece, QVariantList* values) const
    {
        const StoredPage& page = *plan.page;
        QStringList columns{page.expertColumn};
        if (!page.rowKey.isEmpty())
            columns << page.rowKey;
        // Texts come as their UTF-8 bytes: SQLite then hands them over as
        // they are stored, without converting each into a buffer of its own
        // (its allocations take one lock for every connection, so that
        // readers converting texts mostly wait on each other).
        for (std::size_t i = 0; i < page.inputs.size(); ++i)
            if (plan.read[i])
                columns << QStringLiteral("cast(%1 as blob)").arg(page.inputs[i].column);
        // Keys are integers and stand in the text as their digits.
        QString sql = QStringLiteral("select %1 from %2 where %3 between %4 and %5")
                          .arg(columns.join(u','), page.table, page.expertColumn)
                          .arg(piece.firstKey)
                          .arg(piece.lastKey);
        if (!m_options.unit.isEmpty()) {
            sql += page.page == 0 ? QStringLiteral(" and A01F99 = ?")
                                  : QStringLiteral(" and %1 in (select a0100 from zja01 where A01F99 = ?)")
                                        .arg(page.expertColumn);
            *values << m_options.unit;
        }
        return sql + QStringLiteral(" order by %1, rowid").arg(page.expertColumn);
    }

    static void readRow(const PagePlan& plan, const QSqlQuery& query, StoredRow* row)
    {
        const StoredPage& page = *plan.page;
        row->key = query.value(0).toLongLong();
        int column = 1;
        if (!page.rowKey.isEmpty())
            row->id = query.value(column++).toString();
        row->stored.clear();
        row->shown.clear();
        for (std::size_t i = 0; i < page.inputs.size(); ++i) {
            const QString value = plan.read[i] ? QString::fromUtf8(query.value(column++).toByteArray()) : QString();
            row->stored << value;
            if (page.inputs[i].flag)
                row->shown << (value.trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
            else
                row->shown << value.trimmed();
        }
    }

    // The experts checked, with the name and unit their findings show.
    bool loadExperts()
    {
        QString sql = QStringLiteral("select a0100, A0101, A01F99 from zja01");
        QVariantList values;
        if (!m_options.unit.isEmpty()) {
            sql += QStringLiteral(" where A01F99 = ?");
            values << m_options.unit;
        }
        std::optional<QSqlQuery> found = m_db.select(sql, values);
        if (!found)
            return false;
        QSqlQuery& query = *found;
        while (query.next())
            m_experts.insert(query.value(0).toLongLong(), {query.value(1).toString(), query.value(2).toString()});
        return finished(query, &m_error);
    }

    // The pages read side by side, each reader on a connection of its own;
    // the findings are kept by page, so the outcome does not depend on timing.
    bool checkSideBySide(std::vector<PageWork>& work)
    {
        const QString file = m_db.filePath();
        const int readers = std::clamp(QThread::idealThreadCount(), 1, kReaders);
        std::atomic<std::size_t> next{0};
        std::atomic<bool> failed{false};
        auto reader = [&](int number) {
            const QString name = QStringLiteral("qarnet-check-%1-%2").arg(quintptr(this)).arg(number);
            {
                QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                connection.setDatabaseName(file);
                connection.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
                // A reader that cannot open a connection of its own leaves the
                // work to the others; the first, on this thread, then reads on
                // the database's own connection.
                const bool opened = connection.open();
                if (opened || number == 0) {
                    const QSqlDatabase& reading = opened ? connection : m_db.connection();
                    for (std::size_t i = next++; i < work.size(); i = next++) {
                        if (m_pieces[i].plan >= 0 ? checkPage(m_pieces[i], reading, work[i])
                                                  : findOrphans(reading, work[i]))
                            continue;
                        failed = true;
                    }
                }
                connection.close();
            }
            QSqlDatabase::removeDatabase(name);
        };
        std::vector<std::thread> threads;
        for (int number = 1; number < readers; ++number)
            threads.emplace_back(reader, number);
        reader(0);
        for (std::thread& thread : threads)
            thread.join();
        return !failed;
    }

    bool checkPage(const Piece& piece, const QSqlDatabase& connection, PageWork& work) const
    {
        const PagePlan& plan = m_plans[piece.plan];
        QVariantList values;
        QSqlQuery query(connection);
        query.setForwardOnly(true);
        if (!query.prepare(selectText(plan, piece, &values))) {
            work.error = query.lastError().text();
            return false;
        }
        for (const QVariant& value : values)
            query.addBindValue(value);
        if (!query.exec()) {
            work.error = query.lastError().text();
            return false;
        }
        prepare(work, plan);
        // The records of one expert are checked together: the family page
        // refuses a sequence number that another member already has.
        std::vector<StoredRow> rows;
        auto flush = [&] {
            QStringList sequences;
            if (plan.sequenceAt >= 0)
                for (const StoredRow& row : rows)
                    sequences << row.shown.at(plan.sequenceAt);
            for (qsizetype i = 0; i < qsizetype(rows.size()); ++i) {
                if (plan.sequenceAt >= 0) {
                    work.otherSequences = sequences;
                    work.otherSequences.removeAt(i);
                }
                checkRow(work, plan, rows[i]);
            }
            rows.clear();
        };
        StoredRow row;
        while (query.next()) {
            readRow(plan, query, &row);
            if (!m_experts.contains(row.key))
                continue;  // a record without a basic row: counted by findOrphans
            ++work.rowsRead;
            if (plan.sequenceAt < 0) {
                checkRow(work, plan, row);
                continue;
            }
            if (!rows.empty() && rows.front().key != row.key)
                flush();
            rows.push_back(row);
        }
        flush();
        return finished(query, &work.error);
    }

    void prepare(PageWork& work, const PagePlan& plan) const
    {
        PageInputs& inputs = work.inputs;
        inputs.page = plan.page->page;
        inputs.today = m_options.today;
        const PagePlan* reading = &plan;
        PageWork* current = &work;
        inputs.text = [reading, current](const QString& box) {
            const auto found = reading->boxes.find(box);
            if (found != reading->boxes.end())
                return current->row->shown.at(found->second);
            // The kind of document is not stored: a number that reads as a
            // resident identity number is checked as one.
            if (current->residentNumber && box == QLatin1String("Combo1"))
                return QStringLiteral("居民身份证");
            return QString();
        };
        // Two stored members with one sequence number are refused as an add would be;
        // the only listed records a check asks for are the family's numbers.
        inputs.isAdding = plan.sequenceAt >= 0;
        inputs.gridColumn = [current](const QString&, int) { return current->otherSequences; };
    }

    void checkRow(PageWork& work, const PagePlan& plan, const StoredRow& row) const
    {
        const StoredPage& page = *plan.page;
        work.row = &row;
        work.residentNumber = plan.numberAt >= 0 && looksLikeResidentNumber(row.shown.at(plan.numberAt));
        const PageReport report = validateEveryCheck(work.inputs);

        const std::size_t first = work.findings.size();
        std::vector<int> failed;
        for (const CheckResult& failure : report.failures) {
            const StoredInput* input = page.input(failure.focus);
            if (input)
                failed.push_back(int(input - page.inputs.data()));
            add(work, plan, row, input, failure.message);
        }
        for (std::size_t i = 0; i < page.inputs.size(); ++i) {
            const QString& value = row.shown.at(i);
            if (plan.codes[i] && !value.isEmpty() && !plan.codes[i]->contains(value))
                add(work, plan, row, &page.inputs[i], unknownCodeProblem());
        }
        for (int at : plan.dateInputs) {
            if (std::find(failed.begin(), failed.end(), at) != failed.end())
                continue;
            const QString& date = row.shown.at(at);
            if ((date.size() == 8 && date > m_todayDay) || (date.size() == 6 && date > m_todayMonth))
                if (isDigits(date))
                    add(work, plan, row, &page.inputs[at], futureDateProblem());
        }
        // A record's findings in the reading order of its page.
        if (work.findings.size() > first + 1)
            std::stable_sort(work.findings.begin() + first, work.findings.end(),
                             [](const Finding& a, const Finding& b) { return a.inputAt < b.inputAt; });
    }

    void add(PageWork& work, const PagePlan& plan, const StoredRow& row, const StoredInput* input,
             const QString& problem) const
    {
        const StoredPage& page = *plan.page;
        const Expert expert = m_experts.value(row.key);
        Finding finding;
        finding.expertKey = row.key;
        finding.name = expert.name;
        finding.unit = expert.unit;
        finding.page = page.page;
        finding.pageCaption = page.caption;
        if (plan.sequenceAt >= 0) {
            finding.recordKey = row.shown.at(plan.sequenceAt);
            finding.row = QStringLiteral("序号 %1").arg(finding.recordKey);
        } else if (!page.rowKey.isEmpty()) {
            finding.recordKey = row.id;
            finding.row = QStringLiteral("id %1").arg(finding.recordKey);
        }
        if (input) {
            finding.inputAt = int(input - page.inputs.data());
            finding.field = findingFieldName(*input);
            finding.value = row.stored.at(finding.inputAt);
        }
        finding.problem = problem;
        work.findings.push_back(std::move(finding));
    }

    // Records whose expert has no basic row (or no key at all): one finding
    // per expert and table, with the number of records. They belong to no
    // unit, so a check of one unit has none.
    bool findOrphans(const QSqlDatabase& connection, PageWork& work) const
    {
        if (!m_options.unit.isEmpty())
            return true;
        for (const SubRecordTable& table : subRecordTables()) {
            QSqlQuery query(connection);
            query.setForwardOnly(true);
            if (!query.exec(QStringLiteral("select %1, count(*) from %2 where %1 is null or %1 not in "
                                           "(select a0100 from zja01) group by %1 order by %1")
                                .arg(table.expertColumn, table.table))) {
                work.error = query.lastError().text();
                return false;
            }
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
                work.findings.push_back(std::move(finding));
            }
            if (!finished(query, &work.error))
                return false;
        }
        return true;
    }

    // At most this many readers, each with a connection of its own.
    static constexpr int kReaders = 8;
    static constexpr std::size_t kExpertsPerRun = 10000;
    static constexpr std::size_t kRunsPerPage = 8;


    Database& m_db;
    const CheckOptions& m_options;
    const QString m_todayDay;
    const QString m_todayMonth;
    QString m_error;
    QHash<QString, CodeSet> m_codes;  // code source -> codes
    std::vector<PagePlan> m_plans;          // by page
    std::vector<Piece> m_pieces;
    QHash<qint64, Expert> m_experts;
};

}  // namespace

CheckOutcome runDataCheck(Database& db, const CheckOptions& options)
{
    CheckOutcome outcome;
    Checker(db, options).run(&outcome);
    return outcome;
}

}  // namespace qarnet::quality
