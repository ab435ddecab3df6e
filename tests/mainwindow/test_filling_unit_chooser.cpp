// The filling-unit chooser frmTbdw.
#include <QPushButton>
#include <QTest>

#include "app_folder.h"
#include "mainwindow/filling_unit_chooser.h"
#include "scripted_prompter.h"
#include "store/app_state.h"
#include "ui/code_list.h"

using namespace qarnet;
using qarnet::testing::AppFolder;
using qarnet::testing::ScriptedPrompter;

// Each test builds its own folder, state and chooser and works the widgets by object name. The
// dialog is shown with show() and not exec(), so no nested event loop holds up the test, and
// messages go to the ScriptedPrompter.
class FillingUnitChooserTest : public QObject {
    Q_OBJECT
private slots:
    void choosesAUnitByItsKind()
    {
        // The order of these locals matters: they are destroyed in reverse, so the chooser goes
        // before the prompter, the state and the folder.
        AppFolder folder;
        AppState state(folder.path(), folder.sharePath());
        QVERIFY(state.db.open(state.databasePath()));
        // The values are the kind and then the unit. The quote in the name checks that it passes
        // through the list and the choice unchanged.
        QVERIFY(state.db.exec(QStringLiteral("insert into tbl_tbdw values (?, ?)"),
                              {QString::fromUtf8("高校"), QString::fromUtf8("Veltra学院'分院")}));
        ScriptedPrompter prompter;
        FillingUnitChooser chooser(state, prompter);
        QCOMPARE(chooser.windowTitle(), QString::fromUtf8("填报单位选择"));
        auto* kinds = chooser.findChild<CodeList*>(QStringLiteral("comDwlx"));
        auto* units = chooser.findChild<CodeList*>(QStringLiteral("comTbdw"));
        // The kinds are there from the start, but the units stay empty until a kind is activated.
        QCOMPARE(kinds->count(), 6);
        QCOMPARE(units->count(), 0);
        auto* ok = chooser.findChild<QPushButton*>(QStringLiteral("cmdOK"));

        // No unit yet: refused, the chooser stays open.
        chooser.show();
        ok->click();
        QCOMPARE(prompter.last(), QString::fromUtf8("请选择填报单位"));
        QVERIFY(chooser.isVisible());

        const int universities = kinds->findText(QString::fromUtf8("高校"));
        kinds->setCurrentIndex(universities);
        // Qt emits activated for a user's choice only, not for setCurrentIndex(), so the test
        // emits it to have the units filled.
        emit kinds->activated(universities);
        QVERIFY(units->items().contains(QString::fromUtf8("Veltra大学")));
        QCOMPARE(units->items().last(), QString::fromUtf8("Veltra学院'分院"));  // stored order, unaltered
        units->setShownText(units->items().last());
        ok->click();
        QCOMPARE(chooser.result(), int(QDialog::Accepted));
        QCOMPARE(chooser.chosenUnit(), QString::fromUtf8("Veltra学院'分院"));
    }

    void typedNamesCountAndCancelCloses()
    {
        AppFolder folder;
        AppState state(folder.path(), folder.sharePath());
        QVERIFY(state.db.open(state.databasePath()));
        // Leaves the kind 其他 without a single unit before the chooser is built.
        QVERIFY(state.db.exec(QStringLiteral("delete from tbl_tbdw where dwlx = ?"), {QString::fromUtf8("其他")}));
        ScriptedPrompter prompter;
        FillingUnitChooser chooser(state, prompter);
        auto* kinds = chooser.findChild<CodeList*>(QStringLiteral("comDwlx"));
        auto* units = chooser.findChild<CodeList*>(QStringLiteral("comTbdw"));
        const int other = kinds->findText(QString::fromUtf8("其他"));
        kinds->setCurrentIndex(other);
        emit kinds->activated(other);
        QCOMPARE(units->count(), 0);  // a kind without units leaves the list empty
        chooser.show();
        chooser.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        // Rejected is also the result of a dialog nobody has answered, so it is the visibility
        // that proves the button closed it.
        QVERIFY(!chooser.isVisible());
        QCOMPARE(chooser.result(), int(QDialog::Rejected));

        // No kind is chosen here and the unit list is empty: a name typed by hand is enough for
        // cmdOK and comes back as typed.
        FillingUnitChooser typed(state, prompter);
        typed.findChild<CodeList*>(QStringLiteral("comTbdw"))->setShownText(QString::fromUtf8("自填单位"));
        typed.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        QCOMPARE(typed.chosenUnit(), QString::fromUtf8("自填单位"));
    }
};

QTEST_MAIN(FillingUnitChooserTest)
#include "test_filling_unit_chooser.moc"
