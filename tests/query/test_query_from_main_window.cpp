// The query window as the main window's menu opens it: refused while
// editing, each entry on its tab, and a double-click that shows the chosen
// expert on page 0 with the new title.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "expert_rows.h"
#include "main_window_fixture.h"
#include "utf8_text.h"

using namespace qarnet;
using namespace qarnet::testing;

namespace {

using qarnet::testing::u;

// Drives the query window through the main window's menu actions and looks at what remains after
// it closes: the current expert, the title, the page and the messages shown. The position of an
// action in this array is the number of the tab it must open. triggerModal fires an action and
// hands the dialog to a callback while it is open, so everything done inside the window happens in
// that callback.
const char* const kQueryEntries[10] = {
    "mnuProQuery", "mnuZzmmQuery", "mnuZqQuery",  "mnuZyzwQuery", "mnuXzzwQuery",
    "mnuSanhuiQuery", "mnuJlQuery", "mnuGZDWQuery", "mnuXueliQue", "mnuZhQuery",
};

// Sends a click and then a double-click to the centre of the row's first cell. visualRect gives
// viewport coordinates, so the events go to the viewport, and the window must be exposed first. A
// failed QVERIFY leaves only this helper, not the calling test.
void doubleClickRow(QDialog* dialog, int row)
{
    auto* grid = dialog->findChild<QTableWidget*>(QStringLiteral("MSFlexGrid1"));
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

class QueryFromMainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void eachEntryOpensItsTab()
    {
        MainWindowFixture f;
        QVERIFY(f.opened);
        for (int tab = 0; tab < 10; ++tab) {
            // Starts at a value no tab has, so a callback that never ran cannot pass for tab 0.
            int shownTab = -1;
            bool modal = false;
            // The callback only records and the comparison follows outside, because a failing
            // QCOMPARE in the lambda would return from the lambda alone.
            QVERIFY2(f.triggerModal(kQueryEntries[tab], QStringLiteral("Form2"),
                                    [&](QDialog* dialog) {
                                        modal = dialog->isModal();
                                        shownTab = dialog->findChild<QTabWidget*>(QStringLiteral("SSTab1"))
                                                       ->currentIndex();
                                    }),
                     kQueryEntries[tab]);
            QCOMPARE(shownTab, tab);
            QVERIFY(modal);
        }
        QVERIFY(f.prompter.shown.isEmpty());
        QCOMPARE(f.state.currentExpertKey, 0);
    }

    void refusedWhileEditing()
    {
        MainWindowFixture f;
        f.action("mnuAddnew")->trigger();
        // Confirms that adding an expert has started an edit; without one there would be nothing
        // to refuse.
        QVERIFY(f.action("mnuSave")->isEnabled());
        for (const char* entry : kQueryEntries) {
            // Cleared for each entry, so that every refusal must show exactly one message of its
            // own.
            f.prompter.reset();
            QVERIFY2(!f.triggerModal(entry, QStringLiteral("Form2"), [](QDialog*) {}), entry);
            QCOMPARE(f.prompter.shown,
                     QStringList{u("当前信息没有保存，请先进行信息保存或取消此次操作后，进行信息查询")});
        }
    }

    void doubleClickShowsTheExpertOnPageZero()
    {
        MainWindowFixture f;
        // 王五 does not match the search, so row 0 of the grid is not the first expert stored.
        // Taking the row number for a position in the table would open the wrong one.
        addExpertRow(f.state.db, {QStringLiteral("a0101")}, {u("王五")});
        const qint64 lisi = addExpertRow(f.state.db, {QStringLiteral("a0101"), QStringLiteral("a0107")},
                                         {u("李四"), QStringLiteral("19650312")});
        const qint64 lisan = addExpertRow(f.state.db, {QStringLiteral("a0101")}, {u("李三")});
        // Starts away from page 0, so that the jump back to it can be seen.
        f.tabs()->setCurrentIndex(5);

        QStringList shownNames;
        QVERIFY(f.triggerModal("mnuProQuery", QStringLiteral("Form2"), [&](QDialog* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("txtA0101"))->setText(u("李"));
            dialog->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
            auto* grid = dialog->findChild<QTableWidget*>(QStringLiteral("MSFlexGrid1"));
            // The names are read before the double-click, which closes the window. They come in
            // key order, the order in which the experts were added.
            shownNames << grid->item(0, 1)->text() << grid->item(1, 1)->text();
            doubleClickRow(dialog, 0);
        }));
        QCOMPARE(shownNames, (QStringList{u("李四"), u("李三")}));
        QCOMPARE(f.state.currentExpertKey, lisi);
        QCOMPARE(f.window->windowTitle(), u("Qarnet-当前专家李四"));
        QCOMPARE(f.tabs()->currentIndex(), 0);
        QCOMPARE(f.window->findChild<QLineEdit*>(QStringLiteral("txtA0101"))->text(), u("李四"));
        QCOMPARE(f.window->findChild<QLineEdit*>(QStringLiteral("txtA0107"))->text(), QStringLiteral("19650312"));
        QVERIFY(!QApplication::activeModalWidget());

        // Another expert: the title keeps only what stands before its first "-".
        QVERIFY(f.triggerModal("mnuZhQuery", QStringLiteral("Form2"), [&](QDialog* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("txtA0101Z"))->setText(u("李三"));
            dialog->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
            doubleClickRow(dialog, 0);
        }));
        QCOMPARE(f.state.currentExpertKey, lisan);
        // The old title Qarnet-当前专家李四 is cut back to Qarnet before the new name is added;
        // otherwise the names would pile up.
        QCOMPARE(f.window->windowTitle(), u("Qarnet-当前专家李三"));

        // Closing the window by its close box opens nothing.
        QVERIFY(f.triggerModal("mnuProQuery", QStringLiteral("Form2"), [](QDialog* dialog) { dialog->close(); }));
        QCOMPARE(f.state.currentExpertKey, lisan);
        QCOMPARE(f.window->windowTitle(), u("Qarnet-当前专家李三"));
        QVERIFY(f.prompter.shown.isEmpty());
    }
};

// Widgets need a full QApplication, which this main creates.
QTEST_MAIN(QueryFromMainWindowTest)
#include "test_query_from_main_window.moc"
