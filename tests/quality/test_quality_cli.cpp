// qarnet-cli check and duplicates, run as a separate process.
#include <QTest>

#include "cli_run.h"
#include "quality_fixture.h"

using namespace qarnet;
using namespace qarnet::testing;

// Runs qarnet-cli against a prepared folder and checks three things: the exit code, the lines it
// prints and the text on its error channel. Each test opens a QualityFolder, writes experts
// through home.state.db and then passes the same folder to the process with --home, so the rows
// must be in place before runCli. Results are expected in run.lines and the summary or complaint
// in run.errors. The tests hold the exit codes to 0 for nothing found, 1 for findings or a unit
// without experts, and 2 for bad arguments.
class TestQualityCli : public QObject {
    Q_OBJECT
private slots:
    void checkPrintsOneLinePerFinding();
    void checkPrintsEveryKindOfFinding();
    void duplicatesPrintOneLinePerMember();
    void aUnitWithoutExpertsIsNoCleanUnit_data();
    void aUnitWithoutExpertsIsNoCleanUnit();
    void badArgumentsShowTheUsage_data();
    void badArgumentsShowTheUsage();
};

void TestQualityCli::checkPrintsOneLinePerFinding()
{
    QualityFolder home;
    QVERIFY(home.opened);
    addCleanExpert(home.state.db, QStringLiteral("张三"), QStringLiteral("甲"));
    CliRun run = runCli({QStringLiteral("--home"), home.folder.path(), QStringLiteral("check")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.lines.isEmpty());
    QVERIFY2(run.errors.contains(QStringLiteral("检查专家1位，发现问题0处")), qPrintable(run.errors));

    const qint64 faulty = addCleanExpert(home.state.db, QStringLiteral("李四"), QStringLiteral("乙"));
    // Two faults in one row: 99x is not in the code table and 1970-7 is not of the form YYYYMMDD.
    // The empty zjzj0202 inserted next is the third.
    home.state.db.exec(QStringLiteral("update zja01 set A0117 = '99x', A0134 = '1970-7' where a0100 = ?"), {faulty});
    // A summary whose text holds a line break stays on its line.
    home.state.db.exec(QStringLiteral("insert into zjzj02 (zjzj0200, zjzj0201, zjzj0202) values (?, ?, '')"),
                       {faulty, QStringLiteral("第一行\n第二行")});
    run = runCli({QStringLiteral("--home"), home.folder.path(), QStringLiteral("check")});
    QCOMPARE(run.exitCode, 1);
    // Eight fields parted by tabs, and a field without content still keeps its tab. The comparison
    // is exact, so it also fixes the order of the findings and would fail on a fourth line made by
    // the line break in zjzj0201.
    QCOMPARE(run.lines, (QStringList{
        QStringLiteral("%1\t李四\t乙\t基本\t\t民族（a0117）\t99x\t代码不在代码表中").arg(faulty),
        QStringLiteral("%1\t李四\t乙\t基本\t\t参加工作时间（a0134）\t1970-7\t输入日期请按YYYYMMDD的格式输入，不能包含非法字符！！！").arg(faulty),
        QStringLiteral("%1\t李四\t乙\t业绩\t\t目前研究方向（zjzj0202）\t\t目前研究方向不能为空！！！").arg(faulty),
    }));
    QVERIFY2(run.errors.contains(QStringLiteral("检查专家2位，发现问题3处")), qPrintable(run.errors));

    // Limited to 甲, the check must pass over the faults of 李四 in 乙, in its lines as well as in its
    // exit code.
    run = runCli({QStringLiteral("--home"), home.folder.path(), QStringLiteral("check"), QStringLiteral("--unit"),
                  QStringLiteral("甲")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.lines.isEmpty());
}

void TestQualityCli::checkPrintsEveryKindOfFinding()
{
    QualityFolder home;
    QVERIFY(home.opened);
    const QStringList problems = addOneFaultOfEachKind(home.state.db);
    const CliRun run = runCli({QStringLiteral("--home"), home.folder.path(), QStringLiteral("check")});
    QCOMPARE(run.exitCode, 1);
    QStringList printed;
    // Fields count from 0, so 7 is the problem text; without an end index the section runs to the
    // end of the line.
    for (const QString& line : run.lines)
        printed << line.section(u'\t', 7);
    QCOMPARE(printed, problems);
    QVERIFY(!run.lines.join(u'\n').contains(QStringLiteral("张三")));
}

void TestQualityCli::duplicatesPrintOneLinePerMember()
{
    QualityFolder home;
    QVERIFY(home.opened);
    // The old 15-digit form of the second expert's number: 19 goes in after the first six digits
    // and a check character at the end, so 110105491231002 becomes 11010519491231002X.
    const qint64 first = addCleanExpert(home.state.db, QStringLiteral("张三"), QStringLiteral("甲"),
                                        QStringLiteral("110105491231002"));
    const qint64 second = addCleanExpert(home.state.db, QStringLiteral("张三"), QStringLiteral("乙"));
    CliRun run = runCli({QStringLiteral("--home"), home.folder.path(), QStringLiteral("duplicates")});
    QCOMPARE(run.exitCode, 1);
    // Both lines share group 1 and the 18-digit number that matched, while the later number column
    // shows what each expert has stored.
    QCOMPARE(run.lines, (QStringList{
        QStringLiteral("1\t证件号码\t11010519491231002X\t%1\t张三\t甲\t110105491231002\t19491231\t6\t20250115").arg(first),
        QStringLiteral("1\t证件号码\t11010519491231002X\t%1\t张三\t乙\t11010519491231002X\t19491231\t6\t20250115").arg(second),
    }));
    QVERIFY2(run.errors.contains(QStringLiteral("可能重复的专家1组")), qPrintable(run.errors));
}

void TestQualityCli::aUnitWithoutExpertsIsNoCleanUnit_data()
{
    QTest::addColumn<QString>("command");
    // QTest stores a streamed char literal as a QString, which is why it fits the QString column.
    QTest::newRow("check") << "check";
    QTest::newRow("duplicates") << "duplicates";
}

void TestQualityCli::aUnitWithoutExpertsIsNoCleanUnit()
{
    QFETCH(QString, command);
    QualityFolder home;
    QVERIFY(home.opened);
    addCleanExpert(home.state.db, QStringLiteral("张三"), QStringLiteral("省科技厅"));
    const CliRun run = runCli({QStringLiteral("--home"), home.folder.path(), command, QStringLiteral("--unit"),
                            QStringLiteral("省科枝厅")});
    // The unit differs from the stored one by a single character (枝 for 技). Exit code 0 with no
    // lines would make such a typing error look like a faultless unit.
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.lines.isEmpty());
    QVERIFY2(run.errors.contains(QStringLiteral("报送单位“省科枝厅”没有专家")), qPrintable(run.errors));
}

void TestQualityCli::badArgumentsShowTheUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("unit without name") << QStringList{QStringLiteral("check"), QStringLiteral("--unit")};
    // An empty name is refused just like a missing one.
    QTest::newRow("empty unit") << QStringList{QStringLiteral("duplicates"), QStringLiteral("--unit"), QString()};
    QTest::newRow("unknown option") << QStringList{QStringLiteral("check"), QStringLiteral("--key"), QStringLiteral("1")};
}

void TestQualityCli::badArgumentsShowTheUsage()
{
    QFETCH(QStringList, arguments);
    QualityFolder home;
    QVERIFY(home.opened);
    // The valid --home comes first, so that only the arguments of the data row can cause the usage
    // text.
    const CliRun run = runCli(QStringList{QStringLiteral("--home"), home.folder.path()} + arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.errors.contains(QStringLiteral("用法：")), qPrintable(run.errors));
}

QTEST_GUILESS_MAIN(TestQualityCli)
#include "test_quality_cli.moc"
