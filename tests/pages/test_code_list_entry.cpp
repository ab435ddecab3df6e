// Typing into code lists, as a clerk does: the completion's highlighted item
// is taken by Enter or Tab, a typed text that names one item becomes that
// item when the list is left or the page saved, and a text that names no
// item is refused at the save with the focus in the list. Lists of names keep
// what is typed. The popups show whole items, regions with their province.
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QToolTip>

#include "keyboard_typing.h"
#include "main_window_fixture.h"
#include "query/query_window.h"
#include "ui/list_item_delegate.h"
#include "utf8_text.h"

using namespace qarnet;
using qarnet::testing::MainWindowFixture;
using qarnet::testing::press;
using qarnet::testing::typeText;

namespace {

using qarnet::testing::u;

void focusOn(MainWindowFixture& f, const char* name)
{
    f.window->activateWindow();
    QWidget* input = f.find<QWidget>(QLatin1String(name));
    QVERIFY(input);
    input->setFocus(Qt::TabFocusReason);
    QVERIFY(input->hasFocus());
}

QString storedEthnicGroup(MainWindowFixture& f)
{
    return f.scalar(QStringLiteral("select a0117 from zja01 where a0100 = ?"), {f.state.currentExpertKey}).toString();
}

}  // namespace

class CodeListEntryTest : public QObject {
    Q_OBJECT
private slots:
    void typedTextBecomesTheItem_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("then");  // the key after typing; 0 = save at once
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::newRow("first completion, Enter") << u("汉") << int(Qt::Key_Return) << u("01--汉族") << "01";
        QTest::newRow("first completion, Tab") << u("汉") << int(Qt::Key_Tab) << u("01--汉族") << "01";
        QTest::newRow("text part, Tab") << u("汉族") << int(Qt::Key_Tab) << u("01--汉族") << "01";
        QTest::newRow("text part, saved at once") << u("回族") << 0 << u("03--回族") << "03";
        QTest::newRow("one item contains it, saved at once") << u("维吾尔") << 0 << u("05--维吾尔族") << "05";
        QTest::newRow("code, saved at once") << u("02") << 0 << u("02--蒙古族") << "02";
        QTest::newRow("blanks become nothing") << u("  ") << 0 << QString() << "";
    }
    void typedTextBecomesTheItem()
    {
        QFETCH(QString, typed);
        QFETCH(int, then);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        MainWindowFixture f;
        QVERIFY(f.opened && f.exposed);
        QVERIFY(f.trigger("mnuAddnew"));
        f.choose("comA01F98", u("01--两院院士"));
        f.type("txtA0101", u("张三"));
        f.choose("comA0104", u("1--男性"));
        f.type("txtA0107", QStringLiteral("19650312"));
        focusOn(f, "comA0117");
        typeText(typed);
        if (then)
            press(static_cast<Qt::Key>(then));
        if (then == Qt::Key_Return)  // the completion took the item, the focus stays
            QCOMPARE(QApplication::focusWidget(), f.list(QStringLiteral("comA0117")));
        press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f.prompter.shown, QStringList{u("增加基本信息完成")});
        QCOMPARE(f.list(QStringLiteral("comA0117"))->currentText(), shown);
        QCOMPARE(storedEthnicGroup(f), stored);
        QVERIFY(!f.scalar(QStringLiteral("select a0117 from zja01")).isNull());
    }

    // A text that names no item, or several, is refused at the save: the
    // message names the field, the focus goes there, nothing is written.
    void textNamingNoItemIsRefused_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("no item") << 0 << "comA0117" << u("汉x")
                                 << u("民族输入有误,“汉x”不是列表中的项目,请从列表中选择！！！");
        QTest::newRow("several items") << 0 << "comA0117" << u("族")
                                       << u("民族输入有误,“族”不是列表中的项目,请从列表中选择！！！");
        QTest::newRow("two items of one text") << 0 << "comA0111" << u("朝阳区")
                                               << u("籍贯输入有误,“朝阳区”不是列表中的项目,请从列表中选择！！！");
        QTest::newRow("sub-record page") << 3 << "comA0801" << u("博士")
                                         << u("学历输入有误,“博士”不是列表中的项目,请从列表中选择！！！");
    }
    void textNamingNoItemIsRefused()
    {
        QFETCH(int, page);
        QFETCH(QString, list);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        MainWindowFixture f;
        QVERIFY(f.opened && f.exposed);
        if (page != 0) {
            QVERIFY(f.addExpert() > 0);
            f.prompter.reset();  // what follows shows its own messages
            f.showPage(page);
        }
        QVERIFY(f.trigger("mnuAddnew"));
        if (page == 0) {
            f.choose("comA01F98", u("01--两院院士"));
            f.type("txtA0101", u("张三"));
            f.choose("comA0104", u("1--男性"));
            f.type("txtA0107", QStringLiteral("19650312"));
        } else {
            f.type("txtA0804", QStringLiteral("199009"));
            f.type("txtA0807", QStringLiteral("199407"));
            f.type("txtA0814", u("浙江大学"));
        }
        focusOn(f, list.toLatin1().constData());
        typeText(typed);
        if (QApplication::activePopupWidget()) {
            press(Qt::Key_Escape);  // the completion closes; the text and the edit stay
            QVERIFY(!QApplication::activePopupWidget());
            QVERIFY(f.editing());
            QCOMPARE(f.prompter.shown, QStringList());
        }
        press(Qt::Key_Tab);         // leaving keeps a text that names no single item
        QCOMPARE(f.list(list)->currentText(), typed);
        f.prompter.reset();
        QVERIFY(f.trigger("mnuSave"));
        QCOMPARE(f.prompter.shown, QStringList{message});
        QCOMPARE(QApplication::focusWidget(), f.list(list));
        QVERIFY(f.editing());
        QCOMPARE(f.scalar(page == 0 ? QStringLiteral("select count(*) from zja01")
                                    : QStringLiteral("select count(*) from zja08")).toInt(),
                 0);
    }

    // The honours are names: what is typed is stored as typed.
    void namesKeepTheirText()
    {
        MainWindowFixture f;
        QVERIFY(f.opened && f.exposed);
        QVERIFY(f.addExpert() > 0);
        f.prompter.reset();  // what follows shows its own messages
        f.showPage(9);
        QVERIFY(f.trigger("mnuAddnew"));
        f.choose("comA14F01", u("10--国家级"));
        f.type("txtA1411", u("省政府"));
        f.type("txtA1407", QStringLiteral("200105"));
        focusOn(f, "comA1404");
        typeText(u("省劳动模范"));
        press(Qt::Key_Tab);
        QVERIFY(f.trigger("mnuSave"));
        QCOMPARE(f.prompter.shown, QStringList());
        QCOMPARE(f.scalar(QStringLiteral("select a1404 from zja14")).toString(), u("省劳动模范"));
    }

    // A list of a few fixed items (made before any focus) completes too.
    void fixedItemsComplete()
    {
        MainWindowFixture f;
        QVERIFY(f.opened && f.exposed);
        QVERIFY(f.trigger("mnuAddnew"));
        CodeList* kind = f.list(QStringLiteral("Combo1"));
        focusOn(f, "Combo1");
        typeText(u("护"));
        QVERIFY(kind->completer());
        QVERIFY(kind->completer()->popup()->isVisible());
        press(Qt::Key_Return);
        QCOMPARE(kind->currentText(), u("护照"));
    }

    // Both popups show whole items: at least as wide as the widest one.
    void popupsShowWholeItems()
    {
        MainWindowFixture f;
        QVERIFY(f.opened && f.exposed);
        QVERIFY(f.trigger("mnuAddnew"));
        CodeList* list = f.list(QStringLiteral("comA0141A"));
        const QFontMetrics metrics = list->view()->fontMetrics();
        int widest = 0;
        for (const QString& item : list->items())
            widest = std::max(widest, metrics.horizontalAdvance(item));
        QVERIFY(widest > list->width() / 2);
        list->showPopup();
        QVERIFY(list->view()->isVisible());
        QVERIFY2(list->view()->viewport()->width() >= widest,
                 qPrintable(QStringLiteral("%1 < %2").arg(list->view()->viewport()->width()).arg(widest)));
        list->hidePopup();

        focusOn(f, "comA0141A");
        typeText(u("党"));
        QAbstractItemView* completion = list->completer()->popup();
        QVERIFY(completion->isVisible());
        QVERIFY(completion->viewport()->width() >= widest);
        // The first completion is highlighted without being put into the box.
        QCOMPARE(completion->currentIndex().row(), 0);
        QCOMPARE(list->currentText(), u("党"));
    }

    // A list is as wide as eight characters and an icon, whatever its items,
    // in any font: the size a combo box with Qt's "minimum contents length
    // with icon" policy has.
    void sizeIgnoresItems_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("pointSize");
        QTest::newRow("empty") << QStringList() << 0;
        QTest::newRow("short") << QStringList{u("01--男")} << 0;
        QTest::newRow("long") << QStringList{u("110000--北京市"), u("中国共产党党员以及其他很长的政治面貌名称")} << 0;
        QTest::newRow("larger font") << QStringList{u("01--男")} << 20;
    }
    void sizeIgnoresItems()
    {
        QFETCH(QStringList, items);
        QFETCH(int, pointSize);
        QWidget window;
        auto* list = new CodeList(&window);
        auto* yardstick = new QComboBox(&window);
        yardstick->setEditable(true);
        yardstick->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        yardstick->setMinimumContentsLength(8);
        list->setItems(items);
        yardstick->addItems(items);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (pointSize > 0) {
            QFont font = window.font();
            font.setPointSize(pointSize);
            window.setFont(font);
        }
        QCOMPARE(list->sizeHint(), yardstick->sizeHint());
        QCOMPARE(list->minimumSizeHint(), yardstick->minimumSizeHint());
    }

    // A shown item its box cuts shows whole as the tooltip; one that fits, none.
    void cutItemShowsAsTooltip()
    {
        MainWindowFixture f;
        QVERIFY(f.opened && f.exposed);
        QVERIFY(f.trigger("mnuAddnew"));
        auto tipOf = [](CodeList* list) {
            QToolTip::hideText();
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
                return QStringLiteral("(a tooltip stayed)");
            const QPoint middle = list->rect().center();
            QHelpEvent help(QEvent::ToolTip, middle, list->mapToGlobal(middle));
            QCoreApplication::sendEvent(list, &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        CodeList* category = f.list(QStringLiteral("comA01F03"));
        const QString longItem = u("1201099--信息科学与系统科学基础学科其他学科");
        QVERIFY(category->findText(longItem) >= 0);
        f.choose("comA01F03", longItem);
        QVERIFY(category->fontMetrics().horizontalAdvance(longItem) > category->lineEdit()->width());
        QCOMPARE(tipOf(category), longItem);
        f.choose("comA0104", u("1--男性"));
        QCOMPARE(tipOf(f.list(QStringLiteral("comA0104"))), QString());
    }

    // Esc on an open popup closes the popup only; the next Esc cancels.
    void escapeClosesThePopupFirst_data()
    {
        QTest::addColumn<bool>("completion");
        QTest::newRow("completion") << true;
        QTest::newRow("drop-down") << false;
    }
    void escapeClosesThePopupFirst()
    {
        QFETCH(bool, completion);
        MainWindowFixture f;
        QVERIFY(f.opened && f.exposed);
        QVERIFY(f.trigger("mnuAddnew"));
        focusOn(f, "comA0117");
        if (completion)
            typeText(u("族"));
        else
            press(Qt::Key_Down, Qt::AltModifier);
        QVERIFY(QApplication::activePopupWidget());
        press(Qt::Key_Escape);
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(f.editing());
        QCOMPARE(f.prompter.shown, QStringList());
        f.prompter.answers = {true};
        press(Qt::Key_Escape);
        QCOMPARE(f.prompter.shown, QStringList{u("您要取消这次操作吗？")});
        QVERIFY(!f.editing());
    }

    // Two 朝阳区 are told apart by their province and city; choosing one
    // shows and stores it as usual.
    void regionItemsShowTheirProvince()
    {
        MainWindowFixture f;
        QVERIFY(f.opened && f.exposed);
        QVERIFY(f.trigger("mnuAddnew"));
        CodeList* place = f.list(QStringLiteral("comA0111"));
        focusOn(f, "comA0111");
        typeText(u("朝阳区"));
        QVERIFY(place->completer()->popup()->isVisible());
        auto* look = qobject_cast<ListItemDelegate*>(place->completer()->popup()->itemDelegate());
        QVERIFY(look);
        QCOMPARE(look->hintOf(u("110105--朝阳区")), u("北京市"));
        QCOMPARE(look->hintOf(u("220104--朝阳区")), u("吉林省长春市"));
        QCOMPARE(look->hintOf(u("110000--北京市")), QString());
        press(Qt::Key_Down);  // from the first to the second 朝阳区
        press(Qt::Key_Return);
        QCOMPARE(place->currentText(), u("220104--朝阳区"));
        f.choose("comA01F98", u("01--两院院士"));
        f.type("txtA0101", u("张三"));
        f.choose("comA0104", u("1--男性"));
        f.type("txtA0107", QStringLiteral("19650312"));
        QVERIFY(f.trigger("mnuSave"));
        QCOMPARE(f.scalar(QStringLiteral("select a0111 from zja01")).toString(), QStringLiteral("220104"));
    }

    void regionHints_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("hint");
        QTest::newRow("district of a municipality") << "110105" << u("北京市");
        QTest::newRow("district of a city") << "220104" << u("吉林省长春市");
        QTest::newRow("city") << "220100" << u("吉林省");
        QTest::newRow("province") << "220000" << "";
        QTest::newRow("unknown province") << "990101" << "";
        QTest::newRow("no division code") << "01" << "";
        QTest::newRow("seven digits") << "1100000" << "";
    }
    void regionHints()
    {
        QFETCH(QString, code);
        QFETCH(QString, hint);
        const QHash<QString, QString> texts{{QStringLiteral("110000"), u("北京市")},
                                            {QStringLiteral("110100"), u("市辖区")},
                                            {QStringLiteral("220000"), u("吉林省")},
                                            {QStringLiteral("220100"), u("长春市")}};
        QCOMPARE(regionHintOf(code, texts), hint);
    }
};

QTEST_MAIN(CodeListEntryTest)
#include "test_code_list_entry.moc"
