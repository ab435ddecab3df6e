// qarnet-cli run as a separate process on application folders.
#include <QFile>
#include <QTest>

#include "exchange/export_commands.h"
#include "cli_run.h"
#include "exchange_fixture.h"

using namespace qarnet;
using namespace qarnet::testing;

// These tests fill a folder's database, start the program with that folder after --home, and judge
// it by its exit status, its messages and the files or rows it leaves. The test keeps its own
// connection to the same database, so it can prepare experts before a run and count them
// afterwards. The expected status is 0 for success, 1 when a well-formed command could not do its
// work in full, and 2 when the words on the command line are wrong.
class TestQarnetCli : public QObject {
    Q_OBJECT
private slots:
    void exportThenImportElsewhere();
    void sheetsOfOneExpertAndOfAUnit();
    void failuresExitNonZero_data();
    void failuresExitNonZero();
    void helpGoesToStandardOutput_data();
    void helpGoesToStandardOutput();
};

void TestQarnetCli::exportThenImportElsewhere()
{
    ExchangeFolder source;
    QVERIFY(source.opened);
    addFullExpert(source.state.db, QStringLiteral("张三"), QStringLiteral("甲"), samplePhoto());
    // This key is kept for the export by --key further down; the export by --unit covers both
    // experts.
    const qint64 second = addFullExpert(source.state.db, QStringLiteral("李四"), QStringLiteral("甲"), samplePhoto('b'));
    CliRun run = runCli({QStringLiteral("--home"), source.folder.path(), QStringLiteral("export"), QStringLiteral("--unit"),
                      QStringLiteral("甲")});
    QCOMPARE(run.exitCode, 0);
    // Messages go to standard error even when the run succeeds, so text found there is no sign of
    // failure; the exit status is. An export of a unit and one of a single expert are told apart
    // by their wording, 导出到 here and 输出到 below.
    QVERIFY2(run.errors.contains(QStringLiteral("专家信息导出到")), qPrintable(run.errors));
    // The path is spelled out and not taken from the output, so a change of folder or file name
    // makes the import below fail.
    const QString unitFile = source.folder.filePath(QStringLiteral("导入导出文件/甲的导出文件/甲的导出文件.xml"));
    run = runCli({QStringLiteral("--home"), source.folder.path(), QStringLiteral("export"), QStringLiteral("--key"),
                  QString::number(second)});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.errors.contains(QStringLiteral("专家信息输出到")), qPrintable(run.errors));

    ExchangeFolder target;
    QVERIFY(target.opened);
    // A file that breaks off after two start tags, so it is refused as XML.
    const QString bad = target.folder.filePath(QStringLiteral("坏.xml"));
    writeBytes(bad, "<totalinfo><info>");
    // The bad file comes first on purpose: the good one after it is imported only if the command
    // goes on past a refusal.
    run = runCli({QStringLiteral("--home"), target.folder.path(), QStringLiteral("import"), bad, unitFile});
    QCOMPARE(run.exitCode, 1);  // one of the two files was refused
    QVERIFY2(run.errors.contains(QStringLiteral("坏.xml 没有导入")), qPrintable(run.errors));
    // Both experts are new to the target folder, hence 2 added and 0 updated.
    QVERIFY(run.errors.contains(QStringLiteral("数据成功导入数据库\n新增专家 2 位，更新专家 0 位")));
    QCOMPARE(target.state.db.scalar(QStringLiteral("select count(*) from zja01")).value().toInt(), 2);
    // Two rows of zja48 for the two experts show that tables besides zja01 were carried over as
    // well.
    QCOMPARE(target.state.db.scalar(QStringLiteral("select count(*) from zja48")).value().toInt(), 2);
}

void TestQarnetCli::sheetsOfOneExpertAndOfAUnit()
{
    ExchangeFolder home;
    QVERIFY(home.opened);
    const qint64 key = addFullExpert(home.state.db, QStringLiteral("王五"), QStringLiteral("乙"), samplePhoto());
    CliRun run = runCli({QStringLiteral("--home"), home.folder.path(), QStringLiteral("sheet"), QStringLiteral("--key"),
                      QString::number(key)});
    QCOMPARE(run.exitCode, 0);
    // The sheet of one expert has the name in brackets and lies directly in 专家信息. The sheet made
    // for a unit, checked below, has no brackets and lies in a folder of that unit, so the two do
    // not overwrite each other.
    QVERIFY(QFile::exists(home.folder.filePath(QStringLiteral("专家信息/专家信息表（王五）.xlsx"))));
    run = runCli({QStringLiteral("--home"), home.folder.path(), QStringLiteral("sheet"), QStringLiteral("--unit"),
                  QStringLiteral("乙")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(QFile::exists(home.folder.filePath(QStringLiteral("专家信息/乙的专家信息/专家信息表王五.xlsx"))));
    // The folder holds a single expert, so 999 belongs to nobody. The command is well formed, and
    // the status is therefore 1 and not 2.
    run = runCli({QStringLiteral("--home"), home.folder.path(), QStringLiteral("sheet"), QStringLiteral("--key"),
                  QStringLiteral("999")});
    QCOMPARE(run.exitCode, 1);
}

void TestQarnetCli::failuresExitNonZero_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // With no arguments in the row, the program still gets --home and a folder, so this is a
    // missing command and not an empty command line.
    QTest::newRow("no command") << QStringList() << 2 << QStringLiteral("用法");
    QTest::newRow("unknown command") << QStringList{QStringLiteral("merge")} << 2 << QStringLiteral("不认识的命令");
    QTest::newRow("bad key") << QStringList{QStringLiteral("export"), QStringLiteral("--key"), QStringLiteral("x")} << 2
                             << QStringLiteral("专家编号不对");
    // An option without its value and, in the row below, a word left over get the same kind of
    // message, which begins with the command's own name.
    QTest::newRow("unit without its name") << QStringList{QStringLiteral("export"), QStringLiteral("--unit")} << 2
                                           << QStringLiteral("export 后面要写 --key 专家编号 或 --unit 报送单位");
    QTest::newRow("one word too many")
        << QStringList{QStringLiteral("sheet"), QStringLiteral("--key"), QStringLiteral("1"), QStringLiteral("2")} << 2
        << QStringLiteral("sheet 后面要写 --key 专家编号 或 --unit 报送单位");
    QTest::newRow("import without files") << QStringList{QStringLiteral("import")} << 2
                                          << QStringLiteral("import 后面要写要导入的交换文件");
    // From here on the words are right and the work itself fails, which changes the status from 2
    // to 1. The database is new and empty, so no key and no unit can be found.
    QTest::newRow("no such expert") << QStringList{QStringLiteral("export"), QStringLiteral("--key"), QStringLiteral("999")}
                                    << 1 << QStringLiteral("没有编号为 999 的专家");
    QTest::newRow("unit without experts")
        << QStringList{QStringLiteral("export"), QStringLiteral("--unit"), QStringLiteral("无")} << 1
        << QStringLiteral("您选择的选择报送单位没有专家");
    // The message has to give both the path as written and the cause.
    QTest::newRow("missing file") << QStringList{QStringLiteral("import"), QStringLiteral("/nonexistent/a.xml")} << 1
                                  << QStringLiteral("无法打开文件 /nonexistent/a.xml：文件或文件夹不存在");
}

void TestQarnetCli::failuresExitNonZero()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    ExchangeFolder f;
    QVERIFY(f.opened);
    // --home with a new folder goes before the arguments of every row, so the rows need to give
    // only the command and what follows it.
    const CliRun run = runCli(QStringList{QStringLiteral("--home"), f.folder.path()} + arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
}

void TestQarnetCli::helpGoesToStandardOutput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")};
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")};
    QTest::newRow("help") << QStringList{QStringLiteral("help")};
    // The folder named does not exist, so this passes only if help is answered before the folder
    // is needed.
    QTest::newRow("after --home") << QStringList{QStringLiteral("--home"), QStringLiteral("/nonexistent"), QStringLiteral("--help")};
}

// Help asked for is no failure: the usage on standard output, nothing on
// standard error, status 0, and no data folder needed.
void TestQarnetCli::helpGoesToStandardOutput()
{
    QFETCH(QStringList, arguments);
    // The row's words are passed as they are, without a --home added as in failuresExitNonZero().
    const CliRun run = runCli(arguments);
    QCOMPARE(run.exitCode, 0);
    // isEmpty() is asked first because first() must not be called on an empty list; a run without
    // output then fails the check and does not crash the test.
    QVERIFY2(!run.lines.isEmpty() && run.lines.first().startsWith(QStringLiteral("用法：qarnet-cli")),
             qPrintable(run.lines.join(u'\n')));
    QVERIFY(run.lines.join(u'\n').contains(QStringLiteral("import 文件")));
    QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors));
}

QTEST_GUILESS_MAIN(TestQarnetCli)
#include "test_qarnet_cli.moc"
