// Whole entries made from the keyboard alone, as a clerk types hundreds of
// records: key events only, sent where the keyboard sends them (an open
// popup, else the focus), never a mouse event.
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTimer>

#include "keyboard_typing.h"
#include "main_window_fixture.h"
#include "modal_step.h"
#include "utf8_text.h"

using namespace qarnet;
using qarnet::testing::MainWindowFixture;
using qarnet::testing::press;
using qarnet::testing::typeText;
using qarnet::testing::whenModalShown;

namespace {

using qarnet::testing::u;

QString focusName()
{
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

// Presses Enter from input to input, typing each wanted value when its input
// is reached (and Enter once more on a completion popup, which takes its
// highlighted item), until the focus comes back to where it started.
void enterThroughThePage(const QHash<QString, QString>& values, QStringList* visited)
{
    const QString first = focusName();
    for (int step = 0; step < 80; ++step) {
        const QString here = focusName();
        visited->append(here);
        if (values.contains(here)) {
            typeText(values.value(here));
            if (QApplication::activePopupWidget())
                press(Qt::Key_Return);
        }
        press(Qt::Key_Return);
        if (focusName() == first)
            return;
    }
    QFAIL("Enter never came back to the first input");
}

}  // namespace

class KeyboardEntryTest : public QObject {
    Q_OBJECT
private slots:
    // Page 0: Ctrl+N, the values typed from box to box with Enter, Ctrl+S;
    // then Ctrl+M, a change, and Esc cancels it.
    void basicPageByKeyboard()
    {
        MainWindowFixture f;
        QVERIFY(f.opened && f.exposed);
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        f.find<QTabWidget>(QStringLiteral("SSTab1"))->setFocus();
        press(Qt::Key_N, Qt::ControlModifier);
        QVERIFY(f.editing());
        QCOMPARE(focusName(), QStringLiteral("txtA0101"));
        QStringList visited;
        enterThroughThePage({{QStringLiteral("txtA0101"), u("张三")},
                             {QStringLiteral("comA0104"), u("男")},
                             {QStringLiteral("txtA0107"), QStringLiteral("19650312")},
                             {QStringLiteral("comA0117"), u("汉")},
                             {QStringLiteral("comA0111"), u("西湖区")},
                             {QStringLiteral("comA01F98"), u("两院")}},
                            &visited);
        // Every input that takes typing was reached once; locked ones were passed.
        QVERIFY(visited.contains(QStringLiteral("comA01F98")));
        QVERIFY(!visited.contains(QStringLiteral("txtA0159a")));
        QVERIFY(!visited.contains(QStringLiteral("cmdSelect")));
        QCOMPARE(visited.size(), QSet<QString>(visited.begin(), visited.end()).size());
        QCOMPARE(f.text("txtA0102"), QStringLiteral("ZhS"));
        press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f.prompter.shown, QStringList{u("增加基本信息完成")});
        QVERIFY(!f.editing());
        const qint64 key = f.state.currentExpertKey;
        QVERIFY(key > 0);
        auto column = [&](const char* name) {
            return f.scalar(QStringLiteral("select %1 from zja01 where a0100 = ?").arg(QLatin1String(name)), {key})
                .toString();
        };
        QCOMPARE(column("a0101"), u("张三"));
        QCOMPARE(column("a0104"), QStringLiteral("1"));
        QCOMPARE(column("a0107"), QStringLiteral("19650312"));
        QCOMPARE(column("a0117"), QStringLiteral("01"));
        QCOMPARE(column("a0111"), QStringLiteral("330106"));
        QCOMPARE(column("a01f98"), QStringLiteral("01"));

        // Away and back (page 0 then shows the expert), modify, change the
        // name, Esc: asked, answered OK, nothing written.
        f.prompter.reset();
        press(Qt::Key_Tab, Qt::ControlModifier);
        press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.find<QTabWidget>(QStringLiteral("SSTab1"))->currentIndex(), 0);
        press(Qt::Key_M, Qt::ControlModifier);
        QVERIFY(f.editing());
        QCOMPARE(focusName(), QStringLiteral("txtA0101"));
        typeText(u("李四"));
        f.prompter.answers = {true};
        press(Qt::Key_Escape);
        QCOMPARE(f.prompter.shown, QStringList{u("您要取消这次操作吗？")});
        QVERIFY(!f.editing());
        QCOMPARE(f.scalar(QStringLiteral("select a0101 from zja01 where a0100 = ?"), {key}).toString(), u("张三"));
    }

    // A sub-record page: reached with Ctrl+Tab, a row added and saved, the
    // grid row chosen with the arrow keys, modified, and a second change
    // cancelled with Esc.
    void subRecordPageByKeyboard()
    {
        MainWindowFixture f;
        QVERIFY(f.opened && f.exposed);
        QVERIFY(f.addExpert() > 0);
        f.prompter.reset();
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        auto* tabs = f.find<QTabWidget>(QStringLiteral("SSTab1"));
        tabs->setFocus();
        for (int page = 0; page < 3; ++page)
            press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), 3);
        for (const char* school : {"浙江大学", "清华大学"}) {
            press(Qt::Key_N, Qt::ControlModifier);
            QCOMPARE(focusName(), QStringLiteral("txtA0804"));
            QStringList visited;
            enterThroughThePage({{QStringLiteral("txtA0804"), QStringLiteral("199009")},
                                 {QStringLiteral("txtA0807"), QStringLiteral("199407")},
                                 {QStringLiteral("comA0801"), u("大学本科毕业")},
                                 {QStringLiteral("txtA0814"), u(school)}},
                                &visited);
            QVERIFY(!visited.contains(QStringLiteral("MSFlexGrid2")));
            press(Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(f.prompter.shown, QStringList());
        }
        QCOMPARE(f.rowsOfExpert(QStringLiteral("zja08"), QStringLiteral("a0800")), 2);
        QTableWidget* grid = f.grid(QStringLiteral("MSFlexGrid2"));
        QCOMPARE(grid->rowCount(), 2);

        // Tab to the grid, Down twice: the second row is in the boxes.
        for (int step = 0; step < 20 && QApplication::focusWidget() != grid; ++step)
            press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), grid);
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        QCOMPARE(f.text("txtA0814"), u("清华大学"));
        press(Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(focusName(), QStringLiteral("txtA0804"));
        press(Qt::Key_Return);
        press(Qt::Key_End);
        press(Qt::Key_Backspace);
        typeText(QStringLiteral("8"));  // 199407 becomes 199408
        press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f.prompter.shown, QStringList());
        QCOMPARE(f.scalar(QStringLiteral("select a0807 from zja08 where a0814 = ?"), {u("清华大学")}).toString(),
                 QStringLiteral("199408"));

        press(Qt::Key_M, Qt::ControlModifier);
        typeText(QStringLiteral("2000"));
        f.prompter.answers = {true};
        press(Qt::Key_Escape);
        QCOMPARE(f.prompter.shown, QStringList{u("您要取消这次操作吗？")});
        QVERIFY(!f.editing());
        QCOMPARE(f.scalar(QStringLiteral("select count(*) from zja08 where a0804 = '199009'")).toInt(), 2);
    }

    // Ctrl+F opens the query by name; Enter runs it from the name box, the
    // arrow keys choose a row, Enter opens that expert on page 0.
    void queryOpensTheExpertByKeyboard()
    {
        MainWindowFixture f;
        QVERIFY(f.opened && f.exposed);
        const qint64 first = f.addExpert(u("王一"));
        const qint64 second = f.addExpert(u("王二"));
        QVERIFY(first > 0 && second > first);
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        f.showPage(3);
        f.find<QTabWidget>(QStringLiteral("SSTab1"))->setFocus();
        bool driven = false;
        whenModalShown<QWidget>(QStringLiteral("Form2"), [&](QWidget* dialog) {
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QApplication::setActiveWindow(dialog);  // the offscreen platform does not activate it by itself
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("txtA0101"));
            name->setFocus();  // where the window opens its first tab
            typeText(u("王"));
            press(Qt::Key_Return);  // runs the query
            auto* grid = dialog->findChild<QTableWidget*>(QStringLiteral("MSFlexGrid1"));
            QVERIFY(grid->rowCount() > 1 && grid->item(1, 1));
            QCOMPARE(grid->item(1, 1)->text(), u("王二"));
            for (int step = 0; step < 20 && QApplication::focusWidget() != grid; ++step)
                press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), grid);
            press(Qt::Key_Down);
            press(Qt::Key_Down);
            press(Qt::Key_Return);
            driven = true;
        });
        press(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(driven);
        QCOMPARE(f.state.currentExpertKey, second);
        QCOMPARE(f.find<QTabWidget>(QStringLiteral("SSTab1"))->currentIndex(), 0);
        QCOMPARE(f.text("txtA0101"), u("王二"));
        QCOMPARE(f.window->windowTitle(), u("Qarnet-当前专家王二"));
    }

    // The menus show the shortcuts.
    void menusShowTheirShortcuts_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("keys");
        QTest::newRow("add") << "mnuAddnew" << "Ctrl+N";
        QTest::newRow("modify") << "mnuUpdate" << "Ctrl+M";
        QTest::newRow("save") << "mnuSave" << "Ctrl+S";
        QTest::newRow("cancel") << "mnuCancelAdd" << "Esc";
        QTest::newRow("delete") << "mnuDelete" << "Ctrl+Del";
        QTest::newRow("query by name") << "mnuProQuery" << "Ctrl+F";
    }
    void menusShowTheirShortcuts()
    {
        QFETCH(QString, item);
        QFETCH(QString, keys);
        MainWindowFixture f;
        QVERIFY(f.opened);
        auto* action = f.find<QAction>(item);
        QVERIFY(action);
        QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), keys);
    }

    // Ctrl+Delete deletes the chosen row even with the focus in a locked box.
    void deleteFromALockedBox()
    {
        MainWindowFixture f;
        QVERIFY(f.opened && f.exposed);
        QVERIFY(f.addExpert() > 0);
        QVERIFY(f.state.db.exec(QStringLiteral("insert into zja08 (a0800, a0804, a0807, a0801, a0814) "
                                               "values (?, '199009', '199407', '21', 'x')"),
                                {f.state.currentExpertKey}));
        f.prompter.reset();
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        f.showPage(3);
        QTableWidget* grid = f.grid(QStringLiteral("MSFlexGrid2"));
        grid->setFocus();
        press(Qt::Key_Down);
        f.find<QLineEdit>(QStringLiteral("txtA0814"))->setFocus();
        press(Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(f.prompter.shown, QStringList());
        QCOMPARE(f.rowsOfExpert(QStringLiteral("zja08"), QStringLiteral("a0800")), 0);
    }
};

QTEST_MAIN(KeyboardEntryTest)
#include "test_keyboard_entry.moc"
