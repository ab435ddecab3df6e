/*
 * Runs two maintenance commands from the menu of a real main window and checks their effect both
 * in the window and by direct SQL. One test empties the database between two rounds of adding
 * experts and expects keys to start at one again; the other upgrades a database in the older
 * layout while the window is open. Folder, state, prompter and window are built in that order
 * because each is handed to a later one, and the database is opened before the window whose pages
 * read it.
 */
#include <QAction>
#include <QLineEdit>
#include <QTest>

#include "app_folder.h"
#include "old_layout_folder.h"
#include "mainwindow/main_window.h"
#include "scripted_prompter.h"
#include "store/app_state.h"
#include "ui/code_list.h"

using namespace qarnet;
using namespace qarnet::testing;

class MaintenanceWindowTest : public QObject {
    Q_OBJECT
private slots:
    void nextExpertSavedAfterTheInitialisationGetsKeyOne()
    {
        AppFolder folder;
        AppState state(folder.path(), folder.sharePath());
        QVERIFY(state.db.open(state.databasePath()));
        ScriptedPrompter prompter;
        MainWindow window(state, prompter);
        // A failed QVERIFY2 returns only from this lambda: the test is marked as failed, but
        // addExpert still goes on to its next step.
        auto trigger = [&](const char* name) {
            QAction* action = window.findChild<QAction*>(QLatin1String(name));
            QVERIFY2(action && action->isEnabled(), name);
            action->trigger();
        };
        auto addExpert = [&](const QString& name) {
            trigger("mnuAddnew");
            window.findChild<CodeList*>(QStringLiteral("comA01F98"))->setShownText(QStringLiteral("01--两院院士"));
            window.findChild<QLineEdit*>(QStringLiteral("txtA0101"))->setText(name);
            window.findChild<CodeList*>(QStringLiteral("comA0104"))->setShownText(QStringLiteral("1--男性"));
            window.findChild<QLineEdit*>(QStringLiteral("txtA0107"))->setText(QStringLiteral("19650312"));
            trigger("mnuSave");
        };
        addExpert(QStringLiteral("张三"));
        addExpert(QStringLiteral("李四"));
        // Two experts bring the key to 2, so the key 1 seen further down can only come from a
        // restarted sequence.
        QCOMPARE(state.currentExpertKey, qint64(2));
        QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("txtA0101"))->text(), QStringLiteral("李四"));

        // Drops the messages of the two adds, so the count below covers the initialisation alone.
        // No answer is scripted for its question, so the test relies on the prompter's default
        // letting it proceed.
        prompter.reset();
        trigger("mnuInit");
        QCOMPARE(prompter.shown.size(), 1);  // the question only
        QVERIFY(window.findChild<QLineEdit*>(QStringLiteral("txtA0101"))->text().isEmpty());
        QCOMPARE(state.db.scalar(QStringLiteral("select count(*) from zja01")).value().toInt(), 0);
        // The emptied expert is no longer current: its key will be given again.
        QCOMPARE(state.currentExpertKey, qint64(0));
        QCOMPARE(window.windowTitle(), QStringLiteral("Qarnet"));

        addExpert(QStringLiteral("王五"));
        QCOMPARE(state.currentExpertKey, qint64(1));
        QCOMPARE(state.db.scalar(QStringLiteral("select A0101 from zja01 where A0100 = 1")).value().toString(),
                 QStringLiteral("王五"));
    }

    // The upgrade rebuilds tables under the open main window, whose pages
    // have read the database already.
    void olderFileUpgradedFromTheMenu()
    {
        OldLayoutFolder folder;
        QVERIFY(folder.isValid());
        AppState state(folder.path(), deliveredShareFolder());
        QVERIFY(state.db.open(state.databasePath()));
        ScriptedPrompter prompter;
        MainWindow window(state, prompter);
        QAction* upgrade = window.findChild<QAction*>(QStringLiteral("munUpdatabase"));
        QVERIFY(upgrade);
        upgrade->trigger();
        // The whole list is compared, so a question or a second message would fail the test too.
        QCOMPARE(prompter.shown, QStringList{QStringLiteral("数据库升级成功")});
        QCOMPARE(state.db.scalar(QStringLiteral("pragma user_version")).value().toInt(), 2);
        // typeof gives the storage class of the value itself, so the row must have been converted,
        // not just the column declared anew.
        QCOMPARE(state.db.scalar(QStringLiteral("select typeof(jf) from tbl_cdkyxm where id = 1")).value().toString(),
                 QStringLiteral("real"));
    }
};

QTEST_MAIN(MaintenanceWindowTest)
#include "test_maintenance_window.moc"
