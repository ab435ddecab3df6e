// The save command of the main window runs the checks of the page shown:
// one message, the focus in the box named, nothing written, input kept.
#include <QApplication>

#include "main_window_fixture.h"

using namespace qarnet;
using qarnet::testing::MainWindowFixture;

// Each slot builds its own fixture, so the row counts start from that slot's own data and no slot
// depends on another having run.
class SaveValidationTest : public QObject {
    Q_OBJECT
private slots:
    void refusedBasicPageKeepsInputAndFocusesTheBox()
    {
        MainWindowFixture f;
        QVERIFY(f.opened);
        f.window->show();
        // Keyboard focus exists only in an active window, so the hasFocus() check below would fail
        // without this wait.
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QVERIFY(f.trigger(QStringLiteral("mnuAddnew")));
        f.fillBasicPage(QStringLiteral("张三"));
        f.choose(QStringLiteral("Combo1"), QStringLiteral("居民身份证"));
        // With the standard weights the first 17 digits sum to 152, and 152 mod 11 = 9 maps to
        // check character 3, so the final 0 is refused.
        f.type(QStringLiteral("txtA0184"), QStringLiteral("110105196503120010"));  // wrong check character
        // Focus starts in a different box, so finding it in txtA0184 afterwards proves that the
        // save moved it.
        f.box(QStringLiteral("txtA0101"))->setFocus();

        QVERIFY(f.trigger(QStringLiteral("mnuSave")));
        // Comparing the whole list also fails on a second message, not just on a wrong one.
        QCOMPARE(f.prompter.shown, QStringList{QStringLiteral("身份证输入错误！")});
        QVERIFY(f.box(QStringLiteral("txtA0184"))->hasFocus());
        QCOMPARE(f.box(QStringLiteral("txtA0184"))->text(), QStringLiteral("110105196503120010"));
        // Same date as digits 7 to 14 of the refused number: 19650312.
        QCOMPARE(f.box(QStringLiteral("txtA0107"))->text(), QStringLiteral("19650312"));
        QCOMPARE(f.count(QStringLiteral("select count(*) from zja01")), 0);
        QVERIFY(f.action(QStringLiteral("mnuSave"))->isEnabled());  // still editing

        // Corrected, the same save goes through.
        f.prompter.reset();
        // Only the last character changes, to the computed 3; the other boxes keep what was
        // entered before the refusal.
        f.type(QStringLiteral("txtA0184"), QStringLiteral("110105196503120013"));
        QVERIFY(f.trigger(QStringLiteral("mnuSave")));
        QCOMPARE(f.prompter.shown, QStringList{QStringLiteral("增加基本信息完成")});
        QCOMPARE(f.count(QStringLiteral("select count(*) from zja01")), 1);
    }

    void emptyAddressPageLeavesTheFocusAlone()
    {
        MainWindowFixture f;
        QVERIFY(f.opened);
        QVERIFY(f.addExpert(QStringLiteral("李四")) > 0);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        f.tabs()->setCurrentIndex(2);
        QLineEdit* address = f.box(QStringLiteral("txtA3711"));
        QVERIFY(address);
        // Drops anything recorded while the expert was added, so the list compared below holds
        // only messages from here on.
        f.prompter.reset();
        QVERIFY(f.trigger(QStringLiteral("mnuAddnew")));
        address->setFocus();

        QVERIFY(f.trigger(QStringLiteral("mnuSave")));
        QCOMPARE(f.prompter.shown, QStringList{QStringLiteral("地址信息不能全部为空,请录入至少一项！！！")});
        // Focus was put in this box just before the save, so the refusal must not move it.
        QCOMPARE(QApplication::focusWidget(), address);
        QCOMPARE(f.count(QStringLiteral("select count(*) from zja37")), 0);
    }

    void familyNumberAlreadyListedIsRefusedOnAdd()
    {
        MainWindowFixture f;
        QVERIFY(f.opened);
        QVERIFY(f.addExpert(QStringLiteral("王五")) > 0);
        f.tabs()->setCurrentIndex(11);
        // A failed QVERIFY in here returns from the lambda only; the slot carries on, and its
        // later checks still run.
        const auto addMember = [&f](const QString& number) {
            f.prompter.reset();
            QVERIFY(f.trigger(QStringLiteral("mnuAddnew")));
            f.type(QStringLiteral("txtA36F01"), number);
            f.type(QStringLiteral("txtA3601"), QStringLiteral("李四"));
            f.type(QStringLiteral("txtA3611"), QStringLiteral("杭州市第一中学教师"));
            f.choose(QStringLiteral("comA3604"), QStringLiteral("10--配偶"));
            f.choose(QStringLiteral("comA3627"), QStringLiteral("01--中国共产党党员"));
            f.type(QStringLiteral("txtA3607"), QStringLiteral("19660101"));
            QVERIFY(f.trigger(QStringLiteral("mnuSave")));
        };
        addMember(QStringLiteral("1"));
        QCOMPARE(f.count(QStringLiteral("select count(*) from zja36")), 1);
        // The other fields repeat valid values, so the number is what gets refused. The reset
        // inside addMember leaves only this second attempt's message to compare.
        addMember(QStringLiteral("1"));
        QCOMPARE(f.prompter.shown, QStringList{QStringLiteral("序号不能重复,请重新输入")});
        QCOMPARE(f.count(QStringLiteral("select count(*) from zja36")), 1);
        QVERIFY(f.action(QStringLiteral("mnuSave"))->isEnabled());  // still adding, input kept
        QCOMPARE(f.box(QStringLiteral("txtA36F01"))->text(), QStringLiteral("1"));
    }
};

QTEST_MAIN(SaveValidationTest)
#include "test_save_validation.moc"
