// The query window on its own: opening state, lists filled per tab, the
// paged grid with its buttons and count, "清空查询", the age message and the
// double-click that chooses an expert.
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "app_folder.h"
#include "expert_rows.h"
#include "query/query_window.h"
#include "scripted_prompter.h"
#include "store/app_state.h"
#include "store/text_helpers.h"
#include "ui/code_list.h"
#include "ui/editor_host.h"
#include "utf8_text.h"

using namespace qarnet;
using namespace qarnet::testing;

namespace {

using qarnet::testing::u;

// Stands in for the program's main window. It pairs a real AppState on the test folder with a
// ScriptedPrompter, so queries run against an actual database while messages are recorded instead
// of waiting for an answer. hostWindow is null, so the window under test gets no parent from here.
class StubHost : public EditorHost {
public:
    // The result of opening is stored rather than verified, because a QVERIFY here would only
    // leave the constructor and the test would run on. opensWithHeadingsOnly checks it.
    StubHost(const QString& folder, const QString& share) : m_state(folder, share) { opened = m_state.db.open(m_state.databasePath()); }
    AppState& state() override { return m_state; }
    Prompter& prompter() override { return prompts; }
    QWidget* hostWindow() override { return nullptr; }
    bool isEditing() const override { return false; }
    void openExpert(qint64 key) override { opened_keys << key; }
    void clearShownPage() override {}

    ScriptedPrompter prompts;
    QList<qint64> opened_keys;
    bool opened = false;

private:
    AppState m_state;
};

// Gives each test a fresh folder, database and shown window, so that rows added or tables dropped
// by one test never reach the next. The helpers drive the window through its widgets, as an
// operator would, and read the results back from the grid.
struct Fixture {
    Fixture() : host(folder.path(), folder.sharePath()), window(host)
    {
        // The window has to be on screen before a test clicks in it: doubleClick takes its
        // position from the laid-out grid.
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
    }
    // These lookups go by object name and widget type. Callers use the pointer without a check, so
    // the name given must exist in the window.
    QPushButton* button(const char* name) { return window.findChild<QPushButton*>(QLatin1String(name)); }
    QLineEdit* box(const char* name) { return window.findChild<QLineEdit*>(QLatin1String(name)); }
    CodeList* list(const char* name) { return window.findChild<CodeList*>(QLatin1String(name)); }
    QTableWidget* grid() { return window.findChild<QTableWidget*>(QStringLiteral("MSFlexGrid1")); }
    QTabWidget* tabs() { return window.findChild<QTabWidget*>(QStringLiteral("SSTab1")); }
    QString count() { return window.findChild<QLabel*>(QStringLiteral("Label16"))->text(); }
    // A position without an item reads as empty text, so the tests can check the unused rows of a
    // page without caring whether they hold items.
    QString cell(int row, int column)
    {
        const QTableWidgetItem* item = grid()->item(row, column);
        return item ? item->text() : QString();
    }
    // "首页", "上一页", "下一页", "尾页" enabled, as four letters (1 = enabled).
    QString paging()
    {
        QString result;
        // The order of the names fixes the order of the digits. "0011" is a first page with more
        // to follow: first and previous are off, next and last are on.
        for (const char* name : {"Command3", "Command4", "Command5", "Command6"})
            result += button(name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return result;
    }
    // A double-click as the operator makes it: a click, then the double-click.
    void doubleClick(int row)
    {
        QTableWidget* table = grid();
        // Row 0 is the first expert, since the headings are in the header and not in a row. The
        // position is relative to the viewport, which is where an item view takes its mouse
        // events.
        const QPoint at = table->visualRect(table->model()->index(row, 0)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    }
    // Runs a query by name from the first tab. The tab is selected before its box is filled,
    // because changing tabs also empties the grid and the count.
    void queryName(const QString& name)
    {
        window.selectTab(0);
        box("txtA0101")->setText(name);
        button("Command1")->click();
    }
    // Column 0 holds the expert's key. Blank rows are skipped, as their empty text would otherwise
    // turn into a key of 0 and spoil the comparison with the inserted keys.
    QList<qint64> shownKeys()
    {
        QList<qint64> keys;
        for (int row = 0; row < grid()->rowCount(); ++row)
            if (!cell(row, 0).isEmpty())
                keys << cell(row, 0).toLongLong();
        return keys;
    }

    // The order of these three matters: members are built from top to bottom and destroyed in
    // reverse. The folder must exist before the host takes its paths, and the window must go
    // before the host it refers to.
    AppFolder folder;
    StubHost host;
    QueryWindow window;
    bool exposed = false;
};

}  // namespace

class QueryWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The headings belong to the horizontal header, so a freshly opened grid has nine columns and
    // still no rows.
    void opensWithHeadingsOnly()
    {
        Fixture f;
        QVERIFY(f.host.opened);
        QCOMPARE(f.window.objectName(), QStringLiteral("Form2"));
        QCOMPARE(f.window.windowTitle(), u("专家信息查询"));
        QCOMPARE(f.tabs()->count(), 10);
        QCOMPARE(f.tabs()->tabText(3), u("专业类别"));
        QCOMPARE(f.tabs()->tabText(9), u("综合查询"));
        QCOMPARE(f.paging(), QStringLiteral("0000"));
        QVERIFY(!f.button("Command7")->isEnabled());
        QCOMPARE(f.button("Command2")->text(), u("清空查询"));
        QCOMPARE(f.grid()->columnCount(), 9);
        QCOMPARE(f.grid()->rowCount(), 0);
        QCOMPARE(f.grid()->horizontalHeaderItem(0)->text(), u("序号"));
        QCOMPARE(f.grid()->horizontalHeaderItem(8)->text(), u("报送单位"));
        // An inch has 1440 twips, so 1200 / 1440 * 96 gives 80 pixels, and the 3000 twips of the
        // last column give 200.
        QCOMPARE(f.grid()->columnWidth(7), 80);  // 1200 twips at 96 dpi
        QVERIFY(f.grid()->columnWidth(8) >= 200);  // 3000 twips, and what the window has left
        QVERIFY(f.count().isEmpty());
        // This list is filled as soon as the window opens, yet shows no item as chosen.
        QCOMPARE(f.list("comA1404")->count(), 8);
        QCOMPARE(f.list("comA1404")->itemText(6), u("Veltra省有突出贡献的中青年专家"));
        QVERIFY(f.list("comA1404")->currentText().isEmpty());
    }

    void listsAreFilledWhenTheirTabIsSelected()
    {
        Fixture f;
        QVERIFY(f.list("comA01F03")->count() == 0);
        f.window.selectTab(3);
        // Kept for the comparisons below: the list on tab 9 must offer the same items, and the
        // refilled list one fewer.
        const QStringList categories = f.list("comA01F03")->items();
        QVERIFY(categories.size() > 10);
        QCOMPARE(categories.first(), u("1100000--数学"));
        for (const QString& item : categories)
            QVERIFY2(codeOf(item).endsWith(QLatin1String("00000")), qPrintable(item));
        QCOMPARE(f.list("comA0141AZ")->count(), 0);
        f.window.selectTab(9);
        QCOMPARE(f.list("comA01F03Z")->items(), categories);
        QCOMPARE(f.list("comA0117")->count(), 58);
        QCOMPARE(f.list("comA0159")->count(), 0);
        // Filled anew at each selection, keeping the shown text.
        f.list("comA01F03")->setShownText(u("1100000--数学"));
        // Removing one code from the table makes a refill visible. The count drops by one, while
        // the shown text stays although its item no longer exists.
        QVERIFY(f.host.state().db.exec(QStringLiteral("delete from code03 where code0300 = '5' and code0301 = '1100000'")));
        f.window.selectTab(3);
        QCOMPARE(f.list("comA01F03")->count(), categories.size() - 1);
        QCOMPARE(f.list("comA01F03")->currentText(), u("1100000--数学"));
    }

    void pagesOfFiftyRows_data()
    {
        QTest::addColumn<int>("experts");
        // The length of this list is also the expected number of pages, so 51 experts with two
        // entries must give two pages.
        QTest::addColumn<QStringList>("pagingByPage");  // buttons on page 1, 2, ...
        QTest::newRow("50: one page") << 50 << QStringList{"0000"};
        QTest::newRow("51: two pages") << 51 << QStringList{"0011", "1100"};
        QTest::newRow("120: three pages") << 120 << QStringList{"0011", "1111", "1100"};
    }
    void pagesOfFiftyRows()
    {
        QFETCH(int, experts);
        QFETCH(QStringList, pagingByPage);
        Fixture f;
        // This name doesn't match the query. With 50 matching experts, a query that ignored the
        // name would find 51 and open a second page.
        addExpertRow(f.host.state().db, {QStringLiteral("a0101")}, {u("他人")});
        const QList<qint64> keys = addNumberedExperts(f.host.state().db, experts, u("专家"));
        f.queryName(u("专家"));
        QCOMPARE(f.count(), u("符合条件的专家一共有%1人").arg(experts));
        QCOMPARE(f.window.pageCount(), pagingByPage.size());
        // The heading row, a page of rows and one more that stays empty.
        QCOMPARE(f.grid()->rowCount(), 51);
        QVERIFY(f.cell(50, 0).isEmpty());
        for (int page = 1; page <= pagingByPage.size(); ++page) {
            if (page > 1)
                f.button("Command5")->click();
            QCOMPARE(f.window.currentPage(), page);
            QCOMPARE(f.paging(), pagingByPage.at(page - 1));
            // mid stops at the end of the list: for 120 experts page 3 asks for 50 keys from index
            // 100 and gets the last 20.
            QCOMPARE(f.shownKeys(), keys.mid((page - 1) * 50, 50));
            QCOMPARE(f.grid()->rowCount(), 51);
        }
        if (experts == 120) {
            // Page 3: rows 101 to 120 at the top, the rest empty.
            QCOMPARE(f.cell(0, 1), u("专家101"));
            QCOMPARE(f.cell(19, 1), u("专家120"));
            QCOMPARE(f.cell(19, 2), u("男性"));
            QVERIFY(f.cell(20, 0).isEmpty());
            // From page 3 the buttons lead to the first page, then to the last, then one back.
            // Page 2 must therefore start with expert 51.
            f.button("Command3")->click();
            QCOMPARE(f.cell(0, 1), u("专家1"));
            QCOMPARE(f.paging(), QStringLiteral("0011"));
            f.button("Command6")->click();
            QCOMPARE(f.window.currentPage(), 3);
            f.button("Command4")->click();
            QCOMPARE(f.window.currentPage(), 2);
            QCOMPARE(f.cell(0, 1), u("专家51"));
        }
    }

    void queryWithoutResultKeepsTheButtons()
    {
        Fixture f;
        addNumberedExperts(f.host.state().db, 120, u("专家"));
        f.queryName(u("专家"));
        // Page 2 of 3 is the one place where all four buttons are enabled, so the kept state can't
        // be mistaken for that of a newly opened window or of a first page.
        f.button("Command5")->click();
        QCOMPARE(f.paging(), QStringLiteral("1111"));
        f.box("txtA0101")->setText(u("无此人"));
        f.button("Command1")->click();
        QVERIFY(f.count().isEmpty());
        QCOMPARE(f.grid()->rowCount(), 0);
        QCOMPARE(f.paging(), QStringLiteral("1111"));
        // The page number does start again at 1, although the buttons keep the state they had on
        // page 2.
        QCOMPARE(f.window.currentPage(), 1);
        // They page through the empty result: nothing is shown.
        f.button("Command5")->click();
        f.button("Command4")->click();
        f.button("Command4")->click();
        QCOMPARE(f.grid()->rowCount(), 0);
        QVERIFY(f.count().isEmpty());
        QVERIFY(f.host.prompts.shown.isEmpty());
    }

    void clearingEmptiesTheGridOnly()
    {
        Fixture f;
        addNumberedExperts(f.host.state().db, 60, u("专家"));
        f.queryName(u("专家"));
        // Only the rows go. The query and its position stay in force, so the next-page click
        // further down brings up experts 51 to 60 without a new query.
        f.button("Command2")->click();
        QCOMPARE(f.grid()->rowCount(), 0);
        QCOMPARE(f.count(), u("符合条件的专家一共有60人"));
        QCOMPARE(f.paging(), QStringLiteral("0011"));
        QCOMPARE(f.box("txtA0101")->text(), u("专家"));
        f.button("Command5")->click();
        QCOMPARE(f.cell(0, 1), u("专家51"));
        // Another tab: the count goes, the grid shows headings, paging is off.
        f.tabs()->setCurrentIndex(7);
        QVERIFY(f.count().isEmpty());
        QCOMPARE(f.grid()->rowCount(), 0);
        QCOMPARE(f.paging(), QStringLiteral("0000"));
    }

    void badAgeIsRefused()
    {
        Fixture f;
        // Without an active window QApplication::focusWidget gives null, and the focus check below
        // would fail for the wrong reason.
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        addNumberedExperts(f.host.state().db, 3, u("专家"));
        f.queryName(u("专家"));
        f.window.selectTab(9);
        f.box("txtAge")->setText(QStringLiteral("40"));
        // Only the second box is wrong, so the focus has to land there and not simply on the first
        // age box.
        f.box("txtAge1")->setText(u("六十"));
        f.button("Command1")->click();
        QCOMPARE(f.host.prompts.shown, QStringList{u("年龄必须为数字，请重新输入！")});
        QCOMPARE(QApplication::focusWidget(), f.box("txtAge1"));
        QCOMPARE(f.grid()->rowCount(), 0);
        // Corrected, it runs: born 1965 is over 40 and under 100.
        f.box("txtAge1")->setText(QStringLiteral("100"));
        f.button("Command1")->click();
        QCOMPARE(f.count(), u("符合条件的专家一共有3人"));
    }

    void refusedQueryKeepsTheWindow()
    {
        Fixture f;
        // Dropping the table makes the database itself refuse the query, which no input in the
        // window could do as surely.
        QVERIFY(f.host.state().db.exec(QStringLiteral("drop table zjzj03")));
        f.window.selectTab(5);
        f.list("comZJZJ0301")->setShownText(u("01--中国共产党全国代表大会"));
        f.button("Command1")->click();
        QCOMPARE(f.host.prompts.shown.size(), 1);
        QVERIFY(f.host.prompts.last().startsWith(u("查询失败：")));
        QVERIFY(f.window.isVisible());
        QCOMPARE(f.list("comZJZJ0301")->currentText(), u("01--中国共产党全国代表大会"));
    }

    void doubleClickChoosesTheRowsExpert()
    {
        Fixture f;
        const QList<qint64> keys = addNumberedExperts(f.host.state().db, 2, u("专家"));
        f.queryName(u("专家"));
        // Row 1 is the second expert, and the names count from 1, hence "专家2" below. The choice
        // shows in three places: the chosen key, the name in the shared state and the accepted,
        // closed window.
        f.doubleClick(1);
        QCOMPARE(f.window.chosenExpert(), std::optional<qint64>(keys.at(1)));
        QCOMPARE(f.host.state().currentExpertName, u("专家2"));
        QCOMPARE(f.window.result(), int(QDialog::Accepted));
        QVERIFY(!f.window.isVisible());
    }

    void doubleClickOnAnEmptyRowKeepsTheCurrentExpert()
    {
        Fixture f;
        addNumberedExperts(f.host.state().db, 2, u("专家"));
        // A preset key lets the test tell "left alone" from "cleared": 77 has to come back as the
        // chosen expert.
        f.host.state().currentExpertKey = 77;
        f.queryName(u("专家"));
        // Two experts fill rows 0 and 1, so row 2 is the first empty one.
        f.doubleClick(2);
        QCOMPARE(f.window.chosenExpert(), std::optional<qint64>(77));
        QVERIFY(f.host.state().currentExpertName.isEmpty());
    }

    // A text typed into a list is taken as the item it names; one that names
    // no single item keeps codeOf's code: a one-character text the empty code.
    void typedListTextsAreResolved_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("text part") << u("汉族") << u("01--汉族") << QStringList{u("汉一")};
        QTest::newRow("one item contains it") << u("蒙古") << u("02--蒙古族") << QStringList{u("蒙二")};
        QTest::newRow("one character: the empty code") << u("1") << u("1") << QStringList{u("空三"), u("空四")};
    }
    void typedListTextsAreResolved()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QStringList, found);
        Fixture f;
        Database& db = f.host.state().db;
        const QStringList columns{QStringLiteral("a0101"), QStringLiteral("a0117")};
        addExpertRow(db, columns, {u("汉一"), QStringLiteral("01")});
        addExpertRow(db, columns, {u("蒙二"), QStringLiteral("02")});
        addExpertRow(db, columns, {u("空三"), QStringLiteral("")});
        addExpertRow(db, columns, {u("空四"), QStringLiteral("")});
        // A null code is not the empty code: this expert must be missing from the third case,
        // which finds only the two stored with "".
        addExpertRow(db, columns, {u("无五"), QVariant()});
        f.window.selectTab(9);
        // Sets the text as typing does, without choosing an item. Resolving it is left to the
        // query, after which the list shows the whole item, such as "01--汉族" for "汉族".
        f.list("comA0117")->setEditText(typed);
        f.button("Command1")->click();
        QCOMPARE(f.list("comA0117")->currentText(), shown);
        QStringList names;
        for (int row = 0; row < f.grid()->rowCount(); ++row)
            if (!f.cell(row, 1).isEmpty())
                names << f.cell(row, 1);
        QCOMPARE(names, found);
    }

    // Enter in the grid opens the selected row's expert; it never runs the
    // query again. Without a selected row it does nothing.
    void enterInTheGridOpensTheExpert()
    {
        Fixture f;
        const QList<qint64> keys = addNumberedExperts(f.host.state().db, 3, u("专家"));
        f.queryName(u("专家"));
        QTableWidget* table = f.grid();
        f.window.activateWindow();
        table->setFocus(Qt::TabFocusReason);
        // The grid has the focus but no selected row yet, so this Enter must leave the window open
        // and no expert chosen.
        QTest::keyClick(table, Qt::Key_Return);
        QVERIFY(f.window.isVisible());
        QCOMPARE(f.window.chosenExpert(), std::nullopt);
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Down);
        // The two Down keys have brought the selection to row 1, so Enter has to pick the second
        // of the three keys.
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(f.window.chosenExpert(), std::optional<qint64>(keys.at(1)));
        QCOMPARE(f.host.state().currentExpertName, u("专家2"));
        QCOMPARE(f.window.result(), int(QDialog::Accepted));
    }
};

// The widgets need a full QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(QueryWindowTest)
#include "test_query_window.moc"
