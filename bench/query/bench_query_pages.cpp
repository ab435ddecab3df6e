// First and last page of two queries over 100,000 generated experts: our
// count + page read (with the code texts of the grid) and the whole query
// window, against the sqlite3 command line running the same count and page
// statements on the same file in the same run.
//
//   bench_query_pages [experts]      (QT_QPA_PLATFORM=offscreen is set if unset)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>

#include "app_folder.h"
#include "query/query_builder.h"
#include "query/query_window.h"
#include "query/result_pages.h"
#include "scripted_prompter.h"
#include "store/app_state.h"
#include "ui/code_list.h"
#include "ui/editor_host.h"

using namespace qarnet;

namespace {

// The machine is shared: the three contenders take turns, round after
// round, and each is judged by its best time.
constexpr int kRounds = 9;
// One sqlite3 process gets the statements ten times, which spreads what is left of its starting
// cost over ten runs.
constexpr int kRepetitions = 10;  // per round: runs of ours, statements per sqlite3 process

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// Fills zja01 only, through one prepared statement inside one transaction, and gives up at the
// first insert that fails.
bool generateExperts(Database& db, int count)
{
    const QStringList surnames = u("王 李 张 刘 陈 杨 黄 赵 吴 周 徐 孙 马 朱 胡 郭 何 高 林 罗").split(QLatin1Char(' '));
    const QStringList given = u("伟 芳 娜 敏 静 丽 强 磊 军 洋 勇 艳 杰 娟 涛 明 超 秀 霞 平 刚 桂 英 华").split(QLatin1Char(' '));
    const QStringList categories = {"1100000", "1200000", "1300000", "1400000", "1500000", "1600000"};
    // 01 is listed twice, so about two experts in five get it.
    const QStringList parties = {"01", "01", "02", "03", "13"};
    QSqlQuery insert(db.connection());
    insert.prepare(QStringLiteral("insert into zja01 (a0101, a0102, a0104, a0107, a0117, a0141a, a01f03, a01f16, "
                                  "a01f17, a01f18, a0157, a01f99) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The fixed seed gives the same draws each time, so the row counts of two benchmark runs can
    // be compared.
    QRandomGenerator random(20261220);
    Transaction transaction(db);
    for (int i = 0; i < count; ++i) {
        // About half of the names get a second given character.
        const QString name = surnames.at(random.bounded(surnames.size())) + given.at(random.bounded(given.size()))
            + (random.bounded(2) ? given.at(random.bounded(given.size())) : QString());
        // The upper bound is excluded: years run from 1930 to 1999.
        const int year = 1930 + random.bounded(70);
        // Most birth dates have eight digits, some only year and month.
        const QString birth = random.bounded(10) == 0 ? QStringLiteral("%1%2").arg(year).arg(1 + random.bounded(12), 2, 10, QLatin1Char('0'))
                                                      : QStringLiteral("%1%2%3").arg(year).arg(1 + random.bounded(12), 2, 10, QLatin1Char('0')).arg(1 + random.bounded(28), 2, 10, QLatin1Char('0'));
        // The order follows the twelve columns of the statement above. Elements in braces are
        // evaluated from left to right, so the random draws among them keep a fixed order too.
        const QVariantList values = {
            name, QStringLiteral("X%1").arg(i), random.bounded(2) ? QStringLiteral("1") : QStringLiteral("2"), birth,
            QStringLiteral("01"), parties.at(random.bounded(parties.size())),
            categories.at(random.bounded(categories.size())), QStringLiteral("530000"), QStringLiteral("1"),
            QStringLiteral("1"), u("第%1研究所").arg(random.bounded(500)), u("报送单位%1").arg(random.bounded(40)),
        };
        for (int v = 0; v < values.size(); ++v)
            insert.bindValue(v, values.at(v));
        if (!insert.exec())
            return false;
    }
    return transaction.commit();
}

// The statement with its values written in as SQL literals, for the command line.
QString withLiterals(const QString& sql, const QVariantList& values)
{
    QString result;
    int next = 0;
    // Each question mark takes the next value, so the statement must not hold one inside quoted
    // text, and there must be a value for each. The text a = ? limit ? with O'x and 20 becomes a =
    // 'O''x' limit 20.
    for (const QChar c : sql) {
        if (c != QLatin1Char('?')) {
            result += c;
            continue;
        }
        const QVariant& value = values.at(next++);
        // Text is quoted with its inner quotes doubled; other values are written plainly, so a
        // limit stays a number.
        if (value.typeId() == QMetaType::QString)
            result += QLatin1Char('\'') + value.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
        else
            result += value.toString();
    }
    return result;
}

// The count and page statements of one page, as fetchResultPage runs them.
QStringList pageStatements(const ExpertQuery& query, qint64 total, int page)
{
    // With pages of 20 and 45 rows, page 3 has offset 40, limit 5 and 45 - 40 - 5 = 0 rows behind
    // it. As 0 is less than 40, it is read from the end with offset 0, which spares SQLite
    // stepping over 40 rows.
    const qint64 offset = (qint64(page) - 1) * QueryWindow::kPageSize;
    const qint64 limit = std::min<qint64>(QueryWindow::kPageSize, total - offset);
    const qint64 fromEndOffset = total - offset - limit;
    const bool fromEnd = fromEndOffset < offset;
    QVariantList values = query.values;
    // Limit and offset are appended after the values of the conditions, so they must be the last
    // two placeholders of the page statement.
    values << limit << (fromEnd ? fromEndOffset : offset);
    return {withLiterals(query.countSql(), query.values) + QLatin1Char(';'),
            withLiterals(query.pageSql(fromEnd), values) + QLatin1Char(';')};
}

// The best of several runs: the machine is shared, and other work only ever adds time.
double best(const QList<double>& values)
{
    // min_element on an empty list gives the end iterator, which must not be read, hence the 0.
    return values.isEmpty() ? 0 : *std::min_element(values.begin(), values.end());
}

// Milliseconds of one sqlite3 process reading `script` from its input.
double sqliteProcessMs(const QString& file, const QString& script)
{
    QProcess sqlite;
    QElapsedTimer timer;
    // Starts before the process does, so the time includes loading sqlite3 and opening the file;
    // the caller measures that part separately and subtracts it.
    timer.start();
    sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), file});
    sqlite.write(script.toUtf8());
    // Ends the input. Without it sqlite3 would wait for more statements, and the wait below, which
    // has no time limit, would not return.
    sqlite.closeWriteChannel();
    sqlite.waitForFinished(-1);
    // The output is taken before the clock is read, so that handing over the rows is part of the
    // time.
    sqlite.readAllStandardOutput();
    return timer.nsecsElapsed() / 1e6;
}

// Takes any callable and runs it once; repeating it and choosing the best time is left to the
// caller.
template <typename Work>
double timedMs(Work work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// The least a query window needs from its host: the state and a prompter. It reports no editing
// and no host window, and ignores requests to open an expert or clear a page. The state is held by
// reference and must outlive it.
class BenchHost : public EditorHost {
public:
    explicit BenchHost(AppState& state) : m_state(state) {}
    AppState& state() override { return m_state; }
    Prompter& prompter() override { return m_prompter; }
    QWidget* hostWindow() override { return nullptr; }
    bool isEditing() const override { return false; }
    void openExpert(qint64) override {}
    void clearShownPage() override {}

private:
    AppState& m_state;
    testing::ScriptedPrompter m_prompter;
};

// One query to be timed. The keys of boxes are object names of widgets, and the same texts serve
// to build the query directly and to fill in the window.
struct Case {
    const char* title;
    int tab;
    QueryBoxTexts boxes;
};

}  // namespace

int main(int argc, char** argv)
{
    // Has to come before the QApplication, which chooses its platform when it is constructed. A
    // value set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int experts = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;

    testing::AppFolder folder;
    AppState state(folder.path(), folder.sharePath());
    if (!folder.isValid() || !state.db.open(state.databasePath())) {
        std::fprintf(stderr, "no application folder / database\n");
        return 1;
    }
    QElapsedTimer generation;
    generation.start();
    if (!generateExperts(state.db, experts)) {
        std::fprintf(stderr, "generation failed: %s\n", qPrintable(state.db.lastError()));
        return 1;
    }
    // Collects statistics for SQLite's query planner. They are stored in the database file, so the
    // sqlite3 process works with them as well.
    state.db.exec(QStringLiteral("analyze"));
    // QARNET_BENCH_KEEP=file keeps a copy of the generated database there.
    if (const QString keep = qEnvironmentVariable("QARNET_BENCH_KEEP"); !keep.isEmpty()) {
        // QFile::copy would refuse to replace an existing file.
        QFile::remove(keep);
        QFile::copy(state.databasePath(), keep);
    }
    std::printf("%d experts generated in %.1f s; best of %d runs, milliseconds (ratios against sqlite3)\n", experts,
                generation.elapsed() / 1000.0, kRounds * kRepetitions);

    QueryBoxTexts combined;
    combined.insert(QStringLiteral("txtA0101Z"), u("张"));
    combined.insert(QStringLiteral("comA0141AZ"), u("01--中国共产党党员"));
    combined.insert(QStringLiteral("txtAge"), QStringLiteral("40"));
    QueryBoxTexts byName;
    byName.insert(QStringLiteral("txtA0101"), u("明"));
    const Case cases[] = {{"tab 9: name, party, age >= 40", 9, combined}, {"tab 0: name contains", 0, byName}};

    BenchHost host(state);
    std::printf("%-32s %6s %7s | %8s %8s %6s | %8s %6s\n", "query", "rows", "page", "sqlite3", "fetch", "ratio",
                "window", "ratio");
    for (const Case& c : cases) {
        const ExpertQuery query = buildExpertQuery(c.tab, c.boxes, 2026).query;
        // Counted once per case and outside the timing; the number of pages and the offsets of the
        // comparison statements are derived from it.
        const qint64 total = state.db.scalar(query.countSql(), query.values).value().toLongLong();
        const int pages = pageCountOf(total, QueryWindow::kPageSize);
        // Prints the statements of the first and last page, so that they can be run by hand on the
        // kept copy.
        if (qEnvironmentVariableIsSet("QARNET_BENCH_KEEP"))
            std::printf("%s\n%s\n", qPrintable(pageStatements(query, total, 1).join(QLatin1Char('\n'))),
                        qPrintable(pageStatements(query, total, pages).join(QLatin1Char('\n'))));

        // A new window for each case, so that texts entered for one query cannot affect the next.
        QueryWindow window(host);
        window.show();
        window.selectTab(c.tab);
        for (auto it = c.boxes.begin(); it != c.boxes.end(); ++it) {
            // Finds each widget by its object name, first as a line edit and then as a code list.
            // A key that fits neither is passed over.
            if (auto* box = window.findChild<QLineEdit*>(it.key()))
                box->setText(it.value());
            else if (auto* list = window.findChild<CodeList*>(it.key()))
                list->setShownText(it.value());
        }
        // The window must have buttons with these three object names, since the lambdas below
        // click through the pointers.
        auto* queryButton = window.findChild<QPushButton*>(QStringLiteral("Command1"));
        auto* firstButton = window.findChild<QPushButton*>(QStringLiteral("Command3"));
        auto* lastButton = window.findChild<QPushButton*>(QStringLiteral("Command6"));

        // The window: "查询" for the first page, "尾页" from the first page for the last.
        auto showFirst = [&] { queryButton->click(); };
        auto showLast = [&] { lastButton->click(); };
        // Brings the window to page 1, whatever page it shows, so that each timed click on the
        // last-page button starts from the same place.
        auto backToFirst = [&] {
            queryButton->click();
            if (window.currentPage() != 1)
                firstButton->click();
        };
        // Index 0 holds the first page and index 1 the last, for the ratio printed after the loop.
        double fetchOf[2] = {};
        double windowOf[2] = {};
        int index = 0;
        // If the result fits on one page, both passes measure page 1.
        for (int page : {1, pages}) {
            const QStringList statements = pageStatements(query, total, page);
            QString script;
            for (int repetition = 0; repetition < kRepetitions; ++repetition)
                script += statements.join(QLatin1Char('\n')) + QLatin1Char('\n');
            auto fetch = [&] { fetchResultPage(state.db, query, page, QueryWindow::kPageSize); };
            // Warm: the file in the cache, the code texts read.
            sqliteProcessMs(state.databasePath(), script);
            fetch();
            showFirst();

            QList<double> opening, working, fetched, shown;
            for (int round = 0; round < kRounds; ++round) {
                // A process with a trivial statement shows the cost of starting sqlite3 and
                // opening the file, measured in the same round as the real work.
                opening << sqliteProcessMs(state.databasePath(), QStringLiteral("select 1;\n"));
                working << sqliteProcessMs(state.databasePath(), script);
                for (int repetition = 0; repetition < kRepetitions; ++repetition) {
                    fetched << timedMs(fetch);
                    if (page == 1) {
                        shown << timedMs(showFirst);
                    } else {
                        // Going back is left out of the time; only the step to the last page is
                        // measured.
                        backToFirst();
                        shown << timedMs(showLast);
                    }
                }
            }
            // Cost of one count and page read in sqlite3: a best of 250 ms for the script and 50
            // ms for the trivial process give (250 - 50) / 10 = 20 ms.
            const double cli = (best(working) - best(opening)) / kRepetitions;
            fetchOf[index] = best(fetched);
            windowOf[index] = best(shown);
            std::printf("%-32s %6lld %3d/%-3d | %8.2f %8.2f %5.2fx | %8.2f %5.2fx\n", c.title,
                        static_cast<long long>(total), page, pages, cli, fetchOf[index], fetchOf[index] / cli,
                        windowOf[index], windowOf[index] / cli);
            ++index;
        }
        // A ratio near 1 means that the last page costs about as much as the first.
        std::printf("%-32s last page / first page: fetch %.2f, window %.2f\n", c.title, fetchOf[1] / fetchOf[0],
                    windowOf[1] / windowOf[0]);
    }
    return 0;
}
