// A database another program holds is waited for and then called busy (never
// foreign); reads go on while another connection writes; a damaged file is
// told and refuses writes; "检查数据库" reports a sound and a damaged file.
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QElapsedTimer>
#include <QTest>

#include "exchange/exchange_import.h"
#include "exchange/export_commands.h"
#include "cli_run.h"
#include "exchange_fixture.h"
#include "main_window_fixture.h"
#include "maintenance/database_check.h"
#include "maintenance/database_upgrade.h"
#include "maintenance/initialisation.h"
#include "query/query_window.h"
#include "scripted_prompter.h"
#include "store/busy_watcher.h"
#include "ui/editor_host.h"

using namespace qarnet;
using namespace qarnet::testing;

namespace {

const QString kBusy = QStringLiteral("数据库正被另一个程序使用");

// A second program on the same file, holding it as a long import would.
class OtherProgram {
public:
    explicit OtherProgram(const QString& path) : m_name(QStringLiteral("other-%1").arg(quintptr(this)))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        opened = db.open();
    }
    ~OtherProgram()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            QSqlQuery(db).exec(QStringLiteral("rollback"));
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    bool run(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        if (!query.exec(sql))
            qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        return query.isActive();
    }
    // A write transaction with an expert added and not yet committed. The
    // tiny cache makes the change reach the file at once, as a long import's
    // does: without write-ahead logging, readers would then be locked out.
    bool holdWriteLock()
    {
        return run(QStringLiteral("pragma cache_size = 1")) && run(QStringLiteral("begin immediate"))
            && run(QStringLiteral("insert into zja01 (A0101, A01F99) values ('未提交', '乙')"))
            && run(QStringLiteral("insert into zja48 (A4800, A4804) values (1, zeroblob(200000))"));
    }
    // The whole file, readers included (exclusive locking, as an older program might).
    bool holdWholeFile()
    {
        return run(QStringLiteral("pragma locking_mode = exclusive")) && run(QStringLiteral("begin exclusive"))
            && run(QStringLiteral("insert into zja01 (A0101, A01F99) values ('未提交', '乙')"));
    }
    bool opened = false;

private:
    QString m_name;
};

class RecordingWatcher : public BusyWatcher {
public:
    bool waiting(const QString& message, int, int) override
    {
        shown = message;
        ++calls;
        return true;
    }
    void finished() override { ++finishes; }
    QString shown;
    int calls = 0;
    int finishes = 0;
};

// An exchange file of one expert, written from a database of its own.
QString exchangeFileOf(const QString& name, ExchangeFolder& source)
{
    const qint64 key = addFullExpert(source.state.db, name, QStringLiteral("甲"), samplePhoto());
    const ExportResult result = writeExport(source.state, {key}, name);
    return result.ok ? result.file : QString();
}

// Random bytes over the middle of the file, as a failing disk leaves them.
bool damage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const qint64 middle = (file.size() / 2) & ~qint64(4095);
    QByteArray noise(8192, '\0');
    QRandomGenerator random(20261220);
    for (char& byte : noise)
        byte = char(random.bounded(256));
    return file.seek(middle) && file.write(noise) == noise.size();
}

qint64 experts(Database& db)
{
    return db.scalar(QStringLiteral("select count(*) from zja01")).value_or(QVariant(-1)).toLongLong();
}

class StubHost : public EditorHost {
public:
    explicit StubHost(AppState& state) : m_state(state) {}
    AppState& state() override { return m_state; }
    Prompter& prompter() override { return prompts; }
    QWidget* hostWindow() override { return nullptr; }
    bool isEditing() const override { return false; }
    void openExpert(qint64) override {}
    void clearShownPage() override {}
    ScriptedPrompter prompts;

private:
    AppState& m_state;
};

}  // namespace

class DatabaseSafetyTest : public QObject {
    Q_OBJECT
private slots:
    void busyCliCommandWaitsThenFails_data()
    {
        QTest::addColumn<QString>("hold");  // "write": a writer; "file": the whole file
        QTest::addColumn<QString>("command");
        QTest::newRow("import while another writes") << QStringLiteral("write") << QStringLiteral("import");
        QTest::newRow("import while another holds the file") << QStringLiteral("file") << QStringLiteral("import");
        QTest::newRow("export while another holds the file") << QStringLiteral("file") << QStringLiteral("export");
    }
    void busyCliCommandWaitsThenFails()
    {
        QFETCH(QString, hold);
        QFETCH(QString, command);
        ExchangeFolder source;
        QVERIFY(source.opened);
        const QString file = exchangeFileOf(QStringLiteral("张三"), source);
        QVERIFY(!file.isEmpty());
        ExchangeFolder target;
        QVERIFY(target.opened);
        const qint64 key = addFullExpert(target.state.db, QStringLiteral("李四"), QStringLiteral("甲"), samplePhoto());
        target.state.db.close();

        OtherProgram other(target.state.databasePath());
        QVERIFY(other.opened);
        QVERIFY(hold == QLatin1String("write") ? other.holdWriteLock() : other.holdWholeFile());
        const QStringList arguments = command == QLatin1String("import")
            ? QStringList{QStringLiteral("import"), file}
            : QStringList{QStringLiteral("export"), QStringLiteral("--key"), QString::number(key)};
        const CliRun run = runCli(QStringList{QStringLiteral("--home"), target.folder.path(), QStringLiteral("--wait"),
                                              QStringLiteral("1")}
                                  + arguments);
        QCOMPARE(run.exitCode, 1);
        const QStringList lines = run.errors.split(QLatin1Char('\n'));
        // First the wait is told, then the failure, naming the file.
        QVERIFY2(run.errors.contains(QStringLiteral("正在等待（最多 1 秒）")), qPrintable(run.errors));
        bool toldBusy = false;
        for (const QString& line : lines)
            toldBusy = toldBusy
                || (line.startsWith(kBusy) && line.contains(QStringLiteral("zjcj.db")) && !line.contains(QStringLiteral("等待（")));
        QVERIFY2(toldBusy, qPrintable(run.errors));
        QVERIFY2(!run.errors.contains(QStringLiteral("不是专家数据库")), qPrintable(run.errors));
    }

    // The window started while another program holds the whole file waits
    // for it (it never calls it foreign) and opens once the file is free.
    void windowStartUpWaitsForALock()
    {
        ExchangeFolder folder;
        QVERIFY(folder.opened);
        folder.state.db.close();
        auto other = std::make_unique<OtherProgram>(folder.state.databasePath());
        QVERIFY(other->holdWholeFile());
        QProcess window;
        window.start(QStringLiteral(QARNET_APP), {QStringLiteral("--check"), QStringLiteral("--home"), folder.folder.path()});
        QVERIFY(window.waitForStarted());
        // Longer than SQLite's own five seconds that Qt sets by default.
        QTest::qWait(6000);
        QCOMPARE(window.state(), QProcess::Running);  // still waiting
        other.reset();
        QVERIFY(window.waitForFinished(60000));
        const QString errors = QString::fromUtf8(window.readAllStandardError());
        QCOMPARE(window.exitCode(), 0);
        QVERIFY2(errors.contains(QStringLiteral("Qarnet 已启动")), qPrintable(errors));
        QVERIFY2(!errors.contains(QStringLiteral("不是专家数据库")), qPrintable(errors));
    }

    // A busy file at an import in the window: the watcher shows the wait,
    // the import is refused with the busy message and nothing changes.
    void busyImportIsToldAndChangesNothing()
    {
        ExchangeFolder source;
        QVERIFY(source.opened);
        const QString file = exchangeFileOf(QStringLiteral("张三"), source);
        ExchangeFolder target;
        QVERIFY(target.opened);
        RecordingWatcher watcher;
        target.state.db.setBusyWait(1, &watcher);
        {
            OtherProgram other(target.state.databasePath());
            QVERIFY(other.holdWriteLock());
            ScriptedPrompter prompter;
            QVERIFY(!importFile(target.state, prompter, file));
            QVERIFY2(prompter.last().startsWith(kBusy), qPrintable(prompter.last()));
            QVERIFY(watcher.calls > 0);
            QVERIFY(watcher.shown.startsWith(kBusy));
            QCOMPARE(watcher.finishes, 1);
        }
        QCOMPARE(experts(target.state.db), 0);
        // Once the other program is done the same import goes through.
        ScriptedPrompter prompter;
        QVERIFY2(importFile(target.state, prompter, file), qPrintable(prompter.last()));
        QCOMPARE(experts(target.state.db), 1);
    }

    // Write-ahead logging: the query window reads (without waiting) what is
    // committed while another connection writes.
    void queryWindowWorksDuringAnImport()
    {
        ExchangeFolder folder;
        QVERIFY(folder.opened);
        addFullExpert(folder.state.db, QStringLiteral("张三"), QStringLiteral("甲"), samplePhoto());
        OtherProgram other(folder.state.databasePath());
        QVERIFY(other.holdWriteLock());
        folder.state.db.setBusyWait(0);
        StubHost host(folder.state);
        QueryWindow window(host);
        window.show();
        QElapsedTimer clock;
        clock.start();
        window.selectTab(0);
        window.findChild<QLineEdit*>(QStringLiteral("txtA0101"))->setText(QStringLiteral("张"));
        window.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        QVERIFY2(host.prompts.shown.isEmpty(), qPrintable(host.prompts.shown.join(u'|')));
        const QTableWidget* grid = window.findChild<QTableWidget*>(QStringLiteral("MSFlexGrid1"));
        QVERIFY(grid->item(0, 1));
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("张三"));
        QVERIFY(!grid->item(1, 1) || grid->item(1, 1)->text().isEmpty());  // the uncommitted one is not seen
    }

    void damagedDatabaseRefusesBulkWrites_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("import") << QStringLiteral("import");
        QTest::newRow("initialisation") << QStringLiteral("initialisation");
        QTest::newRow("upgrade") << QStringLiteral("upgrade");
    }
    void damagedDatabaseRefusesBulkWrites()
    {
        QFETCH(QString, command);
        ExchangeFolder source;
        QVERIFY(source.opened);
        const QString file = exchangeFileOf(QStringLiteral("张三"), source);
        AppFolder folder;
        QVERIFY(folder.isValid());
        QVERIFY(damage(folder.databasePath()));
        AppState state(folder.path(), folder.sharePath());
        QString error;
        if (!state.db.open(state.databasePath(), &error))
            QSKIP("the damage reached the schema: the open refuses the file already");
        QString told;
        if (command == QLatin1String("import")) {
            ScriptedPrompter prompter;
            QVERIFY(!importFile(state, prompter, file));
            told = prompter.last();
        } else if (command == QLatin1String("initialisation")) {
            QVERIFY(!emptyExpertTables(state.db, &told));
        } else {
            QVERIFY(!upgradeLayout(state.db, &told));
        }
        QVERIFY2(told.contains(QStringLiteral("已损坏")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("备份（数据文件夹的副本）")), qPrintable(told));
        // From then on nothing is written into the file.
        QVERIFY(!state.db.exec(QStringLiteral("insert into zja01 (A0101) values ('王五')")));
        QVERIFY2(state.db.lastError().contains(QStringLiteral("已损坏")), qPrintable(state.db.lastError()));
    }

    // At start-up the window checks a file this small and tells.
    void startUpCheckTellsADamagedFile()
    {
        AppFolder sound;
        QVERIFY(sound.isValid());
        Database db;
        QVERIFY(db.open(sound.databasePath()));
        QVERIFY(db.quickCheckIfSmall(kQuickCheckAtStartUpBytes).isEmpty());
        QVERIFY(db.exec(QStringLiteral("insert into zja01 (A0101) values ('王五')")));

        AppFolder damaged;
        QVERIFY(damaged.isValid());
        QVERIFY(damage(damaged.databasePath()));
        Database broken;
        if (!broken.open(damaged.databasePath()))
            QSKIP("the damage reached the schema: the open refuses the file already");
        const QString told = broken.quickCheckIfSmall(kQuickCheckAtStartUpBytes);
        QVERIFY2(told.contains(QStringLiteral("已损坏")) && told.contains(QStringLiteral("备份")), qPrintable(told));
        QVERIFY(!broken.exec(QStringLiteral("insert into zja01 (A0101) values ('王五')")));
    }

    // The start-up check put off until the window is up still comes before
    // any write: the first statement or transaction that writes runs it, and
    // a damaged file refuses that write already. A sound file writes as usual.
    void putOffCheckRunsBeforeTheFirstWrite_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<bool>("transaction");
        QTest::newRow("sound, statement") << false << false;
        QTest::newRow("sound, transaction") << false << true;
        QTest::newRow("damaged, statement") << true << false;
        QTest::newRow("damaged, transaction") << true << true;
    }
    void putOffCheckRunsBeforeTheFirstWrite()
    {
        QFETCH(bool, damaged);
        QFETCH(bool, transaction);
        AppFolder data;
        QVERIFY(data.isValid());
        if (damaged)
            QVERIFY(damage(data.databasePath()));
        Database db;
        if (!db.open(data.databasePath()))
            QSKIP("the damage reached the schema: the open refuses the file already");
        db.checkBeforeFirstWrite(kQuickCheckAtStartUpBytes);
        QVERIFY(!db.isDamaged());  // nothing checked yet
        const QString insert = QStringLiteral("insert into zja01 (A0101) values ('王五')");
        bool wrote = false;
        if (transaction) {
            Transaction work(db);
            wrote = work.isActive() && db.exec(insert) && work.commit();
        } else {
            wrote = db.exec(insert);
        }
        QCOMPARE(wrote, !damaged);
        QCOMPARE(db.isDamaged(), damaged);
        if (damaged)
            QVERIFY2(db.lastError().contains(QStringLiteral("已损坏")), qPrintable(db.lastError()));
        // The check ran once: asking again tells nothing new.
        QVERIFY(db.runPendingCheck().isEmpty());
    }

    // Put off and run after the window is up: the damage is told then.
    void putOffCheckTellsADamagedFile()
    {
        AppFolder damaged;
        QVERIFY(damaged.isValid());
        QVERIFY(damage(damaged.databasePath()));
        Database broken;
        if (!broken.open(damaged.databasePath()))
            QSKIP("the damage reached the schema: the open refuses the file already");
        broken.checkBeforeFirstWrite(kQuickCheckAtStartUpBytes);
        const QString told = broken.runPendingCheck();
        QVERIFY2(told.contains(QStringLiteral("已损坏")) && told.contains(QStringLiteral("备份")), qPrintable(told));
        QVERIFY(!broken.exec(QStringLiteral("insert into zja01 (A0101) values ('王五')")));
    }

    void checkDatabaseFromTheMenu_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QString>("told");
        QTest::newRow("sound") << false << QStringLiteral("没有发现问题");
        QTest::newRow("damaged") << true << QStringLiteral("已损坏");
    }
    void checkDatabaseFromTheMenu()
    {
        QFETCH(bool, damaged);
        QFETCH(QString, told);
        AppFolder data;
        QVERIFY(data.isValid());
        if (damaged)
            QVERIFY(damage(data.databasePath()));
        MainWindowFixture f(data.path());
        if (!f.opened)
            QSKIP("the damage reached the schema: the open refuses the file already");
        f.prompter.reset();
        QVERIFY(f.trigger("mnuCheckDatabase"));
        QVERIFY2(f.prompter.last().contains(told), qPrintable(f.prompter.last()));
        QCOMPARE(f.state.db.isDamaged(), damaged);
    }

    // The batch tool checks no file at start-up: its import checks it.
    void damagedDatabaseRefusesCliImport()
    {
        ExchangeFolder source;
        QVERIFY(source.opened);
        const QString file = exchangeFileOf(QStringLiteral("张三"), source);
        AppFolder folder;
        QVERIFY(folder.isValid());
        QVERIFY(damage(folder.databasePath()));
        const CliRun run = runCli({QStringLiteral("--home"), folder.path(), QStringLiteral("import"), file});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(QStringLiteral("已损坏")), qPrintable(run.errors));
        QVERIFY2(!run.errors.contains(QStringLiteral("数据成功导入数据库")), qPrintable(run.errors));
    }

    void integrityCheckReportsSoundAndDamaged()
    {
        AppFolder sound;
        QVERIFY(sound.isValid());
        Database db;
        QVERIFY(db.open(sound.databasePath()));
        int steps = 0;
        int total = 0;
        IntegrityReport report = checkIntegrity(db, [&](int done, int all) {
            steps = done;
            total = all;
            return true;
        });
        QVERIFY(report.sound());
        QVERIFY(total > 20);  // one step per table and the whole file
        QCOMPARE(steps, total);
        QVERIFY(integrityMessage(report, db.filePath()).contains(QStringLiteral("没有发现问题")));
        QVERIFY(db.exec(QStringLiteral("insert into zja01 (A0101) values ('王五')")));

        AppFolder damaged;
        QVERIFY(damaged.isValid());
        QVERIFY(damage(damaged.databasePath()));
        Database broken;
        if (!broken.open(damaged.databasePath()))
            QSKIP("the damage reached the schema: the open refuses the file already");
        report = checkIntegrity(broken);
        QVERIFY(report.completed);
        QVERIFY(!report.sound());
        QVERIFY(!report.damagedTables.isEmpty());
        const QString message = integrityMessage(report, broken.filePath());
        QVERIFY2(message.contains(QStringLiteral("已损坏")) && message.contains(report.damagedTables.first())
                     && message.contains(QStringLiteral("备份")),
                 qPrintable(message));
        QVERIFY(!broken.exec(QStringLiteral("insert into zja01 (A0101) values ('王五')")));
    }
};

QTEST_MAIN(DatabaseSafetyTest)
#include "test_database_safety.moc"
