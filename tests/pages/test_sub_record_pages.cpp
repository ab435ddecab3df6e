// Each of the fourteen sub-record pages through the real menus: add a record
// from the page's inputs, see it in the grid (or the inputs), click it back,
// modify it, delete it; and the delete without a selection.
#include <map>

#include "main_window_fixture.h"
#include "utf8_text.h"

using namespace qarnet;
using qarnet::testing::MainWindowFixture;

namespace {

using Inputs = QList<QPair<QString, QString>>;

// Drives the main window through its menu commands and checks the grid, the inputs, the prompts
// and the database rows after each step. A PageCase holds what one page needs for a full cycle of
// add, click, modify and delete, so a single test body serves all the list pages and another the
// two pages without a grid. The remaining slots cover what the table can't express: fixed texts,
// the character count, locking, and a window without an expert. Every slot builds its own
// MainWindowFixture, and where records are saved an expert is added first, because the rows belong
// to one.
struct PageCase {
    QString grid;             // empty on the single-record pages
    QStringList captions;     // grid header, the id column's empty caption first
    QString table;
    QString expertColumn;
    Inputs inputs;            // what the operator enters, in reading order
    // Cells follow the grid's column order, which can differ from the input order: on page 9 the
    // second input supplies the first cell.
    QStringList cells;        // the new row after the id column
    // Page 5, for example, fills txtA0613 with the bare text of the title chosen in comA0601,
    // though nobody enters it.
    Inputs loaded;            // inputs a click fills besides `inputs`
    QPair<QString, QString> change;
    // Counted from grid column 0, id column included, so on page 3 column 4 corresponds to
    // cells[3]. The single-record pages leave it at 0 and never read it.
    int changedColumn = 0;    // grid column that shows the change
    QString changedCell;
};

using qarnet::testing::u;

// Maps a page number to its case. Coded entries are written as "code--text" and the grid shows
// only the text: "2--中国科学院院士" becomes "中国科学院院士". Inputs, on the other hand, must come back with
// the code after a click.
const std::map<int, PageCase>& cases()
{
    // Built once, on the first call, and kept until the program ends, so the tests may hold
    // references into it. A page number without an entry makes at() throw.
    static const std::map<int, PageCase> all = {
        {1, {"MSFlexGrid1", {"", u("院士名称"), u("当选日期"), u("所在学部"), u("职务")}, "zjzj01", "zjzj0100",
             {{"comZJZJ0101", u("2--中国科学院院士")}, {"txtZJZJ0105", u("备注甲")}, {"txtZJZJ0102", "20011201"},
              {"comZJZJ0103", u("11--数学物理学部")}, {"comZJZJ0104", u("001A--书记")}},
             {u("中国科学院院士"), "20011201", u("数学物理学部"), u("书记")}, {},
             {"txtZJZJ0102", "20031105"}, 2, "20031105"}},
        {3, {"MSFlexGrid2", {"", u("起止年月"), u("学历"), u("学位"), u("毕业学校及专业")}, "zja08", "a0800",
             {{"txtA0804", "198209"}, {"txtA0807", "198607"}, {"comA0801", u("11--博士研究生毕业")},
              {"chkA08F01", "1"}, {"comA0837", u("2--博士")}, {"chkA08F02", "0"}, {"comA0831", u("1--毕业")},
              {"txtA0814", u("清华大学物理系")}},
             {"198209-198607", u("博士研究生毕业"), u("博士"), u("清华大学物理系")}, {},
             {"txtA0814", u("北京大学数学系")}, 4, u("北京大学数学系")}},
        {4, {"MSFlexGrid3", {"", u("起止年月"), u("培训主办单位"), u("培训内容"), u("培训班类别")}, "zja11", "a1100",
             {{"txtA1107", "200003"}, {"txtA1111", "200006"}, {"txtA1114", u("中央党校")},
              {"txtA1131", u("理论学习")}, {"comA1134", u("1--培训")}},
             {"200003-200006", u("中央党校"), u("理论学习"), u("培训")}, {},
             {"txtA1131", u("管理培训")}, 3, u("管理培训")}},
        {5, {"MSFlexGrid4", {"", u("专业技术职务"), u("聘任时间"), u("聘任单位")}, "zja06", "a0600",
             {{"comA0601", u("011--教授")}, {"txtA0604", "19950801"}, {"chkA0612", "1"},
              {"txtA0611", u("浙江大学")}},
             {u("教授"), "19950801", u("浙江大学")}, {{"txtA0613", u("教授")}},
             {"txtA0611", u("复旦大学")}, 3, u("复旦大学")}},
        {6, {"MSFlexGrid5", {"", u("起止年月"), u("职务名称"), u("任职单位")}, "zja02", "a0200",
             {{"txtA02f04", "200101"}, {"txtA02f05", "200512"}, {"comA0215", u("001A--书记")},
              {"chkA02F07", "1"}, {"comA0221", u("101--国家级正职")}, {"txtA0201B", u("省科技厅")},
              {"comA02F02", u("001--省委办公厅")}},
             {"200101-200512", u("书记"), u("省科技厅")}, {{"txtA0217", u("书记")}},
             {"txtA0201B", u("省教育厅")}, 3, u("省教育厅")}},
        {7, {"MSFlexGrid6", {"", u("会议名称"), u("届别"), u("职务")}, "zjzj03", "zjzj0300",
             {{"comZJZJ0301", u("01--中国共产党全国代表大会")}, {"txtZJZJ0307", u("十六大")},
              {"txtZJZJ0302", "16"}, {"comZJZJ0303", u("01--代表")}, {"txtZJZJ0306", u("列席")}},
             {u("中国共产党全国代表大会"), "16", u("代表")}, {},
             {"txtZJZJ0302", "17"}, 2, "17"}},
        {8, {"MSFlexGrid7", {"", u("学术组织名称"), u("职务"), u("参加时间")}, "zjzj04", "zjzj0400",
             {{"txtZjzj0402", u("中国物理学会")}, {"txtZjzj0404", u("理事")}, {"txtZjzj0409", "20050101"}},
             {u("中国物理学会"), u("理事"), "20050101"}, {},
             {"txtZjzj0404", u("常务理事")}, 2, u("常务理事")}},
        {9, {"MSFlexGrid8", {"", u("奖励或荣誉称号"), u("标识"), u("授予单位"), u("奖励日期")}, "zja14", "a1400",
             {{"comA14F01", u("10--国家级")}, {"comA1404", u("中国科学院院士")}, {"txtA1411", u("中国科学院")},
              {"txtA1407", "20011201"}},
             {u("中国科学院院士"), u("国家级"), u("中国科学院"), "20011201"}, {},
             {"txtA1411", u("国务院")}, 3, u("国务院")}},
        {11, {"MSFlexGrid9", {u("序号"), u("姓名"), u("与本人关系"), u("出生日期"), u("政治面貌"), u("工作单位及职务")},
              "zja36", "a3600",
              {{"txtA36F01", "1"}, {"txtA3601", u("李四")}, {"comA3604", u("10--配偶")}, {"txtA3607", "19660101"},
               {"comA3627", u("01--中国共产党党员")}, {"txtA3611", u("杭州市第一中学教师")}},
              {"1", u("李四"), u("配偶"), "19660101", u("中国共产党党员"), u("杭州市第一中学教师")}, {},
              {"txtA3611", u("杭州市第二中学校长")}, 5, u("杭州市第二中学校长")}},
        {12, {"MSFlexGrid10", {"", u("项目名称"), u("项目编号"), u("项目来源"), u("项目开始时间"), u("项目结束时间"),
                               u("经费(万元)"), u("排序")},
              "tbl_cdkyxm", "a0100",
              {{"Xmmc", u("高温超导机理研究")}, {"Xmbh", "2005CB724400"}, {"xmly", u("国家973计划")},
               {"kssj", "20050101"}, {"jzsj", "20091231"}, {"jf", "12.5"}, {"px", "1"}},
              {u("高温超导机理研究"), "2005CB724400", u("国家973计划"), "20050101", "20091231", "12.5", "1"}, {},
              {"jf", "300"}, 6, "300"}},
        {13, {"MSFlexGrid11", {"", u("会议名称"), u("主办单位"), u("地点"), u("时间")}, "tbl_xshy", "a0100",
              {{"Hymc", u("国际低温物理会议")}, {"Zbdw", u("国际纯粹与应用物理联合会")}, {"Jbdd", u("北京")},
               {"Jbsj", "20080810"}},
              {u("国际低温物理会议"), u("国际纯粹与应用物理联合会"), u("北京"), "20080810"}, {},
              {"Jbdd", u("上海")}, 3, u("上海")}},
        {14, {"MSFlexGrid12", {"", u("名称"), u("认定或出版发表单位"), u("时间"), u("影响或收录情况"), u("排名")},
              "tbl_cj", "a0100",
              {{"cjmc", u("铁基超导体的发现")}, {"rddw", u("自然杂志")}, {"rdsj", "20080301"},
               {"yxhslqk", u("SCI收录")}, {"cjpx", "1"}},
              {u("铁基超导体的发现"), u("自然杂志"), "20080301", u("SCI收录"), "1"}, {},
              {"cjpx", "2"}, 5, "2"}},
        {2, {"", {}, "zja37", "a3700",
             {{"txtA3707B", "13912345678"}, {"txtA3707", "0571-87654321"}, {"txtA3711", u("杭州市西湖区")},
              {"txtA3714", "310000"}, {"txtA3727", "zhang@example.com"}, {"txtA3707A", "0571-87650000"},
              {"txtA37F01", u("杭州市天目山路")}, {"txtA37F02", "310012"}},
             {}, {}, {"txtA3711", u("杭州市上城区")}, 0, {}}},
        {10, {"", {}, "zjzj02", "zjzj0200",
              {{"txtZjzj0201", u("长期从事超导研究，成果显著。")}, {"txtZJZJ0202", u("超导物理")}},
              {}, {}, {"txtZJZJ0202", u("凝聚态物理")}, 0, {}}},
    };
    return all;
}

// Prompts are compared as whole strings, punctuation included: the comma here is an ASCII one,
// while the one in kNoRecord is full-width.
const QString kNothingSelected = QString::fromUtf8("请先选择记录,然后进行删除！！！");
const QString kNoRecord = QString::fromUtf8("没有选定记录，无法进行修改操作");

}  // namespace

class SubRecordPagesTest : public QObject {
    Q_OBJECT
private slots:
    void listPageRoundTrip_data()
    {
        QTest::addColumn<int>("page");
        // Pages 2 and 10 are left out because they have no grid; singleRecordPageRoundTrip takes
        // them.
        for (int page : {1, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14})
            QTest::newRow(qPrintable(QStringLiteral("page %1").arg(page))) << page;
    }

    // Walks one record through its whole life on a list page. The steps build on each other: what
    // is selected after one command decides what the next may do, and a failed check leaves the
    // slot at once.
    void listPageRoundTrip()
    {
        QFETCH(int, page);
        const PageCase& c = cases().at(page);
        MainWindowFixture f;
        QVERIFY(f.opened && f.exposed);
        QVERIFY(f.addExpert() > 0);
        f.showPage(page);
        QTableWidget* grid = f.grid(c.grid);
        QVERIFY(grid);
        QCOMPARE(f.captions(grid), c.captions);
        // An empty grid at the start is what makes the later row counts of 1 and 0 meaningful.
        QCOMPARE(grid->rowCount(), 0);

        // Right after the switch nothing is selected.
        f.trigger("mnuDelete");
        QCOMPARE(f.prompter.last(), kNothingSelected);

        QVERIFY(f.trigger("mnuAddnew"));
        // Values are entered in the order of the case, the way an operator would go through the
        // page.
        for (const auto& [name, value] : c.inputs)
            f.enter(name, value);
        QVERIFY(f.trigger("mnuSave"));
        // A refused save leaves the window in editing mode, so the prompts shown are printed as
        // the likely reason.
        QVERIFY2(!f.editing(), qPrintable(f.prompter.shown.join('|')));
        // The database is asked as well as the grid, so a row that is merely drawn does not pass.
        QCOMPARE(f.rowsOfExpert(c.table, c.expertColumn), 1);
        QCOMPARE(grid->rowCount(), 1);
        // On page 11 column 0 is the visible serial number, here "1", and so part of the expected
        // cells; elsewhere it is the record id, whose value the case can't know in advance.
        const int first = page == 11 ? 0 : 1;
        QCOMPARE(f.rowTexts(grid, 0, first), c.cells);
        // The id column is narrow and has no caption, but it must carry a positive id.
        if (page != 11) {
            QCOMPARE(grid->columnWidth(0), twipsToPixels(400, grid));
            QVERIFY(grid->item(0, 0)->text().toLongLong() > 0);
        }
        // Captions are centred while the cells are aligned left.
        QCOMPARE(grid->horizontalHeader()->defaultAlignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QCOMPARE(grid->item(0, 1)->textAlignment() & Qt::AlignLeft, int(Qt::AlignLeft));

        // After an insert nothing is selected until a row is clicked.
        f.prompter.reset();
        f.trigger("mnuUpdate");
        QCOMPARE(f.prompter.last(), kNoRecord);
        // On page 11 this delete would remove the very row that the following steps click.
        if (page != 11) {  // the family deletes the member whose number the box holds
            f.trigger("mnuDelete");
            QCOMPARE(f.prompter.last(), kNothingSelected);
            QCOMPARE(f.rowsOfExpert(c.table, c.expertColumn), 1);
        }

        // The inputs are emptied before the click; otherwise values left over from the add could
        // pass for loaded ones.
        f.window->clear();
        f.clickRow(grid, 0);
        // All entered values are compared, not just those with a grid column, so fields absent
        // from the grid must be loaded from the record too.
        for (const auto& [name, value] : c.inputs + c.loaded)
            QCOMPARE(f.text(name), value);

        f.prompter.reset();
        QVERIFY(f.trigger("mnuUpdate"));
        // One input changes and the rest keep what the click loaded.
        f.enter(c.change.first, c.change.second);
        QVERIFY(f.trigger("mnuSave"));
        QVERIFY2(!f.editing(), qPrintable(f.prompter.shown.join('|')));
        // Still one row: the save has to change the record, not add a second.
        QCOMPARE(f.rowsOfExpert(c.table, c.expertColumn), 1);
        QCOMPARE(grid->rowCount(), 1);
        // On page 12, for instance, jf goes from 12.5 to 300 and column 6 must read "300".
        QCOMPARE(grid->item(0, c.changedColumn)->text(), c.changedCell);

        f.clickRow(grid, 0);
        f.prompter.reset();
        f.trigger("mnuDelete");
        // With a row selected the delete goes through without any prompt.
        QVERIFY2(f.prompter.shown.isEmpty(), qPrintable(f.prompter.shown.join('|')));
        QCOMPARE(f.rowsOfExpert(c.table, c.expertColumn), 0);
        QCOMPARE(grid->rowCount(), 0);
        // The delete command empties the page afterwards.
        QVERIFY(f.text(c.inputs.first().first).isEmpty());
        // Nothing is selected any more: Modify is refused, and so is a second delete.
        f.trigger("mnuUpdate");
        QCOMPARE(f.prompter.last(), kNoRecord);

        // Page 11 is included this time: its number box is empty now, so there is no member left
        // to name.
        f.trigger("mnuDelete");
        QCOMPARE(f.prompter.last(), kNothingSelected);
    }

    void singleRecordPageRoundTrip_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("address") << 2;
        QTest::newRow("achievements") << 10;
    }

    // The same cycle without a grid. There is no row to click, so the selection has to come from
    // the save itself or from showing the page.
    void singleRecordPageRoundTrip()
    {
        QFETCH(int, page);
        const PageCase& c = cases().at(page);
        MainWindowFixture f;
        QVERIFY(f.opened && f.exposed);
        QVERIFY(f.addExpert() > 0);
        f.showPage(page);
        // The expert exists but has no record on this page yet, so there is nothing to modify.
        f.trigger("mnuUpdate");
        QCOMPARE(f.prompter.last(), kNoRecord);

        QVERIFY(f.trigger("mnuAddnew"));
        for (const auto& [name, value] : c.inputs)
            f.enter(name, value);
        QVERIFY(f.trigger("mnuSave"));
        QVERIFY2(!f.editing(), qPrintable(f.prompter.shown.join('|')));
        QCOMPARE(f.rowsOfExpert(c.table, c.expertColumn), 1);
        // The saved record is the one selected: Modify may begin at once.
        f.prompter.reset();
        QVERIFY(f.trigger("mnuUpdate"));
        QVERIFY(f.editing());
        QVERIFY(f.prompter.shown.isEmpty());
        // Leaves editing mode again before the page is changed.
        QVERIFY(f.trigger("mnuCancelAdd"));

        // Shown again on the next visit.
        f.showPage(0);
        f.showPage(page);
        for (const auto& [name, value] : c.inputs)
            QCOMPARE(f.text(name), value);

        f.prompter.reset();
        QVERIFY(f.trigger("mnuUpdate"));
        QVERIFY(f.prompter.shown.isEmpty());
        f.enter(c.change.first, c.change.second);
        QVERIFY(f.trigger("mnuSave"));
        // The second save must update the existing record; an insert would make this 2.
        QCOMPARE(f.rowsOfExpert(c.table, c.expertColumn), 1);
        QCOMPARE(f.text(c.change.first), c.change.second);

        // Needs no selecting step: the record just saved is still the current one.
        f.trigger("mnuDelete");
        QVERIFY(f.prompter.shown.isEmpty());
        QCOMPARE(f.rowsOfExpert(c.table, c.expertColumn), 0);
        // Each input is checked here, while the list test looks at the first one only.
        for (const auto& [name, value] : c.inputs)
            QVERIFY(f.text(name).isEmpty());
        f.trigger("mnuUpdate");
        QCOMPARE(f.prompter.last(), kNoRecord);
    }

    // Needs no expert, because the texts and list entries checked here belong to the pages and not
    // to a record.
    void achievementHintAndHonoursStandOnTheirPages()
    {
        MainWindowFixture f;
        QVERIFY(f.opened);
        // Each page is made when it is first shown.
        for (const int page : {10, 9, 5, 12})
            f.showPage(page);
        QVERIFY(f.find<QLabel>(QStringLiteral("Label91"))->text().startsWith(u("主要业绩:\n")));
        QCOMPARE(f.list(QStringLiteral("comA1404"))->count(), 8);
        // Index 6 is the seventh of the eight entries.
        QCOMPARE(f.list(QStringLiteral("comA1404"))->itemText(6), u("Veltra省有突出贡献的中青年专家"));
        // This box is filled by the program, as the page 5 case shows in its loaded values, so it
        // stays closed to typing.
        QVERIFY(!f.find<QLineEdit>(QStringLiteral("txtA0613"))->isEnabled());
    }

    // The achievements box counts its characters against the 500 asked for;
    // more are taken, and the count turns red.
    void achievementsCountTheirCharacters()
    {
        MainWindowFixture f;
        QVERIFY(f.opened);
        QVERIFY(f.addExpert() > 0);
        f.showPage(10);
        auto* count = f.find<QLabel>(QStringLiteral("txtZjzj0201Count"));
        QVERIFY(count);
        QCOMPARE(count->text(), u("已输入 0 字（限 500 字）"));
        QVERIFY(f.trigger("mnuAddnew"));
        auto* box = f.find<QTextEdit>(QStringLiteral("txtZjzj0201"));
        box->setPlainText(u("研究超导\n𠀀材料"));  // a line break is no character; 𠀀 is one
        // 4 characters before the break and 3 after it make 7. The QString itself is 9 units long,
        // since the break takes one and 𠀀 takes a surrogate pair, so its size() would give the
        // wrong count.
        QCOMPARE(count->text(), u("已输入 7 字（限 500 字）"));
        // Taken while the count is within the limit, to prove below that red is a change and not
        // the label's ordinary colour.
        const QColor usual = count->palette().color(QPalette::WindowText);
        // One character over the limit, the smallest text that must turn the count red.
        box->setPlainText(QString(501, QChar(0x5B57)));
        QCOMPARE(count->text(), u("已输入 501 字（限 500 字）"));
        QCOMPARE(count->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY(usual != QColor(Qt::red));
        f.type("txtZJZJ0202", u("超导物理"));
        QVERIFY(f.trigger("mnuSave"));
        // All 501 characters have to arrive in the table: the limit warns but neither cuts the
        // text nor blocks the save.
        QCOMPARE(f.scalar(QStringLiteral("select length(zjzj0201) from zjzj02")).toInt(), 501);
    }

    // Each kind of input is locked in its own way: line edits become read-only, lists report
    // isLocked, and check boxes are disabled.
    void pagesAreLockedWhileIdleAndUnlockedByAdd()
    {
        MainWindowFixture f;
        QVERIFY(f.addExpert() > 0);
        f.showPage(3);
        QVERIFY(f.find<QLineEdit>(QStringLiteral("txtA0804"))->isReadOnly());
        QVERIFY(f.list(QStringLiteral("comA0801"))->isLocked());
        QVERIFY(!f.find<QCheckBox>(QStringLiteral("chkA08F01"))->isEnabled());
        // A locked list must already hold its entries, or a loaded code would have nothing to
        // match.
        QVERIFY(f.list(QStringLiteral("comA0801"))->count() > 0);
        QVERIFY(f.trigger("mnuAddnew"));
        QVERIFY(!f.find<QLineEdit>(QStringLiteral("txtA0804"))->isReadOnly());
        QVERIFY(!f.list(QStringLiteral("comA0801"))->isLocked());
        QVERIFY(f.find<QCheckBox>(QStringLiteral("chkA08F01"))->isEnabled());
        // The add began on page 3 and is cancelled from page 10, so the lock has to return on a
        // page other than the one where editing started.
        f.showPage(10);
        f.prompter.reset();
        QVERIFY(f.trigger("mnuCancelAdd"));
        f.showPage(10);
        QVERIFY(f.find<QTextEdit>(QStringLiteral("txtZjzj0201"))->isReadOnly());
    }

    // Without an expert the key could fall back to 0, so rows with that key are planted; a page
    // that queried with 0 would show them.
    void noExpertShowsNoRows()
    {
        MainWindowFixture f;
        QVERIFY(f.opened);
        // Inserted before the page is shown, so the row is there when the page loads.
        f.state.db.exec(QStringLiteral("insert into zja08 (a0800, a0814) values (0, 'x')"));
        f.showPage(3);
        QCOMPARE(f.grid(QStringLiteral("MSFlexGrid2"))->rowCount(), 0);
        f.state.db.exec(QStringLiteral("insert into zja37 (a3700, a3711) values (0, 'x')"));
        f.showPage(2);
        QVERIFY(f.text(QStringLiteral("txtA3711")).isEmpty());
        // The planted record must not be selected either, or Modify would open it.
        f.trigger("mnuUpdate");
        QCOMPARE(f.prompter.last(), kNoRecord);
    }
};

// Supplies main() with an application object, which the widgets in these tests need.
QTEST_MAIN(SubRecordPagesTest)
#include "test_sub_record_pages.moc"
