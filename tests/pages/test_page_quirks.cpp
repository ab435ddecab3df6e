// The peculiarities of single pages: flags left null, texts stripped on
// insert but not on update, the family's numbers, the one-record pages, the
// lists a row click locks, periods, funding, rows read back by their id.
#include "main_window_fixture.h"
#include "utf8_text.h"

using namespace qarnet;
using qarnet::testing::MainWindowFixture;

namespace {

using qarnet::testing::u;
using Inputs = QList<QPair<QString, QString>>;

// Add on the page shown, enter the inputs, save.
bool addRow(MainWindowFixture& f, const Inputs& inputs)
{
    // A menu item that cannot be triggered ends the helper before anything is typed.
    if (!f.trigger("mnuAddnew"))
        return false;
    for (const auto& [name, value] : inputs)
        f.enter(name, value);
    // Triggering Save succeeds even when the page refuses the record, as the funding tests show.
    // Only the end of editing tells that the save was accepted.
    return f.trigger("mnuSave") && !f.editing();
}

// Works on whatever the page has selected, so a caller clicks a row first or relies on a selection
// that is already there. With an empty list it saves the boxes just as they were loaded.
bool modifyRow(MainWindowFixture& f, const Inputs& inputs)
{
    if (!f.trigger("mnuUpdate"))
        return false;
    for (const auto& [name, value] : inputs)
        f.enter(name, value);
    return f.trigger("mnuSave") && !f.editing();
}

// The list inputs are given as "code--text", the form in which the tests also read them back.
const Inputs kEducation = {{"txtA0804", "198209"}, {"txtA0807", "198607"}, {"comA0801", u("11--博士研究生毕业")},
                           {"comA0837", u("2--博士")}, {"comA0831", u("1--毕业")}, {"txtA0814", u("清华大学")}};
const Inputs kFamily = {{"txtA3601", u("李四")}, {"comA3604", u("10--配偶")}, {"txtA3607", "19660101"},
                        {"comA3627", u("01--中国共产党党员")}, {"txtA3611", u("杭州市第一中学")}};
const Inputs kProject = {{"Xmmc", u("超导研究")}, {"Xmbh", "A1"}, {"xmly", u("国家")}, {"kssj", "20050101"},
                         {"jzsj", "20091231"}, {"jf", "12.5"}, {"px", "1"}};

// Works on its own copy, so the shared constants stay unchanged. An input already listed is
// replaced in place and keeps its turn in the typing order; a new one goes to the end. With
// kProject, "jf" stays sixth of seven; with kEducation, "chkA08F01" becomes the seventh.
Inputs with(Inputs inputs, const QString& name, const QString& value)
{
    for (auto& input : inputs)
        if (input.first == name) {
            input.second = value;
            return inputs;
        }
    inputs << qMakePair(name, value);
    return inputs;
}

}  // namespace

// Each test builds its own fixture and expert. Many queries name no expert, such as "select a0814
// from zja08", and so depend on the test's own rows being the only ones in the table.
class PageQuirksTest : public QObject {
    Q_OBJECT
private slots:
    // An insert stores 1 for a ticked flag and null for an unticked one, while an update stores 0
    // for an unticked one. Both null and 0 must show as unticked.
    void educationFlagsAreNullAfterInsertAndZeroAfterUpdate()
    {
        MainWindowFixture f;
        QVERIFY(f.addExpert() > 0);
        f.showPage(3);
        QVERIFY(addRow(f, with(kEducation, "chkA08F01", "1")));
        // The third column lets the database itself say whether the flag is null, besides what the
        // driver reports for the second.
        const QString flags = QStringLiteral("select a08f01, a08f02, a08f02 is null from zja08");
        QSqlQuery query = f.state.db.select(flags).value();
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("1"));
        QVERIFY(query.value(1).isNull());
        QVERIFY(query.value(2).toBool());

        QTableWidget* grid = f.grid(QStringLiteral("MSFlexGrid2"));
        f.clickRow(grid, 0);
        QCOMPARE(f.text(QStringLiteral("chkA08F01")), QStringLiteral("1"));
        QCOMPARE(f.text(QStringLiteral("chkA08F02")), QStringLiteral("0"));
        QCOMPARE(f.text(QStringLiteral("comA0831")), u("1--毕业"));

        // Only the first flag is entered here, so the second one's change from null to 0 comes
        // from the update writing every flag, touched or not.
        QVERIFY(modifyRow(f, {{"chkA08F01", "0"}}));
        query = f.state.db.select(flags).value();
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("0"));
        QCOMPARE(query.value(1).toString(), QStringLiteral("0"));
        f.clickRow(grid, 0);
        QCOMPARE(f.text(QStringLiteral("chkA08F01")), QStringLiteral("0"));
        QCOMPARE(f.text(QStringLiteral("chkA08F02")), QStringLiteral("0"));
    }

    // Five inputs with three behaviours. School and family workplace lose commas on insert but
    // keep them on update; organisation and honour name lose commas and quotes both times; the
    // summary keeps them both times. The school's outer blanks are dropped in either case.
    void insertStripsWhereUpdateKeeps_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("afterInsert");
        QTest::addColumn<QString>("updated");
        QTest::addColumn<QString>("afterUpdate");
        QTest::newRow("school") << 3 << "txtA0814" << "select a0814 from zja08" << u(" 清华,大学 ") << u("清华大学")
                                << u(" 北大,数学 ") << u("北大,数学");
        QTest::newRow("family name") << 11 << "txtA3611" << "select a3611 from zja36" << u("一中,教师")
                                     << u("一中教师") << u("二中,'校长'") << u("二中,'校长'");
        QTest::newRow("organisation") << 8 << "txtZjzj0402" << "select zjzj0402 from zjzj04" << u("学会,'甲'")
                                      << u("学会甲") << u("学会,\"乙\"") << u("学会乙");
        QTest::newRow("summary") << 10 << "txtZjzj0201" << "select zjzj0201 from zjzj02"
                                 << u("成果,'显著'\"好\"") << u("成果,'显著'\"好\"") << u("再,改") << u("再,改");
        QTest::newRow("honour name") << 9 << "comA1404" << "select a1404 from zja14" << u("省劳模,'一等'")
                                     << u("省劳模一等") << u("市劳模,二等") << u("市劳模二等");
    }
    void insertStripsWhereUpdateKeeps()
    {
        QFETCH(int, page);
        QFETCH(QString, input);
        QFETCH(QString, sql);
        QFETCH(QString, inserted);
        QFETCH(QString, afterInsert);
        QFETCH(QString, updated);
        QFETCH(QString, afterUpdate);
        MainWindowFixture f;
        QVERIFY(f.addExpert() > 0);
        f.showPage(page);
        Inputs inputs;
        // These are the inputs that accompany the one under test. On pages 3 and 11 the shared
        // list already holds that input, so with() replaces its value; on the others it is
        // appended.
        switch (page) {
        case 3: inputs = kEducation; break;
        case 11: inputs = with(kFamily, "txtA36F01", "1"); break;
        case 8: inputs = {{"txtZjzj0404", u("理事")}, {"txtZjzj0409", "20050101"}}; break;
        case 10: inputs = {{"txtZJZJ0202", u("超导")}}; break;
        case 9: inputs = {{"comA14F01", u("10--国家级")}, {"txtA1411", u("省政府")}, {"txtA1407", "20050101"}}; break;
        }
        QVERIFY2(addRow(f, with(inputs, input, inserted)), qPrintable(f.prompter.shown.join('|')));
        QCOMPARE(f.scalar(sql).toString(), afterInsert);
        // Page 10 holds a single record and is left out of the row click; its box is compared
        // after the update instead.
        if (page != 10) {
            QTableWidget* shown = f.shownGrid();
            QVERIFY(shown);
            f.clickRow(shown, 0);
            QCOMPARE(f.text(input), afterInsert.trimmed());
        }
        // Only the tested input is typed again. The rest is saved as the page holds it.
        QVERIFY(modifyRow(f, {{input, updated}}));
        QCOMPARE(f.scalar(sql).toString(), afterUpdate);
        if (page == 10)
            QCOMPARE(f.text(input), afterUpdate);
    }

    // Numbers are compared as text, character by character, so 1, 10, 2 is the expected order;
    // sorting by value would put 10 last. Adding them as 2, 10, 1 makes sure that the order of
    // insertion cannot pass for the right one.
    void familyIsOrderedByNumberAsTextAndKeyedByIt()
    {
        MainWindowFixture f;
        QVERIFY(f.addExpert() > 0);
        f.showPage(11);
        for (const char* number : {"2", "10", "1"})
            QVERIFY(addRow(f, with(with(kFamily, "txtA36F01", number), "txtA3601", u("成员") + number)));
        QTableWidget* grid = f.grid(QStringLiteral("MSFlexGrid9"));
        QCOMPARE(grid->rowCount(), 3);
        const QStringList numbers{"1", "10", "2"};
        QCOMPARE(gridColumnTexts(f.window.get(), QStringLiteral("MSFlexGrid9"), 0), numbers);
        QCOMPARE(grid->item(1, 1)->text(), u("成员10"));

        // A number already listed is refused while adding; nothing is written.
        QVERIFY(f.trigger("mnuAddnew"));
        for (const auto& [name, value] : with(kFamily, "txtA36F01", "10"))
            f.enter(name, value);
        // The menu item itself works, so the refusal shows in two other ways: editing goes on, and
        // the row count stays at three.
        QVERIFY(f.trigger("mnuSave"));
        QVERIFY(f.editing());
        QCOMPARE(f.rowsOfExpert(QStringLiteral("zja36"), QStringLiteral("a3600")), 3);
        QVERIFY(f.trigger("mnuCancelAdd"));

        // A click selects by number; the update cannot change it.
        f.clickRow(grid, 1);
        // This page identifies a row by the family number, so no id is recorded for the selection.
        QVERIFY(f.window->editState().selectedId.isEmpty());
        QCOMPARE(f.text(QStringLiteral("txtA36F01")), QStringLiteral("10"));
        QVERIFY(f.trigger("mnuUpdate"));
        // The number is the key that finds the row to update, so its box is disabled while
        // modifying and enabled again after the save.
        QVERIFY(!f.find<QLineEdit>(QStringLiteral("txtA36F01"))->isEnabled());
        f.type("txtA3601", u("王,五"));
        QVERIFY(f.trigger("mnuSave"));
        QVERIFY(f.find<QLineEdit>(QStringLiteral("txtA36F01"))->isEnabled());
        QCOMPARE(f.scalar(QStringLiteral("select a3601 from zja36 where a36f01 = '10'")).toString(), u("王,五"));
        // The neighbouring row still has its name, so the update reached number 10 alone.
        QCOMPARE(f.scalar(QStringLiteral("select count(*) from zja36 where a3601 = ?"), {u("成员2")}).toInt(), 1);

        // Row 2 is number 2 in text order; 1 and 10 must remain.
        f.clickRow(grid, 2);
        f.trigger("mnuDelete");
        QCOMPARE(gridColumnTexts(f.window.get(), QStringLiteral("MSFlexGrid9"), 0), (QStringList{"1", "10"}));
    }

    // The page has no grid to choose a record from. It shows the first one, while update and
    // delete apply to all of the expert's address rows.
    void addressWithTwoRecordsShowsTheFirstAndChangesBoth()
    {
        MainWindowFixture f;
        QVERIFY(f.addExpert() > 0);
        f.showPage(2);
        QVERIFY(addRow(f, {{"txtA3711", u("第一处")}}));
        QVERIFY(addRow(f, {{"txtA3711", u("第二处")}}));  // add over a record inserts a second
        QCOMPARE(f.rowsOfExpert(QStringLiteral("zja37"), QStringLiteral("a3700")), 2);
        QCOMPARE(f.text(QStringLiteral("txtA3711")), u("第一处"));
        // Only the postcode is typed, and the count of 2 below shows that one update reached both
        // rows.
        QVERIFY(modifyRow(f, {{"txtA3714", "310000"}}));
        QCOMPARE(f.scalar(QStringLiteral("select count(*) from zja37 where a3714 = '310000'")).toInt(), 2);
        f.trigger("mnuDelete");
        QCOMPARE(f.rowsOfExpert(QStringLiteral("zja37"), QStringLiteral("a3700")), 0);
        QVERIFY(f.text(QStringLiteral("txtA3711")).isEmpty());
    }

    void addressShowsTheEmailAsStored()
    {
        MainWindowFixture f;
        const qint64 key = f.addExpert();
        // Inserted directly, so the outer blanks are in the table whatever the page's own saving
        // would do to them. The address is trimmed for display; the e-mail is not.
        QVERIFY(f.state.db.exec(QStringLiteral("insert into zja37 (a3700, a3711, a3727) values (?, ?, ?)"),
                                {key, u("  西湖区  "), QStringLiteral(" a@b.cn ")}));
        f.showPage(2);
        QCOMPARE(f.text(QStringLiteral("txtA3711")), u("西湖区"));
        QCOMPARE(f.text(QStringLiteral("txtA3727")), QStringLiteral(" a@b.cn "));
        // The record found is selected: Modify begins.
        QVERIFY(f.trigger("mnuUpdate"));
        QVERIFY(f.editing());
    }

    // Unlike the address page, a second add here replaces the expert's record: after two adds one
    // row is left, holding the second draft.
    void summaryAddOverARecordOverwritesIt()
    {
        MainWindowFixture f;
        QVERIFY(f.addExpert() > 0);
        f.showPage(10);
        QVERIFY(addRow(f, {{"txtZjzj0201", u("第一稿")}, {"txtZJZJ0202", u("方向一")}}));
        QVERIFY(addRow(f, {{"txtZjzj0201", u("第二稿")}, {"txtZJZJ0202", u("方向二")}}));
        QCOMPARE(f.rowsOfExpert(QStringLiteral("zjzj02"), QStringLiteral("zjzj0200")), 1);
        QCOMPARE(f.scalar(QStringLiteral("select zjzj0201 from zjzj02")).toString(), u("第二稿"));
        QCOMPARE(f.text(QStringLiteral("txtZjzj0201")), u("第二稿"));
        // Markup typed as text stays text.
        QVERIFY(modifyRow(f, {{"txtZjzj0201", u("<b>粗</b> & 细")}}));
        // Leaving the page and coming back makes it show the record anew, so the comparison does
        // not rest on what typing left in the box.
        f.showPage(0);
        f.showPage(10);
        QCOMPARE(f.text(QStringLiteral("txtZjzj0201")), u("<b>粗</b> & 细"));
    }

    // The "free" input may be a code list or a plain line edit, and the test checks each in its
    // own way. The inputs are flattened into name, value, name, value to fit one QVariantList
    // column.
    void rowClickLocksItsList_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("locked");
        QTest::addColumn<QString>("free");
        QTest::addColumn<QVariantList>("inputs");
        QTest::newRow("title") << 5 << "comA0601" << "txtA0611"
                               << QVariantList{"comA0601", u("011--教授"), "txtA0604", "19950801", "txtA0611", u("浙大")};
        QTest::newRow("congress") << 7 << "comZJZJ0301" << "comZJZJ0303"
                                  << QVariantList{"comZJZJ0301", u("01--中国共产党全国代表大会"), "comZJZJ0303",
                                                  u("01--代表")};
        QTest::newRow("honour") << 9 << "comA1404" << "comA14F01"
                                << QVariantList{"comA14F01", u("10--国家级"), "comA1404", u("中国工程院院士"),
                                                "txtA1411", u("国务院"), "txtA1407", "20050101"};
    }
    void rowClickLocksItsList()
    {
        QFETCH(int, page);
        QFETCH(QString, locked);
        QFETCH(QString, free);
        QFETCH(QVariantList, inputs);
        MainWindowFixture f;
        QVERIFY(f.addExpert() > 0);
        f.showPage(page);
        Inputs pairs;
        // Takes two entries at a time, so six entries give three pairs; a last name without a
        // value would be left out.
        for (int i = 0; i + 1 < inputs.size(); i += 2)
            pairs << qMakePair(inputs.at(i).toString(), inputs.at(i + 1).toString());
        QVERIFY2(addRow(f, pairs), qPrintable(f.prompter.shown.join('|')));
        QTableWidget* shown = f.shownGrid();
        f.clickRow(shown, 0);
        QVERIFY(f.trigger("mnuUpdate"));
        // Modify unlocks the list that the first click locked, so the lock checked next can only
        // come from the second click.
        QVERIFY(!f.list(locked)->isLocked());
        f.clickRow(shown, 0);  // a click while modifying locks the list again
        QVERIFY(f.list(locked)->isLocked());
        // No code list goes by this name when the input is a line edit, as with txtA0611; its
        // read-only flag is checked then.
        if (CodeList* other = f.list(free))
            QVERIFY(!other->isLocked());
        else
            QVERIFY(!f.find<QLineEdit>(free)->isReadOnly());
        QVERIFY(f.trigger("mnuSave"));
        // Starting a new record must lift the lock left by the click, or no value could be chosen
        // for it.
        QVERIFY(f.trigger("mnuAddnew"));
        QVERIFY(!f.list(locked)->isLocked());
    }

    // Three cases of a period: both ends give "200101-200512", a start alone gives "200601"
    // without a dash, and an end alone gives an empty cell, although 200812 is stored.
    void periodsWithoutAStartShowEmptyAndClearBothBoxes()
    {
        MainWindowFixture f;
        const qint64 key = f.addExpert();
        for (const auto& [start, end] : {qMakePair("200101", "200512"), qMakePair("200601", ""),
                                         qMakePair("", "200812")})
            QVERIFY(f.state.db.exec(QStringLiteral("insert into zja02 (a0200, a02f04, a02f05, a0215) values (?, ?, ?, ?)"),
                                    {key, QString(start), QString(end), QStringLiteral("001A")}));
        f.showPage(6);
        QTableWidget* grid = f.grid(QStringLiteral("MSFlexGrid5"));
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("200101-200512"));
        QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("200601"));
        QCOMPARE(grid->item(2, 1)->text(), QString());
        // Row 0 fills both boxes before each of the other rows is clicked, so an empty box
        // afterwards proves that the click cleared it and did not merely leave it alone.
        f.clickRow(grid, 0);
        QCOMPARE(f.text(QStringLiteral("txtA02f05")), QStringLiteral("200512"));
        f.clickRow(grid, 1);
        QCOMPARE(f.text(QStringLiteral("txtA02f04")), QStringLiteral("200601"));
        QVERIFY(f.text(QStringLiteral("txtA02f05")).isEmpty());
        f.clickRow(grid, 0);
        f.clickRow(grid, 2);
        QVERIFY(f.text(QStringLiteral("txtA02f04")).isEmpty());
        QVERIFY(f.text(QStringLiteral("txtA02f05")).isEmpty());
        QCOMPARE(f.text(QStringLiteral("comA0215")), u("001A--书记"));  // by the stored code
    }

    void editedPostTextIsShownWhileTheCodeStays()
    {
        MainWindowFixture f;
        QVERIFY(f.addExpert() > 0);
        f.showPage(6);
        QVERIFY(f.trigger("mnuAddnew"));
        // Choosing the post copies its text without the code into txtA0217. The edited text has to
        // be entered after this, or the choice would overwrite it.
        f.choose("comA0215", u("001A--书记"));
        QCOMPARE(f.text(QStringLiteral("txtA0217")), u("书记"));
        for (const auto& [name, value] : Inputs{{"txtA0217", u("党委书记")}, {"txtA02f04", "200101"},
                                                {"txtA0201B", u("省科技厅")}, {"comA02F02", u("001--省委办公厅")}})
            f.enter(name, value);
        QVERIFY(f.trigger("mnuSave"));
        QTableWidget* grid = f.grid(QStringLiteral("MSFlexGrid5"));
        QCOMPARE(grid->item(0, 2)->text(), u("党委书记"));
        // The boxes are emptied first, so what they show next must come from the clicked row.
        f.window->clear();
        f.clickRow(grid, 0);
        QCOMPARE(f.text(QStringLiteral("comA0215")), u("001A--书记"));
        QCOMPARE(f.text(QStringLiteral("comA02F02")), u("001--省委办公厅"));
        QVERIFY(f.text(QStringLiteral("comA0221")).isEmpty());
        QCOMPARE(f.scalar(QStringLiteral("select a0221 from zja02")).toString(), QString(""));
        // A null would also read as an empty string in the comparison above, so this separate
        // check is what shows that an unchosen list is stored as empty text and not as null.
        QVERIFY(!f.scalar(QStringLiteral("select a0221 from zja02")).isNull());
    }

    void titleGridShowsTheSavedText()
    {
        MainWindowFixture f;
        const qint64 key = f.addExpert();
        // The code 'zz9' matches no item of the list, so the list stays empty, while the title
        // text saved beside it is still shown in the grid and in its box.
        QVERIFY(f.state.db.exec(QStringLiteral("insert into zja06 (a0600, a0601, a0613, a0612) values (?, 'zz9', ?, '1')"),
                                {key, u("特级教授")}));
        f.showPage(5);
        QTableWidget* grid = f.grid(QStringLiteral("MSFlexGrid4"));
        QCOMPARE(grid->item(0, 1)->text(), u("特级教授"));
        f.clickRow(grid, 0);
        QCOMPARE(f.text(QStringLiteral("txtA0613")), u("特级教授"));
        QVERIFY(f.text(QStringLiteral("comA0601")).isEmpty());
        QCOMPARE(f.text(QStringLiteral("chkA0612")), QStringLiteral("1"));
    }

    void rowsReadTheirOwnHiddenColumns()
    {
        MainWindowFixture f;
        QVERIFY(f.addExpert() > 0);
        f.showPage(7);
        // Both rows share the same congress and role and differ in the other columns, so loading
        // the wrong row would show in the boxes.
        const Inputs congress = {{"comZJZJ0301", u("01--中国共产党全国代表大会")}, {"comZJZJ0303", u("01--代表")}};
        QVERIFY(addRow(f, congress + Inputs{{"txtZJZJ0302", "16"}, {"txtZJZJ0306", u("甲")}, {"txtZJZJ0307", u("十六大")}}));
        QVERIFY(addRow(f, congress + Inputs{{"txtZJZJ0302", "17"}, {"txtZJZJ0306", u("乙")}}));
        QTableWidget* grid = f.grid(QStringLiteral("MSFlexGrid6"));
        f.clickRow(grid, 0);
        QCOMPARE(f.text(QStringLiteral("txtZJZJ0306")), u("甲"));
        QCOMPARE(f.text(QStringLiteral("txtZJZJ0307")), u("十六大"));
        f.clickRow(grid, 1);
        QCOMPARE(f.text(QStringLiteral("txtZJZJ0306")), u("乙"));
        // The second row was saved without this text; the first row's value must not stay behind.
        QVERIFY(f.text(QStringLiteral("txtZJZJ0307")).isEmpty());
    }

    // The row with the optional code is clicked before the one without it, so the list has a value
    // that the second click must clear.
    void anEmptyOptionalCodeShowsNoItem()
    {
        MainWindowFixture f;
        QVERIFY(f.addExpert() > 0);
        f.showPage(1);
        const Inputs academician = {{"comZJZJ0101", u("2--中国科学院院士")}, {"txtZJZJ0102", "20011201"},
                                    {"comZJZJ0103", u("11--数学物理学部")}};
        QVERIFY(addRow(f, academician + Inputs{{"comZJZJ0104", u("001A--书记")}}));
        QVERIFY(addRow(f, academician));
        QTableWidget* grid = f.grid(QStringLiteral("MSFlexGrid1"));
        QCOMPARE(grid->item(1, 4)->text(), QString());
        f.clickRow(grid, 0);
        QCOMPARE(f.text(QStringLiteral("comZJZJ0104")), u("001A--书记"));
        f.clickRow(grid, 1);
        QVERIFY(f.text(QStringLiteral("comZJZJ0104")).isEmpty());
    }

    // An empty box and a text that is not a number are refused with different messages.
    void fundingThatIsNoNumberIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << u("经费不能为空,请输入以万元为单位的数字！！！");
        QTest::newRow("letters") << u("十万") << u("经费输入有误,请输入以万元为单位的数字！！！");
    }
    void fundingThatIsNoNumberIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        MainWindowFixture f;
        QVERIFY(f.addExpert() > 0);
        f.showPage(12);
        QVERIFY(f.trigger("mnuAddnew"));
        for (const auto& [name, value] : with(kProject, "jf", typed))
            f.enter(name, value);
        QVERIFY(f.trigger("mnuSave"));
        QCOMPARE(f.prompter.last(), message);
        QVERIFY(f.editing());
        QCOMPARE(f.rowsOfExpert(QStringLiteral("tbl_cdkyxm"), QStringLiteral("a0100")), 0);
        // Only the funding is typed again. That the save now succeeds shows that the refusal left
        // the other inputs in place.
        f.type("jf", QStringLiteral("3"));
        QVERIFY(f.trigger("mnuSave"));
        QVERIFY(!f.editing());
        QCOMPARE(f.grid(QStringLiteral("MSFlexGrid10"))->item(0, 6)->text(), QStringLiteral("3"));

        // The same refusal guards the update.
        f.clickRow(f.grid(QStringLiteral("MSFlexGrid10")), 0);
        QVERIFY(f.trigger("mnuUpdate"));
        f.type("jf", typed);
        QVERIFY(f.trigger("mnuSave"));
        QCOMPARE(f.prompter.last(), message);
        QVERIFY(f.editing());
        // The refused update wrote nothing: the 3 saved before is still stored.
        QCOMPARE(f.scalar(QStringLiteral("select jf from tbl_cdkyxm")).toDouble(), 3.0);
    }

    void fundingIsStoredAsANumber()
    {
        MainWindowFixture f;
        QVERIFY(f.addExpert() > 0);
        f.showPage(12);
        QVERIFY(addRow(f, kProject));
        // typeof is SQLite's own report of how the value is held; "real" means that it was bound
        // as a number and not as the typed text.
        QCOMPARE(f.scalar(QStringLiteral("select typeof(jf) from tbl_cdkyxm")).toString(), QStringLiteral("real"));
        QCOMPARE(f.scalar(QStringLiteral("select jf from tbl_cdkyxm")).toDouble(), 12.5);
        QTableWidget* grid = f.grid(QStringLiteral("MSFlexGrid10"));
        // Emptying the box first makes sure that 12.5 comes from the row and not from the earlier
        // typing.
        f.type("jf", QString());
        f.clickRow(grid, 0);
        QCOMPARE(f.text(QStringLiteral("jf")), QStringLiteral("12.5"));
    }

    void manyRowsAreStoredAndShown_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("rows");
        QTest::newRow("eleven projects") << 12 << 11;
        QTest::newRow("five organisations") << 8 << 5;
    }
    void manyRowsAreStoredAndShown()
    {
        QFETCH(int, page);
        QFETCH(int, rows);
        MainWindowFixture f;
        QVERIFY(f.addExpert() > 0);
        f.showPage(page);
        // Every row gets its own name, N1 upwards, which is how the order is checked below. With
        // eleven rows, sorting by text would put N10 right after N1 and fail.
        for (int row = 1; row <= rows; ++row) {
            const QString name = QStringLiteral("N%1").arg(row);
            const Inputs inputs = page == 12 ? with(kProject, "Xmmc", name)
                                             : Inputs{{"txtZjzj0402", name}, {"txtZjzj0409", "20050101"}};
            QVERIFY(addRow(f, inputs));
        }
        QTableWidget* grid = f.grid(page == 12 ? QStringLiteral("MSFlexGrid10") : QStringLiteral("MSFlexGrid7"));
        QCOMPARE(grid->rowCount(), rows);
        for (int row = 0; row < rows; ++row)  // in the order of insertion
            QCOMPARE(grid->item(row, 1)->text(), QStringLiteral("N%1").arg(row + 1));
        f.clickRow(grid, rows - 1);
        // Column 0 of the grid carries the row's id, and the click must select exactly that id.
        QCOMPARE(f.window->editState().selectedId, grid->item(rows - 1, 0)->text());
    }

    void theKeyboardAloneReachesEveryInputAndRow()
    {
        MainWindowFixture f;
        QVERIFY(f.addExpert() > 0);
        f.showPage(3);
        QVERIFY(addRow(f, kEducation));
        QVERIFY(f.trigger("mnuAddnew"));
        // Qt reports a focus widget only while one of the application's windows is active, and the
        // loop below sends its keys to that widget.
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        // Tab walks the inputs in reading order, then into the grid.
        const QStringList order = {"txtA0804", "txtA0807", "comA0801", "chkA08F01", "comA0837",
                                   "chkA08F02", "comA0831", "txtA0814", "MSFlexGrid2"};
        f.find<QWidget>(order.first())->setFocus();
        // Starts at 1 because the first input was given the focus directly; each Tab must then
        // land on the next name in the list.
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            while (focused && focused->objectName().isEmpty())
                focused = focused->parentWidget();  // the line edit inside a list
            QVERIFY(focused);
            QCOMPARE(focused->objectName(), order.at(i));
        }
        QVERIFY(f.trigger("mnuCancelAdd"));
        // Enter on a grid row loads it like a click.
        QTableWidget* grid = f.grid(QStringLiteral("MSFlexGrid2"));
        grid->setFocus();
        // This makes the cell current from code, without a mouse event; Return is then sent to
        // load the row.
        grid->setCurrentCell(0, 1);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(f.text(QStringLiteral("txtA0814")), u("清华大学"));
        QVERIFY(f.trigger("mnuUpdate"));
        QVERIFY(f.editing());
    }

    // A database error during a save must leave the page editing with its inputs kept, so that the
    // same record can be saved once the cause is gone.
    void aRejectedStatementKeepsTheEditAndSaysWhy()
    {
        MainWindowFixture f;
        QVERIFY(f.addExpert() > 0);
        f.showPage(13);
        QVERIFY(f.trigger("mnuAddnew"));
        f.type("Hymc", u("甲会"));
        f.type("Zbdw", u("学会"));
        f.type("Jbdd", u("北京"));
        f.type("Jbsj", "20080810");
        // The table vanishes beneath the page.
        QVERIFY(f.state.db.exec(QStringLiteral("alter table tbl_xshy rename to tbl_xshy_gone")));
        QVERIFY(f.trigger("mnuSave"));
        // Only the fixed beginning of the message is compared.
        QVERIFY2(f.prompter.last().startsWith(u("保存信息失败：")), qPrintable(f.prompter.shown.join("|")));
        QVERIFY(f.editing());
        QCOMPARE(f.text(QStringLiteral("Hymc")), u("甲会"));
        QVERIFY(f.state.db.exec(QStringLiteral("alter table tbl_xshy_gone rename to tbl_xshy")));
        // Nothing is typed again before this second save, and the single row in the grid shows
        // that the failed attempt left none behind.
        QVERIFY(f.trigger("mnuSave"));
        QVERIFY(!f.editing());
        QCOMPARE(f.grid(QStringLiteral("MSFlexGrid11"))->rowCount(), 1);
    }

    void updateKeepsTheSelectionAndItsRow()
    {
        MainWindowFixture f;
        QVERIFY(f.addExpert() > 0);
        f.showPage(13);
        const Inputs meeting = {{"Zbdw", u("学会")}, {"Jbdd", u("北京")}, {"Jbsj", "20080810"}};
        QVERIFY(addRow(f, meeting + Inputs{{"Hymc", u("甲会")}}));
        QVERIFY(addRow(f, meeting + Inputs{{"Hymc", u("乙会")}}));
        QTableWidget* grid = f.grid(QStringLiteral("MSFlexGrid11"));
        // The older of the two rows is chosen, so an update that went to the latest row instead
        // would be noticed.
        f.clickRow(grid, 0);
        const QString id = grid->item(0, 0)->text();
        QVERIFY(modifyRow(f, {{"Hymc", u("甲会改")}}));
        QCOMPARE(grid->item(0, 1)->text(), u("甲会改"));
        QCOMPARE(grid->item(1, 1)->text(), u("乙会"));
        // A second modify still targets the same row.
        QVERIFY(modifyRow(f, {{"Jbdd", u("上海")}}));
        // The id was read before the first update, so this finds the original row even if the grid
        // has been filled again since.
        QCOMPARE(f.scalar(QStringLiteral("select jbdd from tbl_xshy where id = ?"), {id.toLongLong()}).toString(),
                 u("上海"));
    }

    // A stored text longer than its box admits for typing (an imported row,
    // a number in its long decimal form) is loaded whole, so a later save
    // does not cut it.
    void longStoredTextsAreLoadedWhole_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        const QString workplace = u("浙江省杭州市西湖区某某大学物理学系凝聚态物理研究所超导实验室副主任研究员");
        QTest::newRow("family workplace (grid cell)")
            << 11 << "insert into zja36 (a3600, a36f01, a3601, a3604, a3607, a3627, a3611) "
               "values (?, '1', '李四', '10', '19660101', '01', ?)" << "txtA3611"
            << workplace << "select a3611 from zja36";
        QTest::newRow("congress remark (read by id)")
            << 7 << "insert into zjzj03 (zjzj0300, zjzj0301, zjzj0306) values (?, '01', ?)" << "txtZJZJ0306"
            << u("第十六届全国代表大会主席团常务委员会委员") << "select zjzj0306 from zjzj03";
        QTest::newRow("funding (number cell)")
            << 12 << "insert into tbl_cdkyxm (a0100, xmmc, xmbh, kssj, jzsj, jf, px) values (?, 'x', 'A1', '', '', ?, '1')"
            << "jf" << "1234.567" << "select jf from tbl_cdkyxm";
    }
    void longStoredTextsAreLoadedWhole()
    {
        QFETCH(int, page);
        QFETCH(QString, insert);
        QFETCH(QString, input);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        MainWindowFixture f;
        const qint64 key = f.addExpert();
        // Funding is bound as a number, the others as text. 1234.567 must come back from the
        // number column with the same digits.
        const QVariant value = page == 12 ? QVariant(shown.toDouble()) : QVariant(shown);
        QVERIFY(f.state.db.exec(insert, {key, value}));
        f.showPage(page);
        f.clickRow(f.shownGrid(), 0);
        QCOMPARE(f.text(input), shown);
        // With nothing typed, the save writes back exactly what the boxes hold, so a text cut
        // while loading would be stored cut and fail the next comparison.
        QVERIFY2(modifyRow(f, {}), qPrintable(f.prompter.shown.join('|')));
        QCOMPARE(f.scalar(stored).toString(), shown);
        // The box's own limit holds again for a shorter text.
        f.window->clear();
        QVERIFY(f.trigger("mnuAddnew"));
        // Types as many digits as the stored text has characters, eight for "1234.567". The box
        // must stop at its own maximum length, which has to be shorter than that text for the case
        // to prove anything.
        QTest::keyClicks(f.find<QLineEdit>(input), QString(shown.size(), QLatin1Char('1')));
        QCOMPARE(f.text(input).size(), f.find<QLineEdit>(input)->maxLength());
        QVERIFY(f.text(input).size() < shown.size());
    }
};

QTEST_MAIN(PageQuirksTest)
#include "test_page_quirks.moc"
