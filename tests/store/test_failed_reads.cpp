// A read that fails is reported with the engine's reason, never shown as an
// empty result ("没有专家", an empty grid, a blank code text).
#include <QTest>
#include <functional>

#include "app_folder.h"
#include "exchange/export_commands.h"
#include "exchange/unit_commands.h"
#include "query/result_pages.h"
#include "scripted_prompter.h"
#include "store/app_state.h"

using namespace qarnet;
using qarnet::testing::AppFolder;
using qarnet::testing::ScriptedPrompter;

namespace {
// Runs a command and returns the text the operator was given.
using Command = std::function<QString(AppState&, ScriptedPrompter&)>;
}  // namespace
Q_DECLARE_METATYPE(Command)

class FailedReadTest : public QObject {
    Q_OBJECT
private slots:
    void failedReadNamesItsReason_data()
    {
        QTest::addColumn<QString>("droppedTable");
        QTest::addColumn<Command>("command");
        const QString unit = QStringLiteral("测试单位");
        QTest::newRow("export of a unit") << QStringLiteral("zja01") << Command([unit](AppState& s, ScriptedPrompter& p) {
            exportUnit(s, p, unit);
            return p.last();
        });
        QTest::newRow("sheets of a unit") << QStringLiteral("zja01") << Command([unit](AppState& s, ScriptedPrompter& p) {
            outputUnitSheets(s, p, unit);
            return p.last();
        });
        QTest::newRow("export of one expert") << QStringLiteral("zja01") << Command([](AppState& s, ScriptedPrompter& p) {
            exportExpert(s, p, 1);
            return p.last();
        });
        // The grid's code texts come from code03: a lost code table is a
        // failed page, not experts without sex or nation.
        QTest::newRow("query page, code texts") << QStringLiteral("code03") << Command([](AppState& s, ScriptedPrompter&) {
            const ResultPage page = fetchResultPage(s.db, ExpertQuery{}, 1, 20);
            return page.ok ? QStringLiteral("ok with %1 rows").arg(page.rows.size()) : page.error;
        });
    }

    void failedReadNamesItsReason()
    {
        QFETCH(QString, droppedTable);
        QFETCH(Command, command);
        AppFolder folder;
        QVERIFY(folder.isValid());
        AppState state(folder.path(), folder.sharePath());
        QVERIFY(state.db.open(state.databasePath()));
        QVERIFY(state.db.exec(QStringLiteral("insert into zja01 (a0101, a0104, a01f99) values (?, ?, ?)"),
                              {QStringLiteral("张三"), QStringLiteral("1"), QStringLiteral("测试单位")}));
        // Another program (or a damaged file) took the table away after the open.
        QVERIFY(state.db.exec(QStringLiteral("drop table ") + droppedTable));
        ScriptedPrompter prompter;
        const QString shown = command(state, prompter);
        QVERIFY2(shown.contains(QStringLiteral("no such table: ") + droppedTable), qPrintable(shown));
        QVERIFY2(!shown.contains(QStringLiteral("没有")), qPrintable(shown));
    }

    void failedScalarIsNotAMissingRow()
    {
        AppFolder folder;
        QVERIFY(folder.isValid());
        Database db;
        QVERIFY(db.open(folder.databasePath()));
        const std::optional<QVariant> none = db.scalar(QStringLiteral("select a0100 from zja01 where a0100 = -1"));
        QVERIFY(none.has_value());
        QVERIFY(!none->isValid());
        const std::optional<QVariant> failed = db.scalar(QStringLiteral("select a0100 from no_such_table"));
        QVERIFY(!failed.has_value());
        QVERIFY2(db.lastError().contains(QStringLiteral("no_such_table")), qPrintable(db.lastError()));
    }
};

QTEST_GUILESS_MAIN(FailedReadTest)
#include "test_failed_reads.moc"
