// The main window's frame: start-up state, page switch with its refusal,
// lockPage and clear, lists filled once, and the exit question.
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QCompleter>
#include <QFile>
#include <QPushButton>

#include "main_window_fixture.h"
#include "store/text_helpers.h"

using namespace qarnet;
using qarnet::testing::MainWindowFixture;

// Each test makes its own MainWindowFixture, so window, database and prompter start new. The tests
// act through menu actions and widgets found by object name; the replies to questions are put into
// prompter.answers before the action that asks.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void startsIdleOnAnEmptyPageZero()
    {
        MainWindowFixture f;
        QVERIFY(f.opened);
        QCOMPARE(f.window->objectName(), QStringLiteral("Form1"));
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Qarnet"));
        QCOMPARE(f.tabs()->count(), 15);
        QCOMPARE(f.tabs()->currentIndex(), 0);
        const QStringList captions = QString::fromUtf8(
                                         "基本 院士 地址 学习简历 培训 专业技术职务 行政职务 三会 学术组织 "
                                         "奖励或荣誉 业绩 家庭 科研项目 学术会议 重要成就")
                                         .split(u' ');
        for (int tab = 0; tab < 15; ++tab)
            QCOMPARE(f.tabs()->tabText(tab), captions.at(tab));
        // 0 means that no expert is current.
        QCOMPARE(f.state.currentExpertKey, 0);
        // A menu item and its toolbar button must agree: mnuSave with Toolbar1Button3, and
        // mnuAddnew with Toolbar1Button1.
        QVERIFY(!f.action(QStringLiteral("mnuSave"))->isEnabled());
        QVERIFY(!f.action(QStringLiteral("Toolbar1Button3"))->isEnabled());
        QVERIFY(f.action(QStringLiteral("mnuAddnew"))->isEnabled());
        QVERIFY(f.action(QStringLiteral("Toolbar1Button1"))->isEnabled());
        QVERIFY(f.box(QStringLiteral("txtA0101"))->isReadOnly());
        QVERIFY(f.box(QStringLiteral("txtA0101"))->text().isEmpty());
        QVERIFY(f.list(QStringLiteral("comA0104"))->isLocked());
        QVERIFY(!f.window->findChild<QPushButton*>(QStringLiteral("cmdSelect"))->isEnabled());
        // Combo1 has its items at once, unlike the lists that wait for the page to be unlocked.
        QCOMPARE(f.list(QStringLiteral("Combo1"))->items(),
                 (QStringList{QString::fromUtf8("居民身份证"), QString::fromUtf8("护照"), QString::fromUtf8("其他")}));
        QVERIFY(f.prompter.shown.isEmpty());
        // The lists are read once they are of use: when the page is unlocked.
        QVERIFY(f.trigger(QStringLiteral("mnuAddnew")));
        QVERIFY(f.list(QStringLiteral("comA0104"))->count() > 0);
        // The order counts as well: other tests choose 是 by index 0 and 否 by index 1.
        QCOMPARE(f.list(QStringLiteral("comA0159"))->items(), (QStringList{QString::fromUtf8("是"), QString::fromUtf8("否")}));
    }

    void menusStandInTheirOrder()
    {
        MainWindowFixture f;
        // Object names are matched exactly, so spellings such as munUpdatabase and mnnuHelp have
        // to stay the same in the window and here.
        const QStringList names = {
            "mnuSystem", "mnuModiPass", "mnuInit", "munUpdatabase", "mnuExit", "mnuExpInfo", "mnuAddnew",
            "mnuUpdate", "mnuInfo", "mnuSave", "mnuSep3", "mnuDelete", "mnusp2", "mnuCancelAdd",
            "mnuDataman", "mnuProQuery", "mnuZzmmQuery", "mnuZqQuery", "mnuZyzwQuery", "mnuXzzwQuery",
            "mnuSanhuiQuery", "mnuJlQuery", "mnuGZDWQuery", "mnuXueliQue", "mnuZhQuery", "mnuInfooutput",
            "mnuExportexcl", "mnuExpZjForDW", "mnuImp_Exp", "mnuImport", "mnu_ExportT", "mnu_Export",
            "mnuExportforDW", "mnnuHelp", "mnuAbout", "mnuImportImg"};
        for (const QString& name : names)
            QVERIFY2(f.action(name), qPrintable(name));
        QCOMPARE(f.action(QStringLiteral("mnuSave"))->text(), QString::fromUtf8("保存信息"));
        QVERIFY(f.action(QStringLiteral("mnuSep3"))->isSeparator());
        QVERIFY(f.window->findChild<QMenu*>(QStringLiteral("mnuImage")));
    }

    // Starting an add puts the page into editing, and a tab change then has to be undone. The tab
    // bar and currentPage() are checked separately because they could drift apart, and the kept
    // text shows that page 0 was not loaded anew.
    void pageSwitchIsRefusedWhileEditing()
    {
        MainWindowFixture f;
        QVERIFY(f.trigger(QStringLiteral("mnuAddnew")));
        f.type(QStringLiteral("txtA0101"), QString::fromUtf8("李四"));
        f.tabs()->setCurrentIndex(5);
        QCOMPARE(f.prompter.last(), QString::fromUtf8("请先保存信息,再进行信息的切换!!!"));
        QCOMPARE(f.tabs()->currentIndex(), 0);
        QCOMPARE(f.window->currentPage(), 0);
        QCOMPARE(f.box(QStringLiteral("txtA0101"))->text(), QString::fromUtf8("李四"));
        QVERIFY(!f.box(QStringLiteral("txtA0101"))->isReadOnly());
        // After a cancel the next switch runs in full.
        f.prompter.answers = {true};
        QVERIFY(f.trigger(QStringLiteral("mnuCancelAdd")));
        f.tabs()->setCurrentIndex(5);
        QCOMPARE(f.tabs()->currentIndex(), 5);
        QCOMPARE(f.window->currentPage(), 5);
    }

    // Follows the box txtA0159a through its states, with read-only and yellow going together:
    // locked at the start, still locked after an add, opened by 是, and locked again by
    // lockPage(true).
    void lockAndClearOfPageZero()
    {
        MainWindowFixture f;
        QLineEdit* place = f.box(QStringLiteral("txtA0159a"));
        QVERIFY(place->isReadOnly());
        QCOMPARE(place->palette().color(QPalette::Base), QColor(Qt::yellow));

        QVERIFY(f.trigger(QStringLiteral("mnuAddnew")));
        QVERIFY(!f.box(QStringLiteral("txtA0101"))->isReadOnly());
        QVERIFY(!f.box(QStringLiteral("txtA0188"))->isReadOnly());
        QVERIFY(!f.list(QStringLiteral("comA0104"))->isLocked());
        QVERIFY(f.window->findChild<QPushButton*>(QStringLiteral("cmdSelect"))->isEnabled());
        // Unlocking leaves the post-doctoral boxes locked and yellow ...
        QVERIFY(place->isReadOnly());
        QCOMPARE(place->palette().color(QPalette::Base), QColor(Qt::yellow));
        // ... until "是" is chosen; "否" afterwards leaves them open.
        CodeList* postDoctoral = f.list(QStringLiteral("comA0159"));
        postDoctoral->setCurrentIndex(0);
        // The box is opened by the activated signal, which setCurrentIndex() alone does not emit.
        emit postDoctoral->activated(0);
        QVERIFY(!place->isReadOnly());
        QCOMPARE(place->palette().color(QPalette::Base), QColor(Qt::white));
        postDoctoral->setCurrentIndex(1);
        emit postDoctoral->activated(1);
        QVERIFY(!place->isReadOnly());
        // The clearing of the add put today's date into the two date boxes.
        QCOMPARE(f.box(QStringLiteral("txtA0188"))->text(), todayText());
        QCOMPARE(f.box(QStringLiteral("txtA01F14"))->text(), todayText());
        // Gives clear() something to remove and something to spare: the text in txtA0112 must go,
        // while the choice in Combo1 must stay.
        f.list(QStringLiteral("Combo1"))->setShownText(QString::fromUtf8("护照"));
        f.type(QStringLiteral("txtA0112"), QStringLiteral("x"));
        f.window->clear();
        QVERIFY(f.box(QStringLiteral("txtA0112"))->text().isEmpty());
        QCOMPARE(f.list(QStringLiteral("Combo1"))->currentText(), QString::fromUtf8("护照"));
        QVERIFY(f.list(QStringLiteral("comA0104"))->count() > 0);  // items are kept

        // Locking overrides the earlier 是, so the box turns yellow again. Combo1 is left out of
        // the lock.
        f.window->lockPage(true);
        QVERIFY(f.box(QStringLiteral("txtA0101"))->isReadOnly());
        QVERIFY(place->isReadOnly());
        QCOMPARE(place->palette().color(QPalette::Base), QColor(Qt::yellow));
        QVERIFY(!f.list(QStringLiteral("Combo1"))->isLocked());
    }

    // An item consists of a code, "--" and a text. Choosing "1100000--数学" puts only the part after
    // the dashes, 数学, into txtA01F22. The add comes first because the list has no items while the
    // page is locked.
    void choosingACategoryFillsItsText()
    {
        MainWindowFixture f;
        QVERIFY(f.trigger(QStringLiteral("mnuAddnew")));
        CodeList* category = f.list(QStringLiteral("comA01F03"));
        const int index = category->findText(QString::fromUtf8("1100000--数学"));
        QVERIFY(index >= 0);
        category->setCurrentIndex(index);
        emit category->activated(index);
        QCOMPARE(f.box(QStringLiteral("txtA01F22"))->text(), QString::fromUtf8("数学"));
    }

    void longListsCompleteOnAnyPartOfAnItem()
    {
        MainWindowFixture f;
        QVERIFY(f.trigger(QStringLiteral("mnuAddnew")));
        CodeList* nativePlace = f.list(QStringLiteral("comA0111"));
        QCompleter* completer = nativePlace->completer();
        QVERIFY(completer);
        // 北京 stands in the middle of "110000--北京市", so a completer that matched only the start of
        // an item would offer nothing.
        completer->setCompletionPrefix(QString::fromUtf8("北京"));
        QStringList offered;
        for (int row = 0; row < completer->completionModel()->rowCount(); ++row)
            offered << completer->completionModel()->index(row, 0).data().toString();
        QVERIFY2(offered.contains(QString::fromUtf8("110000--北京市")), qPrintable(offered.join(',')));
        // Two lists of the same code set share their items but not their choice.
        f.choose(QStringLiteral("comA0111"), QString::fromUtf8("110000--北京市"));
        QVERIFY(f.list(QStringLiteral("comA0114"))->currentText().isEmpty());
        QCOMPARE(f.list(QStringLiteral("comA0114"))->count(), nativePlace->count());
    }

    // The first add fills the lists, then the page is left and entered again. What is measured is
    // the number of database statements the return costs.
    void listsAreFilledOnlyOnTheFirstVisit()
    {
        MainWindowFixture f;
        QVERIFY(f.trigger(QStringLiteral("mnuAddnew")));
        f.prompter.answers = {true};
        QVERIFY(f.trigger(QStringLiteral("mnuCancelAdd")));
        f.tabs()->setCurrentIndex(1);
        // Taken after page 1 has been opened, so that the statements of that page do not count.
        const int before = f.state.db.statementCount();
        f.tabs()->setCurrentIndex(0);
        QVERIFY(f.trigger(QStringLiteral("mnuAddnew")));
        const int secondVisit = f.state.db.statementCount() - before;
        // Only the expert's row and photo are read again, no code table.
        QVERIFY2(secondVisit <= 2, qPrintable(QString::number(secondVisit)));
        // Few statements alone would also fit lists that had been emptied; the count shows that
        // the items are still there.
        QVERIFY(f.list(QStringLiteral("comA0111"))->count() > 3000);
    }

    void titleRules()
    {
        MainWindowFixture f;
        f.window->setExpertTitle(QString::fromUtf8("王五"));
        QCOMPARE(f.window->windowTitle(), QString::fromUtf8("Qarnet-当前专家王五"));
        // A second name replaces the first and is not appended to it.
        f.window->setExpertTitle(QString::fromUtf8("赵六"));
        QCOMPARE(f.window->windowTitle(), QString::fromUtf8("Qarnet-当前专家赵六"));
        f.window->restorePlainTitle();
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Qarnet"));
        // restorePlainTitle() cuts the title at the "-", so "Qarnet-当前专家赵六" becomes "Qarnet".
        // Cutting at position 0 would leave an empty title, so such a title is not touched.
        f.window->setWindowTitle(QStringLiteral("-x"));
        f.window->restorePlainTitle();
        QCOMPARE(f.window->windowTitle(), QStringLiteral("-x"));  // a "-" at the first place stays
    }

    void exitAsksFirst()
    {
        MainWindowFixture f;
        f.window->show();
        QVERIFY(f.trigger(QStringLiteral("mnuAddnew")));
        f.type(QStringLiteral("txtA0101"), QString::fromUtf8("未保存"));
        // With no as the answer nothing may change: the window stays, saving is still possible and
        // the typed name is kept.
        f.prompter.answers = {false};
        QVERIFY(f.trigger(QStringLiteral("mnuExit")));
        QCOMPARE(f.prompter.last(), QString::fromUtf8("是否要退出系统？"));
        QVERIFY(f.window->isVisible());
        QVERIFY(f.action(QStringLiteral("mnuSave"))->isEnabled());
        QCOMPARE(f.box(QStringLiteral("txtA0101"))->text(), QString::fromUtf8("未保存"));

        // Puts an empty pictemp.jpg in place, so that its removal on closing can be seen.
        QFile temp(f.state.path(QStringLiteral("pictemp.jpg")));
        QVERIFY(temp.open(QIODevice::WriteOnly));
        temp.close();
        f.prompter.answers = {true};
        // Drops the messages shown so far; the comparison below then proves that closing asks
        // exactly once.
        f.prompter.shown.clear();
        // Closes the window directly and not through mnuExit, and the same question must come.
        QVERIFY(f.window->close());
        QCOMPARE(f.prompter.shown, QStringList{QString::fromUtf8("是否要退出系统？")});
        QVERIFY(!f.window->isVisible());
        QVERIFY(!QFile::exists(f.state.path(QStringLiteral("pictemp.jpg"))));
        QVERIFY(!f.state.db.isOpen());
        // Closing does not save: the name typed during the add has left no row.
        QCOMPARE(f.count(QStringLiteral("select count(*) from zja01")), 0);
    }
};

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
