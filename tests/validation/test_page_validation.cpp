/*
 * Checks how whole pages are validated: which box is refused first, with what message, and where
 * the focus goes. pageCase describes each page from 0 to 14 as a set of valid texts and an ordered
 * list of steps that spoil one box each. The table tests turn these into rows by overwriting valid
 * texts with bad ones, and validate passes the result on through PageInputs, whose callbacks stand
 * in for the form and its grid. validateData is expected to stop at the first failure, while
 * validateEveryCheck goes on and collects one failure for each box.
 */
#include <QTest>

#include "validation/page_validation.h"

using namespace qarnet;

namespace {

using Fields = QHash<QString, QString>;

const QString kDateFormat = QStringLiteral("输入日期请按YYYYMMDD的格式输入，不能包含非法字符！！！");
const QString kNameDigit = QStringLiteral("姓名不能以数字开头,请修改");
const QString kNameEmpty = QStringLiteral("姓名不能为空,");
const QDate kToday(2024, 6, 1);

// One step of a page: the text that makes it fail, its message and the box
// that should then get the focus.
struct Step {
    // A box may occur in several steps, for instance empty first and malformed second. The tests
    // rely on such steps standing in the order in which the checks run.
    QString box;
    QString bad;
    QString message;
    QString focus;
};

// The valid texts must pass as they are, since each failing row starts from a copy of them. Boxes
// without a step are there to show that their content is not checked or may be empty.
struct PageCase {
    Fields valid;
    QList<Step> steps;
};

// Emptying the box must trigger the message. A blank would not do, because the required test
// compares with the empty text and does not trim.
Step required(const QString& box, const QString& message)
{
    return {box, QString(""), message, box};
}
// The hyphens are what gets refused. At eight characters the text has a permitted length, so the
// expected message can only be the one about the format.
Step date(const QString& box)
{
    return {box, QStringLiteral("2001-1-1"), kDateFormat, box};
}
Step badText(const QString& box, const QString& bad, const QString& message)
{
    return {box, bad, message, box};
}

// Compared as text with the number of a new family member. The 10 shows that two-digit entries are
// found as well, and the valid page uses 3 to stay clear of all of them.
const QString kFamilyListed[] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("10")};

// The order of the steps is the expected order of the checks, not a convenience: swapping two of
// them makes firstFailingStepWins fail. A new check belongs at the place where validateData runs
// it.
PageCase pageCase(int page)
{
    switch (page) {
    case 0:
        // The certificate kind decides whether the identity number is checked at all, so this
        // exact text has to stay. The birth date matches the number, which lets the bad number
        // reach its check character before it fails.
        return {{{"comA01F98", QStringLiteral("1--院士")}, {"txtA0101", QStringLiteral("张三")},
                 {"comA0104", QStringLiteral("1--男")}, {"txtA0107", "19800229"},
                 {"Combo1", QStringLiteral("居民身份证")}, {"txtA0184", "440301198002291237"},
                 {"txtA0134", "200107"}, {"txtA0159a", "20050101"}, {"txtA0144", "199901"},
                 {"txtA0144A", ""}, {"txtA0144B", ""}, {"txtA01F28", ""}, {"txtA01F24", "20100101"}},
                {required("comA01F98", QStringLiteral("信息类型不能为空！！！")),
                 badText("txtA0101", QStringLiteral("1张"), kNameDigit),
                 required("comA0104", QStringLiteral("性别不能为空！！！")),
                 required("txtA0107", QStringLiteral("出生日期不能为空！！！")),
                 date("txtA0107"),
                 badText("txtA0184", "440301198002291238", QStringLiteral("身份证输入错误！")),
                 date("txtA0134"), date("txtA0159a"), date("txtA0144"), date("txtA0144A"),
                 date("txtA0144B"), date("txtA01F28"), date("txtA01F24")}};
    case 1:
        return {{{"comZJZJ0101", QStringLiteral("1--中国科学院院士")}, {"txtZJZJ0102", "19990101"},
                 {"comZJZJ0103", QStringLiteral("01--数学物理学部")}},
                {required("comZJZJ0101", QStringLiteral("院士名称不能为空！！！")),
                 required("txtZJZJ0102", QStringLiteral("当选日期不能为空！！！")), date("txtZJZJ0102"),
                 required("comZJZJ0103", QStringLiteral("所在学部不能为空！！！"))}};
    case 2:
        // No single box is required here, but not all may be empty. Both postcodes are checked
        // before the e-mail address, and the two city boxes have no step because any text passes
        // in them.
        return {{{"txtA3707", "0571-87654321"}, {"txtA3707A", "010-1234567"}, {"txtA3707B", "13912345678"},
                 {"txtA3711", QStringLiteral("杭州市")}, {"txtA3714", "310000"}, {"txtA3727", "a@b.cn"},
                 {"txtA37F01", QStringLiteral("北京市")}, {"txtA37F02", "100000"}},
                {badText("txtA3707", "87654321",
                         QStringLiteral("住宅电话输入有误,请按(区号(3或4位)-电话号码(7位或8位))的格式重新输入")),
                 badText("txtA3707A", "(010)1234567",
                         QStringLiteral("单位电话输入有误,请按(区号(3或4位)-电话号码(7位或8位))的格式重新输入")),
                 badText("txtA3707B", "12912345678",
                         QStringLiteral("手机号码输入有误,请按(13(0-9){9位})的格式重新输入")),
                 badText("txtA3714", "31000",
                         QStringLiteral("住宅邮编码输入有误,请按正确格式(6位数字)重新输入")),
                 badText("txtA37F02", "10000a",
                         QStringLiteral("单位邮编码输入有误,请按正确格式(6位数字)重新输入")),
                 badText("txtA3727", "a@b", QStringLiteral("email地址输入有误,请按正确格式重新输入"))}};
    case 3:
        return {{{"txtA0804", "199009"}, {"txtA0807", "19940701"}, {"txtA0814", QStringLiteral("浙江大学数学")}},
                {required("txtA0804", QStringLiteral("起止年月的开始年月不能为空！！！")), date("txtA0804"),
                 required("txtA0807", QStringLiteral("起止年月的截止年月不能为空！！！")), date("txtA0807"),
                 required("txtA0814", QStringLiteral("毕业学校及专业不能为空！！！"))}};
    case 4:
        return {{{"txtA1107", "200001"}, {"txtA1111", "200006"}, {"txtA1114", QStringLiteral("省人事厅")}},
                {required("txtA1107", QStringLiteral("起止年月的开始年月不能为空！！！")), date("txtA1107"),
                 required("txtA1111", QStringLiteral("起止年月的截至年月不能为空！！！")), date("txtA1111"),
                 required("txtA1114", QStringLiteral("培训主办单位不能为空！！！"))}};
    case 5:
        return {{{"comA0601", QStringLiteral("011--教授")}, {"txtA0604", "199801"},
                 {"txtA0611", QStringLiteral("浙江大学")}},
                {required("comA0601", QStringLiteral("职务名称不能为空！！！")),
                 required("txtA0604", QStringLiteral("聘任时间不能为空！！！")), date("txtA0604"),
                 required("txtA0611", QStringLiteral("聘任单位不能为空！！！"))}};
    case 6:
        return {{{"txtA02f04", "200001"}, {"txtA02f05", ""}, {"comA0215", QStringLiteral("1--院长")},
                 {"txtA0201B", QStringLiteral("数学学院")}, {"comA02F02", QStringLiteral("001--教育厅")}},
                {required("txtA02f04", QStringLiteral("起止年月的开始年月不能为空！！！")), date("txtA02f04"),
                 date("txtA02f05"), required("comA0215", QStringLiteral("职务名称不能为空！！！")),
                 required("txtA0201B", QStringLiteral("任职单位不能为空！！！")),
                 required("comA02F02", QStringLiteral("单位所属部门不能为空！！！"))}};
    case 7:
        // The sample term is a Chinese numeral, which is refused for not being made of the digits
        // 0 to 9. An empty term is allowed, so there is no required step for it.
        return {{{"comZJZJ0301", QStringLiteral("1--全国人民代表大会")}, {"txtZJZJ0302", "10"}},
                {required("comZJZJ0301", QStringLiteral("会议名称不能为空！！！")),
                 badText("txtZJZJ0302", QStringLiteral("十"),
                         QStringLiteral("届别输入有误,请按正确格式(1-2为数字)重新输入"))}};
    case 8:
        // The last step is written out by hand to reach a different rule: 2001 is all digits, so
        // it gets past the format test and fails on its length of four.
        return {{{"txtZjzj0402", QStringLiteral("中国数学会")}, {"txtZjzj0409", "200101"}},
                {required("txtZjzj0402", QStringLiteral("学术组织名称不能为空！！！")),
                 required("txtZjzj0409", QStringLiteral("参加时间不能为空！！！")),
                 {"txtZjzj0409", "2001", QStringLiteral("输入日期长度必须为6或8，请重新录入"), "txtZjzj0409"}}};
    case 9:
        return {{{"comA14F01", QStringLiteral("1--奖励")}, {"comA1404", QStringLiteral("国家自然科学奖")},
                 {"txtA1411", QStringLiteral("国务院")}, {"txtA1407", "20011201"}},
                {required("comA14F01", QStringLiteral("奖励或荣誉称号标识不能为空！！！")),
                 required("comA1404", QStringLiteral("奖励或荣誉称号名称不能为空！！！")),
                 required("txtA1411", QStringLiteral("授予单位不能为空！！！")),
                 required("txtA1407", QStringLiteral("奖励日期不能为空！！！")),
                 {"txtA1407", "20011200", QStringLiteral("日期数据天不能为零！！！"), "txtA1407"}}};
    // Neither box has a rule beyond being filled, so each has just the one step.
    case 10:
        return {{{"txtZjzj0201", QStringLiteral("在代数几何方面有重要贡献")},
                 {"txtZJZJ0202", QStringLiteral("代数几何")}},
                {required("txtZjzj0201", QStringLiteral("主要业绩不能为空！！！")),
                 required("txtZJZJ0202", QStringLiteral("目前研究方向不能为空！！！"))}};
    case 11:
        // The number has three steps in a fixed order: empty, not all digits, already listed. The
        // value 10 is well formed and fails only because the grid holds it and the page is in
        // adding mode.
        return {{{"txtA36F01", "3"}, {"txtA3601", QStringLiteral("李四")}, {"txtA3611", QStringLiteral("某厂工人")},
                 {"comA3604", QStringLiteral("10--配偶")}, {"comA3627", QStringLiteral("13--群众")},
                 {"txtA3607", "19520101"}},
                {required("txtA36F01", QStringLiteral("序号不能为空！！！")),
                 badText("txtA36F01", "1a", QStringLiteral("序号输入有误,请按正确格式(1-2为数字)重新输入")),
                 badText("txtA36F01", "10", QStringLiteral("序号不能重复,请重新输入")),
                 required("txtA3601", QStringLiteral("姓名不能为空！！！")),
                 badText("txtA3601", "2li", kNameDigit),
                 required("txtA3611", QStringLiteral("工作单位及职务不能为空！！！")),
                 required("comA3604", QStringLiteral("与本人关系不能为空！！！")),
                 required("comA3627", QStringLiteral("政治面貌不能为空！！！")),
                 required("txtA3607", QStringLiteral("出生日期不能为空！！！")), date("txtA3607")}};
    case 12:
        // The amount abc is deliberately no number: nothing is checked in that box. The empty
        // start date shows that the dates on this page are optional.
        return {{{"Xmmc", QStringLiteral("代数簇的分类")}, {"Xmbh", "10871123"}, {"kssj", ""},
                 {"jzsj", "201012"}, {"jf", "abc"}, {"px", "1"}},
                {required("Xmmc", QStringLiteral("项目名称不能为空！！！")),
                 required("Xmbh", QStringLiteral("项目编号不能为空！！！")), date("kssj"), date("jzsj"),
                 required("px", QStringLiteral("项目排序不能为空！！！")),
                 badText("px", "1.", QStringLiteral("项目排序输入有误,请按正确格式(1-2为数字)重新输入"))}};
    case 13:
        return {{{"Hymc", QStringLiteral("国际数学家大会")}, {"Zbdw", QStringLiteral("国际数学联盟")},
                 {"Jbsj", "200208"}},
                {required("Hymc", QStringLiteral("学术会议名称不能为空！！！")),
                 required("Zbdw", QStringLiteral("主办单位不能为空！！！")), date("Jbsj")}};
    case 14:
        // A leading zero is accepted in the rank, while the full-width one in the last step is
        // refused, so only ASCII digits count.
        return {{{"cjmc", QStringLiteral("代数几何引论")}, {"rddw", QStringLiteral("科学出版社")}, {"rdsj", ""},
                 {"cjpx", "01"}},
                {required("cjmc", QStringLiteral("名称不能为空！！！")),
                 required("rddw", QStringLiteral("认定或出版发表单位不能为空！！！")), date("rdsj"),
                 required("cjpx", QStringLiteral("排名不能为空！！！")),
                 badText("cjpx", QStringLiteral("１"), QStringLiteral("排名输入有误,请按正确格式(1-2为数字)重新输入"))}};
    }
    // Reached for page numbers outside 0 to 14. The tests that build their rows from this function
    // loop within that range.
    return {};
}

// The family members listed in the family page's grid.
QStringList familyGrid(const QString& grid, int column)
{
    // Answers for one grid and its first column only. If the validation asked for another grid or
    // column it would get an empty list, find no repeat and fail the row that expects one.
    QStringList listed;
    if (grid == QLatin1String("MSFlexGrid9") && column == 0)
        for (const QString& number : kFamilyListed)
            listed << number;
    return listed;
}

// Adding is the default because the repeated family number is refused in that mode only, and the
// step table counts on it.
CheckResult validate(int page, const Fields& fields, bool isAdding = true)
{
    PageInputs inputs;
    inputs.page = page;
    // A name missing from the hash reads as empty text, so Fields{} describes a page with nothing
    // filled in. The reference is good only while this function runs, which is enough because
    // validateData is called before it returns.
    inputs.text = [&fields](const QString& name) { return fields.value(name); };
    inputs.isAdding = isAdding;
    inputs.gridColumn = familyGrid;
    inputs.today = kToday;
    return validateData(inputs);
}

}  // namespace

class PageValidationTest : public QObject {
    Q_OBJECT
private slots:
    // For each step, that step and every later one are made to fail: the
    // message and focus must be the step's own, so the order is proven too.
    void firstFailingStepWins_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        for (int page = 0; page <= 14; ++page) {
            const PageCase c = pageCase(page);
            QTest::addRow("page %d valid", page) << page << c.valid << QString() << QString();
            for (qsizetype i = 0; i < c.steps.size(); ++i) {
                // A fresh copy for each step, so texts spoiled for an earlier row cannot leak into
                // this one.
                Fields fields = c.valid;
                // Going backwards matters when a box has several steps, because the earliest one
                // must be written last. On page 1 from step 2, the date box first gets 2001-1-1
                // and is then emptied, so the required message is due. From step 3 only the
                // malformed date is written.
                for (qsizetype j = c.steps.size() - 1; j >= i; --j)
                    fields[c.steps[j].box] = c.steps[j].bad;
                const Step& step = c.steps[i];
                // The cast is needed because %d takes an int, while qsizetype is wider on 64-bit
                // systems.
                QTest::addRow("page %d step %d %s", page, int(i + 1), qPrintable(step.box))
                    << page << fields << step.message << step.focus;
            }
        }
    }
    void firstFailingStepWins()
    {
        QFETCH(int, page);
        QFETCH(Fields, fields);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        const CheckResult result = validate(page, fields);
        QCOMPARE(result.message, message);
        QCOMPARE(result.focus, focus);
        QCOMPARE(result.ok, message.isEmpty());
    }

    // Variations of a valid page that must still pass, or fail in one way.
    void variations_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<Fields>("changes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString id = QStringLiteral("txtA0184");
        QTest::newRow("0: passport number unchecked") << 0 << Fields{{"Combo1", QStringLiteral("护照")}, {id, "x"}} << "" << "";
        QTest::newRow("0: other number unchecked") << 0 << Fields{{"Combo1", QStringLiteral("其他")}, {id, ""}} << "" << "";
        // The trailing blank makes this a different kind of certificate, so the number x is never
        // checked and the page passes.
        QTest::newRow("0: certificate kind must match exactly")
            << 0 << Fields{{"Combo1", QStringLiteral("居民身份证 ")}, {id, "x"}} << "" << "";
        // 198002 passes the date check, which allows six characters, and is then refused by the
        // identity check. The focus goes to the number and not to the birth date.
        QTest::newRow("0: six-character birth date mismatches")
            << 0 << Fields{{"txtA0107", "198002"}}
            << QStringLiteral("出生日期项目输入的日期信息与身份证号码中的日期信息不一致，请检查！") << id;
        QTest::newRow("0: identity length") << 0 << Fields{{id, "4403011980022912"}}
                                            << QStringLiteral("身份证号共有 15 码或18位") << id;
        QTest::newRow("0: empty identity number") << 0 << Fields{{id, ""}}
                                                  << QStringLiteral("身份证号共有 15 码或18位") << id;
        // The short number carries 800229, read as 19800229, which agrees with the birth date of
        // the valid page.
        QTest::newRow("0: 15-character number") << 0 << Fields{{id, "440301800229123"}} << "" << "";
        QTest::newRow("0: upper-case X") << 0 << Fields{{"txtA0107", "19491231"}, {id, "11010519491231002X"}}
                                         << "" << "";
        // The date check knows nothing of the current day, so 20240602 gets through it. The
        // identity check is the one that compares it with kToday and reports the year.
        QTest::newRow("0: future birth") << 0 << Fields{{"txtA0107", "20240602"}, {id, "440301202406021237"}}
                                         << QStringLiteral("身份证年份输入错误！") << id;
        QTest::newRow("0: all optional dates empty")
            << 0 << Fields{{"txtA0134", ""}, {"txtA0159a", ""}, {"txtA0144", ""}, {"txtA01F24", ""}} << "" << "";
        // This wording comes from the name check itself. The family page tests for an empty name
        // beforehand and therefore answers with another text.
        QTest::newRow("0: empty name") << 0 << Fields{{"txtA0101", ""}} << kNameEmpty << "txtA0101";
        QTest::newRow("0: name of a blank") << 0 << Fields{{"txtA0101", " "}} << "" << "";
        // A blank is not empty, so the required test passes, and the date check trims it to
        // nothing and passes too. The passport keeps the identity check from reporting a mismatch.
        QTest::newRow("0: blank birth date passes the date test")
            << 0 << Fields{{"Combo1", QStringLiteral("护照")}, {"txtA0107", " "}} << "" << "";
        QTest::newRow("2: only a postal address") << 2 << Fields{{"txtA3707", ""}, {"txtA3707A", ""},
            {"txtA3707B", ""}, {"txtA3714", ""}, {"txtA3727", ""}, {"txtA37F01", ""}, {"txtA37F02", ""}} << "" << "";
        QTest::newRow("2: a blank counts as filled and is no telephone")
            << 2 << Fields{{"txtA3707", " "}}
            << QStringLiteral("住宅电话输入有误,请按(区号(3或4位)-电话号码(7位或8位))的格式重新输入") << "txtA3707";
        QTest::newRow("2: mobile with country code") << 2 << Fields{{"txtA3707B", "+8613912345678"}} << "" << "";
        QTest::newRow("2: mobile 199") << 2 << Fields{{"txtA3707B", "19912345678"}} << "" << "";
        QTest::newRow("6: malformed end date") << 6 << Fields{{"txtA02f05", "200113"}}
                                               << QStringLiteral("日期数据月份不能大于12！！！") << "txtA02f05";
        QTest::newRow("7: empty term") << 7 << Fields{{"txtZJZJ0302", ""}} << "" << "";
        QTest::newRow("10: blank achievements") << 10 << Fields{{"txtZjzj0201", " "}} << "" << "";
        // The grid lists 1, and 01 is another text, so it is no repeat.
        QTest::newRow("11: number equal only as a number") << 11 << Fields{{"txtA36F01", "01"}} << "" << "";
        QTest::newRow("11: blank name passes") << 11 << Fields{{"txtA3601", " "}} << "" << "";
        QTest::newRow("12: funding not checked") << 12 << Fields{{"jf", ""}} << "" << "";
        QTest::newRow("12: start date with blanks") << 12 << Fields{{"kssj", " 200101 "}} << "" << "";
        // The rank is tested for digits but not held to two of them.
        QTest::newRow("14: three digits pass") << 14 << Fields{{"cjpx", "123"}} << "" << "";
    }
    void variations()
    {
        QFETCH(int, page);
        QFETCH(Fields, changes);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Fields fields = pageCase(page).valid;
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            fields[it.key()] = it.value();
        const CheckResult result = validate(page, fields);
        QCOMPARE(result.message, message);
        QCOMPARE(result.focus, focus);
        QCOMPARE(result.ok, message.isEmpty());
    }

    void addressPageAllEmptyMovesNoFocus()
    {
        // Names left out and names present with empty text must give the same result.
        for (const Fields& fields : {Fields{}, Fields{{"txtA3707", ""}, {"txtA3727", ""}}}) {
            const CheckResult result = validate(2, fields);
            QVERIFY(!result.ok);
            QCOMPARE(result.message, QStringLiteral("地址信息不能全部为空,请录入至少一项！！！"));
            // The failure concerns the page as a whole, so no box is named for the focus. The
            // message is therefore the only thing that tells the user what is wrong.
            QVERIFY(result.focus.isEmpty());
        }
    }

    // The number 2 is already in the grid. It is refused for a new member but accepted in a
    // change, where the list may well hold the member's own number.
    void familyNumberRepeatsOnlyWhileAdding()
    {
        Fields fields = pageCase(11).valid;
        fields["txtA36F01"] = "2";
        QCOMPARE(validate(11, fields, true).message, QStringLiteral("序号不能重复,请重新输入"));
        QVERIFY(validate(11, fields, false).ok);
        // The other checks of the number still apply to a change.
        fields["txtA36F01"] = "";
        QCOMPARE(validate(11, fields, false).message, QStringLiteral("序号不能为空！！！"));
    }

    // Empty fields would be refused on each of the pages 0 to 14, so a pass here shows that no
    // check ran.
    void pagesWithoutChecksPass_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("before the first") << -1;
        QTest::newRow("after the last") << 15;
        QTest::newRow("far off") << 1000;
    }
    void pagesWithoutChecksPass()
    {
        QFETCH(int, page);
        QVERIFY(validate(page, Fields{}).ok);
    }

    // Only the page shown is read, and a missing reader reads as all empty.
    // A report goes on after a failure: with every step of a page made to
    // fail at once, each box is named once, by its first step, in order.
    void reportNamesEveryFailingBoxOnce_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<QStringList>("messages");
        for (int page = 0; page <= 14; ++page) {
            const PageCase c = pageCase(page);
            Fields fields = c.valid;
            QStringList messages;
            QStringList boxes;
            // Later steps of a box already seen are skipped, because the report keeps only the
            // first failure of each box. The family number thus counts once, as empty, although it
            // has three steps.
            for (const Step& step : c.steps) {
                if (boxes.contains(step.box))
                    continue;
                boxes << step.box;
                fields[step.box] = step.bad;
                // With the birth date emptied as well, the number is first of all not its date.
                messages << (step.box == QLatin1String("txtA0184")
                                 ? QStringLiteral("出生日期项目输入的日期信息与身份证号码中的日期信息不一致，请检查！")
                                 : step.message);
            }
            QTest::addRow("page %d", page) << page << fields << messages;
        }
    }
    void reportNamesEveryFailingBoxOnce()
    {
        QFETCH(int, page);
        QFETCH(Fields, fields);
        QFETCH(QStringList, messages);
        PageInputs inputs;
        inputs.page = page;
        inputs.text = [&fields](const QString& name) { return fields.value(name); };
        inputs.isAdding = true;
        inputs.gridColumn = familyGrid;
        inputs.today = kToday;
        QStringList reported;
        // Comparing the whole list catches a missing failure, a duplicate and a wrong order at
        // once.
        for (const CheckResult& failure : validateEveryCheck(inputs).failures)
            reported << failure.message;
        QCOMPARE(reported, messages);
        // The save itself still stops at the first.
        QCOMPARE(validateData(inputs).message, messages.value(0));
    }

    void reportListsTheDateBoxes()
    {
        PageInputs inputs;
        inputs.page = 6;
        // No reader is set, so both boxes are empty. They are listed all the same, which shows
        // that the list depends on the page's checks and not on what the boxes hold.
        QCOMPARE(validateEveryCheck(inputs, true).dateBoxes, (QStringList{"txtA02f04", "txtA02f05"}));
        QVERIFY(validateEveryCheck(inputs).dateBoxes.isEmpty());  // only when asked
        inputs.page = 10;
        QVERIFY(validateEveryCheck(inputs, true).dateBoxes.isEmpty());
    }

    void readsOnlyThePageShown()
    {
        QStringList read;
        PageInputs inputs;
        inputs.page = 13;
        // The text x satisfies the two required tests and fails only as a date, in the last check.
        // Validation thus gets through the whole page before it stops, and each box is recorded. A
        // second read of a box would make the list too long.
        inputs.text = [&read](const QString& name) {
            read << name;
            return QStringLiteral("x");
        };
        inputs.today = kToday;
        validateData(inputs);
        QCOMPARE(read, (QStringList{"Hymc", "Zbdw", "Jbsj"}));

        // The text callback is left unset. Page 3 starts with a required box, so its first message
        // shows that the missing reader was taken as empty text and not called.
        PageInputs noReader;
        noReader.page = 3;
        QCOMPARE(validateData(noReader).message, QStringLiteral("起止年月的开始年月不能为空！！！"));
    }
};

// The checks work on plain texts and callbacks, so a core application without any windows is
// enough to run them.
QTEST_GUILESS_MAIN(PageValidationTest)
#include "test_page_validation.moc"
