// The data check on stored experts: the pages' own checks without a message
// box, unknown codes, records without a basic row, dates after today.
#include <QTest>

#include "quality/data_check.h"
#include "quality_fixture.h"

using namespace qarnet;
using namespace qarnet::quality;
using namespace qarnet::testing;

namespace {

// Puts one finding on each line for the failure messages. Field, value and problem go into a
// single arg() call, so a stored value that happens to contain something like %5 is not taken for
// a placeholder.
QString describe(const std::vector<Finding>& findings)
{
    QStringList lines;
    for (const Finding& f : findings)
        lines << QStringLiteral("%1 p%2 %3 [%4] %5").arg(f.expertKey).arg(f.page).arg(f.field, f.value, f.problem);
    return lines.join(u'\n');
}

// Runs the check with the fixed day 2025-06-01 as today, so the results for dates do not change
// with the clock. An empty unit checks the experts of all units.
CheckOutcome check(Database& db, const QString& unit = QString())
{
    CheckOptions options;
    options.unit = unit;
    options.today = fixedToday();
    return runDataCheck(db, options);
}

}  // namespace

// Every test opens its own folder and database as a local object, so a fault written by one test
// or data row cannot show up in another, and the first expert added has key 1.
class TestDataCheck : public QObject {
    Q_OBJECT
private slots:
    void cleanExpertGivesNoFinding();
    // QtTest pairs this with the function of the same name without _data and runs that once for
    // each row.
    void oneFaultOneFinding_data();
    void oneFaultOneFinding();
    void everyFailingBoxOfARecordIsReported();
    void aUnitChecksOnlyItsExperts();
    void anUnreadableTableIsAFailureNotACleanDatabase();
};

void TestDataCheck::cleanExpertGivesNoFinding()
{
    QualityFolder home;
    QVERIFY(home.opened);
    addCleanExpert(home.state.db);
    // The second expert has a 15-digit identity number, with the birth date as 491231 and no check
    // character. It must pass against the same stored birth date 19491231 as the 18-digit form.
    addCleanExpert(home.state.db, QStringLiteral("王五"), QStringLiteral("省教育厅"), QStringLiteral("110105491231002"));
    const CheckOutcome outcome = check(home.state.db);
    // Looked at before the findings, because a check that failed to run could also have an empty
    // list.
    QVERIFY2(outcome.ok, qPrintable(outcome.error));
    QCOMPARE(outcome.expertsChecked, 2);
    QVERIFY2(outcome.findings.empty(), qPrintable(describe(outcome.findings)));
}

// Each row holds one statement that spoils the clean expert or adds a faulty record, then the
// finding it must cause. Inserted records use key 1 and fill their other columns with acceptable
// values, so that no second finding appears.
void TestDataCheck::oneFaultOneFinding_data()
{
    QTest::addColumn<QString>("fault");   // a statement on the clean expert 1
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("column");  // in the finding's field ("" = the page as a whole)
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("problem");

    // The pages' own checks, on stored values.
    QTest::newRow("no kind of information") << "update zja01 set A01F98 = null" << 0 << "a01f98" << ""
                                            << "信息类型不能为空！！！";
    QTest::newRow("name begins with a digit") << "update zja01 set A0101 = '3张'" << 0 << "a0101" << "3张"
                                              << "姓名不能以数字开头,请修改";
    QTest::newRow("malformed work date") << "update zja01 set A0134 = '1970-7'" << 0 << "a0134" << "1970-7"
                                         << "输入日期请按YYYYMMDD的格式输入，不能包含非法字符！！！";
    // The first 17 digits are those of the fixture's number; just the last character differs, 1 in
    // place of X.
    QTest::newRow("wrong check character") << "update zja01 set A0184 = '110105194912310021'" << 0 << "a0184"
                                           << "110105194912310021" << "身份证输入错误！";
    // Digits 7 to 14 read 19800101 while the stored birth date is 19491231. The number itself has
    // to be well formed, or another message would come instead.
    QTest::newRow("id number of another birth date")
        << "update zja01 set A0184 = '440304198001011239'" << 0 << "a0184" << "440304198001011239"
        << "出生日期项目输入的日期信息与身份证号码中的日期信息不一致，请检查！";
    // The fixture's 0571-87654321 passes; the same number without area code and hyphen does not.
    QTest::newRow("bad telephone") << "update zja37 set a3707 = '87654321'" << 2 << "a3707" << "87654321"
                                   << "住宅电话输入有误,请按(区号(3或4位)-电话号码(7位或8位))的格式重新输入";
    // Empty text, null and a lone blank all count as empty. The fault belongs to no single box, so
    // the finding has neither field nor value.
    QTest::newRow("empty address") << "update zja37 set a3707 = '', a3707b = null, a3714 = '', a3727 = ' '" << 2 << ""
                                   << "" << "地址信息不能全部为空,请录入至少一项！！！";
    QTest::newRow("school missing") << "update zja08 set a0814 = null" << 3 << "a0814" << ""
                                    << "毕业学校及专业不能为空！！！";
    QTest::newRow("project order not digits") << "update tbl_cdkyxm set px = '一'" << 12 << "px" << "一"
                                              << "项目排序输入有误,请按正确格式(1-2为数字)重新输入";
    // Copies the member with its number 1 under another name. Both rows then share the number and
    // both are reported, which makes this the one case with two findings.
    QTest::newRow("two members with one number")
        << "insert into zja36 (a3600, a36f01, a3601, a3604, a3607, a3611, a3627) "
           "select a3600, a36f01, '张小', a3604, a3607, a3611, a3627 from zja36"
        << 11 << "a36f01" << "1" << "序号不能重复,请重新输入";
    // A fault on each of the other pages.
    QTest::newRow("academician without election date")
        << "insert into zjzj01 (zjzj0100, zjzj0101, zjzj0102, zjzj0103) values (1, '1', '', '11')" << 1
        << "zjzj0102" << "" << "当选日期不能为空！！！";
    QTest::newRow("training without organiser")
        << "insert into zja11 (a1100, a1107, a1111, a1114) values (1, '200101', '200102', '')" << 4 << "a1114" << ""
        << "培训主办单位不能为空！！！";
    QTest::newRow("title without appointing unit")
        << "insert into zja06 (a0600, a0601, a0604, a0611) values (1, '011', '200101', '')" << 5 << "a0611" << ""
        << "聘任单位不能为空！！！";
    QTest::newRow("congress term in words")
        << "insert into zjzj03 (zjzj0300, zjzj0301, zjzj0302) values (1, '01', '十')" << 7 << "zjzj0302" << "十"
        << "届别输入有误,请按正确格式(1-2为数字)重新输入";
    // 2001 has four digits, and a date must have six or eight.
    QTest::newRow("organisation joined in a year")
        << "insert into zjzj04 (zjzj0400, zjzj0402, zjzj0409) values (1, '学会', '2001')" << 8 << "zjzj0409"
        << "2001" << "输入日期长度必须为6或8，请重新录入";
    QTest::newRow("honour without date")
        << "insert into zja14 (a1400, a14f01, a1404, a1411, a1407) values (1, '10', '奖', '省', '')" << 9 << "a1407"
        << "" << "奖励日期不能为空！！！";
    // Blanks count as empty for the check, yet the finding shows the two blanks as they are
    // stored.
    QTest::newRow("summary of blanks")
        << "insert into zjzj02 (zjzj0200, zjzj0201, zjzj0202) values (1, '  ', '超导')" << 10 << "zjzj0201" << "  "
        << "主要业绩不能为空！！！";
    QTest::newRow("conference without organiser")
        << "insert into tbl_xshy (a0100, hymc, zbdw) values (1, '年会', null)" << 13 << "zbdw" << ""
        << "主办单位不能为空！！！";
    QTest::newRow("achievement dated by a year")
        << "insert into tbl_cj (a0100, cjmc, rddw, rdsj, px) values (1, '专著', '出版社', '2001', '1')" << 14 << "rdsj"
        << "2001" << "输入日期长度必须为6或8，请重新录入";
    // Codes that their code table lacks.
    QTest::newRow("unknown ethnic group") << "update zja01 set A0117 = '99x'" << 0 << "a0117" << "99x"
                                          << "代码不在代码表中";
    QTest::newRow("unknown kind of information") << "update zja01 set A01F98 = '77'" << 0 << "a01f98" << "77"
                                                 << "代码不在代码表中";
    QTest::newRow("unknown organisation") << "update zja02 set a02f02 = 'X01'" << 6 << "a02f02" << "X01"
                                          << "代码不在代码表中";
    // Records whose expert has no basic row.
    QTest::newRow("honour of no expert")
        << "insert into zja14 (a1400, a1404, a1407, a1411, a14f01) values (999, '奖', '200101', '省', '01')" << 9
        << "a1400" << "1条记录" << "没有对应的基本信息";
    QTest::newRow("photo of no expert") << "insert into zja48 (A4800) values (998)" << 0 << "a4800" << "1条记录"
                                        << "没有对应的基本信息";
    // A null key is treated like a key that no expert has.
    QTest::newRow("record without key") << "insert into zja08 (a0804, a0807, a0814) values ('1990', '1994', 'x')"
                                        << 3 << "a0800" << "1条记录" << "没有对应的基本信息";
    // Dates after today (2025-06-01).
    QTest::newRow("work begins next year") << "update zja01 set A0134 = '20260101'" << 0 << "a0134" << "20260101"
                                           << "日期晚于今天";
    // A date of six digits is compared by month: July 2025 is later than the June of the fixed
    // day.
    QTest::newRow("filled next month") << "update zja01 set A01F14 = '202507'" << 0 << "a01f14" << "202507"
                                       << "日期晚于今天";
    // One day past the fixed day, the nearest date that must be reported.
    QTest::newRow("post begins tomorrow") << "update zja02 set a02f04 = '20250602'" << 6 << "a02f04" << "20250602"
                                          << "日期晚于今天";
}

void TestDataCheck::oneFaultOneFinding()
{
    QFETCH(QString, fault);
    QFETCH(int, page);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, problem);
    QualityFolder home;
    QVERIFY(home.opened);
    addCleanExpert(home.state.db);
    // The fault has to come after the clean expert, since many of the statements update its rows
    // or copy from them.
    QVERIFY2(home.state.db.exec(fault), qPrintable(home.state.db.lastError()));

    const CheckOutcome outcome = check(home.state.db);
    QVERIFY2(outcome.ok, qPrintable(outcome.error));
    // QLatin1String makes this a comparison of the text; two plain char pointers would be compared
    // by address.
    const int expected = QTest::currentDataTag() == QLatin1String("two members with one number") ? 2 : 1;
    // The exact number matters as much as the content: a fault that also set off another check
    // would fail here and list what was found.
    QVERIFY2(int(outcome.findings.size()) == expected, qPrintable(describe(outcome.findings)));
    for (const Finding& finding : outcome.findings) {
        QCOMPARE(finding.page, page);
        // The field may hold more than the column's name, so contains() is enough. An empty column
        // has to be tested apart, because every text contains the empty one.
        QVERIFY2(column.isEmpty() ? finding.field.isEmpty() : finding.field.contains(column), qPrintable(finding.field));
        QCOMPARE(finding.value, value);
        QCOMPARE(finding.problem, problem);
        // A finding can be opened when its expert exists. Records without a basic row have no
        // expert to show.
        QCOMPARE(finding.openable, problem != QStringLiteral("没有对应的基本信息"));
    }
}

void TestDataCheck::everyFailingBoxOfARecordIsReported()
{
    QualityFolder home;
    QVERIFY(home.opened);
    const qint64 key = addCleanExpert(home.state.db);
    // A save stops at the first of these; the check names each box once.
    home.state.db.exec(QStringLiteral("update zja01 set A0104 = '', A0107 = '', A0144 = '200113' where a0100 = ?"), {key});
    const CheckOutcome outcome = check(home.state.db);
    QStringList problems;
    for (const Finding& finding : outcome.findings)
        problems << finding.problem;
    QCOMPARE(problems, (QStringList{QStringLiteral("性别不能为空！！！"), QStringLiteral("出生日期不能为空！！！"),
                                    QStringLiteral("出生日期项目输入的日期信息与身份证号码中的日期信息不一致，请检查！"),
                                    QStringLiteral("日期数据月份不能大于12！！！")}));
}

// Both experts get the same fault, so a check that ignored the unit would report two findings and
// not one.
void TestDataCheck::aUnitChecksOnlyItsExperts()
{
    QualityFolder home;
    QVERIFY(home.opened);
    const qint64 first = addCleanExpert(home.state.db, QStringLiteral("张三"), QStringLiteral("甲"));
    const qint64 second = addCleanExpert(home.state.db, QStringLiteral("李四"), QStringLiteral("乙"));
    home.state.db.exec(QStringLiteral("update zja08 set a0814 = ''"));
    // This record belongs to no expert and so to no unit; a check limited to one unit must leave
    // it out.
    home.state.db.exec(QStringLiteral("insert into zja14 (a1400) values (999)"));
    const CheckOutcome outcome = check(home.state.db, QStringLiteral("乙"));
    QCOMPARE(outcome.expertsChecked, 1);
    QVERIFY2(outcome.findings.size() == 1, qPrintable(describe(outcome.findings)));
    QCOMPARE(outcome.findings.front().expertKey, second);
    QCOMPARE(outcome.findings.front().name, QStringLiteral("李四"));
    QCOMPARE(outcome.findings.front().unit, QStringLiteral("乙"));
    // An education is named by its database id, read back here because the database assigns it.
    QCOMPARE(outcome.findings.front().row, QStringLiteral("id %1").arg(home.state.db.scalar(
        QStringLiteral("select id from zja08 where a0800 = ?"), {second}).value().toLongLong()));
    // With equal keys the comparison of expertKey above could not tell the two experts apart.
    QVERIFY(first != second);
}

// One table that cannot be read makes the whole check fail, even though the others are intact.
// Otherwise its records would go unchecked and the empty list would look like a good result.
void TestDataCheck::anUnreadableTableIsAFailureNotACleanDatabase()
{
    QualityFolder home;
    QVERIFY(home.opened);
    addCleanExpert(home.state.db);
    QVERIFY(home.state.db.exec(QStringLiteral("alter table tbl_xshy rename to tbl_xshy_gone")));
    const CheckOutcome outcome = check(home.state.db);
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.error.startsWith(QStringLiteral("数据检查无法读取数据库")), qPrintable(outcome.error));
}

// The check needs no window, so the test runs with a core application and without a display.
QTEST_GUILESS_MAIN(TestDataCheck)
#include "test_data_check.moc"
