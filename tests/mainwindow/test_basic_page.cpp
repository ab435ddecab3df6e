// Page 0 and the record commands: add, save, the same-name question,
// modify, cancel, delete of a whole expert, the photo, and the column
// treatments of insert and update.
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QFileInfo>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "main_window_fixture.h"
#include "mainwindow/basic_page.h"

using namespace qarnet;
using qarnet::testing::MainWindowFixture;

namespace {

// Each pair names a table holding part of an expert and the column in it that carries the expert's
// key. The delete test walks this list, so a table added to the delete belongs here too, with the
// fixed size of 16 raised along with it.
const char* const kExpertTables[16][2] = {
    {"zja01", "a0100"},     {"zja02", "a0200"},       {"zja06", "a0600"},     {"zja08", "a0800"},
    {"zja11", "a1100"},     {"zja14", "a1400"},       {"zja36", "a3600"},     {"zja37", "a3700"},
    {"zja48", "a4800"},     {"zjzj01", "zjzj0100"},   {"zjzj02", "zjzj0200"}, {"zjzj03", "zjzj0300"},
    {"zjzj04", "zjzj0400"}, {"tbl_cdkyxm", "a0100"},  {"tbl_xshy", "a0100"},  {"tbl_cj", "a0100"},
};

// The format is given explicitly, so the file is a JPEG however its extension is spelled. The path
// is returned so that a call can initialise the variable the test later scripts as the chosen
// file.
QString writeJpeg(const QString& path, const QColor& colour)
{
    QImage image(40, 50, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "JPG");
    return path;
}

// Gives access to methods of the page that no menu item calls directly, such as upZjA01. The
// result is null if page 0 is of another type.
BasicPage* basicPage(MainWindowFixture& f)
{
    return dynamic_cast<BasicPage*>(f.window->page(0));
}

}  // namespace

// Each slot builds its own MainWindowFixture, hence its own folder and database, so keys, messages
// and the edit state start afresh and the slots do not depend on their order.
class BasicPageTest : public QObject {
    Q_OBJECT
private slots:
    void addAndSaveMakesTheNewExpertCurrent()
    {
        MainWindowFixture f;
        const qint64 key = f.addExpert(QString::fromUtf8("张三"));
        QVERIFY(key > 0);
        // Comparing the whole list also proves that the same-name question was not asked: no other
        // expert has this name yet.
        QCOMPARE(f.prompter.shown, QStringList{QString::fromUtf8("增加基本信息完成")});
        QCOMPARE(f.window->windowTitle(), QString::fromUtf8("Qarnet-当前专家张三"));
        // A successful save ends the editing. The toolbar has actions of its own, so their state
        // is checked beside that of the menu item.
        QVERIFY(!f.action(QStringLiteral("mnuSave"))->isEnabled());
        QVERIFY(!f.action(QStringLiteral("Toolbar1Button3"))->isEnabled());
        QVERIFY(f.action(QStringLiteral("Toolbar1Button1"))->isEnabled());
        QVERIFY(f.box(QStringLiteral("txtA0101"))->isReadOnly());
        QSqlQuery row = f.state.db.select(QStringLiteral("select A0101, A0104, A01F98, A0107 from zja01 where A0100 = ?"), {key}).value();
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), QString::fromUtf8("张三"));
        // Only the part before the two dashes is stored: "1--男性" becomes 1 and "01--两院院士" becomes
        // 01, with its leading zero kept because the value is text.
        QCOMPARE(row.value(1).toString(), QStringLiteral("1"));
        QCOMPARE(row.value(2).toString(), QStringLiteral("01"));
        QCOMPARE(row.value(3).toString(), QStringLiteral("19650312"));
    }

    void sameNameQuestion()
    {
        MainWindowFixture f;
        // The first expert of this name is saved without a question; it is there to provoke one
        // for the next.
        const qint64 first = f.addExpert(QString::fromUtf8("王五"));
        // OK stores a second expert of that name and makes it current.
        f.prompter.reset();
        f.prompter.answers = {true};
        const qint64 second = f.addExpert(QString::fromUtf8("王五"));
        QCOMPARE(f.prompter.shown, (QStringList{QString::fromUtf8("系统中已经存在具有相同姓名的专家，是否继续？"),
                                                QString::fromUtf8("增加基本信息完成")}));
        // The key returned must belong to the new row. Finding the expert again by name alone
        // could give the older one.
        QVERIFY(second > first);
        QCOMPARE(f.count(QStringLiteral("select count(*) from zja01")), 2);

        // Cancel writes nothing, shows no completion, leaves the title and goes idle.
        f.prompter.reset();
        f.prompter.answers = {false};
        QVERIFY(f.trigger(QStringLiteral("mnuAddnew")));
        // Taken after the add has begun, because starting an add on page 0 already changes the
        // title. Taken earlier, it would still name the previous expert.
        const QString titleDuringAdd = f.window->windowTitle();
        f.fillBasicPage(QString::fromUtf8("王五"));
        QVERIFY(f.trigger(QStringLiteral("mnuSave")));
        QCOMPARE(f.prompter.shown, QStringList{QString::fromUtf8("系统中已经存在具有相同姓名的专家，是否继续？")});
        QCOMPARE(f.count(QStringLiteral("select count(*) from zja01")), 2);
        QCOMPARE(f.window->windowTitle(), titleDuringAdd);
        // The add had already cleared the current expert, and refusing the question does not bring
        // the earlier one back.
        QCOMPARE(f.state.currentExpertKey, 0);
        QVERIFY(!f.action(QStringLiteral("mnuSave"))->isEnabled());
        QVERIFY(f.box(QStringLiteral("txtA0101"))->isReadOnly());
        // The typed name stays visible though the page is locked. This differs from the cancel
        // command, which empties the page.
        QCOMPARE(f.box(QStringLiteral("txtA0101"))->text(), QString::fromUtf8("王五"));
    }

    void nameWithLeadingBlanksBecomesCurrentWithItsOwnKey()
    {
        MainWindowFixture f;
        const qint64 older = f.addExpert(QString::fromUtf8("李明"));
        f.prompter.reset();
        const qint64 newer = f.addExpert(QString::fromUtf8("  李明"));
        // The two names differ only in their leading blanks, so a lookup by trimmed name could
        // pick the older row and make the wrong expert current.
        QVERIFY(newer != older);
        QCOMPARE(f.state.db.scalar(QStringLiteral("select A0101 from zja01 where A0100 = ?"), {newer}).value().toString(),
                 QString::fromUtf8("  李明"));
        QCOMPARE(f.window->windowTitle(), QString::fromUtf8("Qarnet-当前专家  李明"));
    }

    void refusalsOfTheCommands()
    {
        MainWindowFixture f;
        // trigger() returns true here because the item is enabled; the refusal comes from the
        // command's handler and shows only as a message.
        QVERIFY(f.trigger(QStringLiteral("mnuUpdate")));
        QCOMPARE(f.prompter.last(), QString::fromUtf8("没有选定记录，无法进行修改操作"));
        QVERIFY(f.trigger(QStringLiteral("mnuDelete")));
        QCOMPARE(f.prompter.last(), QString::fromUtf8("专家基本信息为空,请通过信息查询选定专家后,进行删除操作！！！"));
        // On a page other than the first, an add creates a record belonging to an expert, so it is
        // refused while none is current. Save stays disabled, which shows that no editing has
        // begun.
        f.tabs()->setCurrentIndex(3);
        QVERIFY(f.trigger(QStringLiteral("mnuAddnew")));
        QCOMPARE(f.prompter.last(), QString::fromUtf8(
            "专家基本信息为空,请先录入专家基本信息或通过信息查询选定专家后,进行其它操作"));
        QVERIFY(!f.action(QStringLiteral("mnuSave"))->isEnabled());
        f.tabs()->setCurrentIndex(0);

        f.addExpert(QString::fromUtf8("赵六"));
        // The save selects no record: the page must be shown again first.
        f.prompter.reset();
        QVERIFY(f.trigger(QStringLiteral("mnuUpdate")));
        QCOMPARE(f.prompter.last(), QString::fromUtf8("没有选定记录，无法进行修改操作"));
        // Leaving page 0 and coming back reads the current expert again, and only then is a record
        // selected for modifying. Other tests below use the same two steps before mnuUpdate.
        f.tabs()->setCurrentIndex(1);
        f.tabs()->setCurrentIndex(0);
        QVERIFY(f.trigger(QStringLiteral("mnuUpdate")));
        // Add and Modify are disabled while editing; their handlers still refuse.
        f.window->addCommand();
        // The handler was called directly, since trigger() gives up on a disabled item and would
        // never reach this refusal.
        QCOMPARE(f.prompter.last(), QString::fromUtf8("修改记录操作没有完成,请保存信息后进行信息的添加!!!!"));
        f.window->modifyCommand();
        QCOMPARE(f.prompter.last(), QString::fromUtf8("新增信息操作没有完成,请保存信息后进行信息的修改!!!!"));
        // Delete stays enabled during editing, unlike Add and Modify, so its handler alone keeps
        // an unsaved record from being deleted.
        QVERIFY(f.trigger(QStringLiteral("mnuDelete")));
        QCOMPARE(f.prompter.last(), QString::fromUtf8("新增或修改的信息没有保存，请保存后进行其它操作！！！"));
    }

    void subRecordsAreNeverSavedWithoutAnExpert()
    {
        MainWindowFixture f;
        f.addExpert(QString::fromUtf8("初始化前"));
        f.tabs()->setCurrentIndex(4);
        QVERIFY(f.trigger(QStringLiteral("mnuAddnew")));
        // The database is emptied while the add is in progress; the page is typed again.
        f.prompter.reset();
        // The initialisation is allowed in the middle of an add. It sets the current key to 0 but
        // leaves the edit state on, which is how a save without an expert can come about at all.
        QVERIFY(f.trigger(QStringLiteral("mnuInit")));
        QCOMPARE(f.state.currentExpertKey, 0);
        f.type(QStringLiteral("txtA1107"), QStringLiteral("200001"));
        f.type(QStringLiteral("txtA1111"), QStringLiteral("200012"));
        f.type(QStringLiteral("txtA1114"), QString::fromUtf8("培训单位"));
        QVERIFY(f.trigger(QStringLiteral("mnuSave")));
        QCOMPARE(f.prompter.last(), QString::fromUtf8(
            "专家基本信息为空,请先录入专家基本信息或通过信息查询选定专家后,进行其它操作"));
        // A row written here would carry no valid expert's key and could not be reached from any
        // expert.
        QCOMPARE(f.count(QStringLiteral("select count(*) from zja11")), 0);
        // The refused save leaves the add open, so what was typed can still be saved or cancelled.
        QVERIFY(f.action(QStringLiteral("mnuSave"))->isEnabled());
    }

    void addOnPageZeroLeavesNoExpertCurrentUntilSaved()
    {
        MainWindowFixture f;
        f.addExpert(QString::fromUtf8("孙七"));
        QVERIFY(f.trigger(QStringLiteral("mnuAddnew")));
        // The key is cleared as soon as the add begins, so nothing done before the save can touch
        // the expert shown previously.
        QCOMPARE(f.state.currentExpertKey, 0);
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Qarnet"));
        QVERIFY(f.box(QStringLiteral("txtA0101"))->text().isEmpty());
        // Delete during an add on page 0: no expert is current yet.
        QVERIFY(f.trigger(QStringLiteral("mnuDelete")));
        // This is the message for a missing expert, not the one for unsaved changes: the check for
        // a current expert comes first. During a modify the key is set, and the other message
        // appears.
        QCOMPARE(f.prompter.last(), QString::fromUtf8("专家基本信息为空,请通过信息查询选定专家后,进行删除操作！！！"));
    }

    void modifyAndCancel()
    {
        MainWindowFixture f;
        const qint64 key = f.addExpert(QString::fromUtf8("周八"));
        // Selects the saved expert, without which the modify would be refused.
        f.tabs()->setCurrentIndex(1);
        f.tabs()->setCurrentIndex(0);
        QVERIFY(f.trigger(QStringLiteral("mnuUpdate")));
        QVERIFY(!f.box(QStringLiteral("txtA0101"))->isReadOnly());
        // A changed name is typed so that the later look into the table can tell whether the
        // cancel wrote it.
        f.type(QStringLiteral("txtA0101"), QString::fromUtf8("周八改"));
        // Cancel answered Cancel: still editing.
        f.prompter.answers = {false};
        QVERIFY(f.trigger(QStringLiteral("mnuCancelAdd")));
        QVERIFY(f.action(QStringLiteral("mnuSave"))->isEnabled());
        // Cancel answered OK: idle, page emptied and locked, nothing written.
        f.prompter.answers = {true};
        QVERIFY(f.trigger(QStringLiteral("mnuCancelAdd")));
        QVERIFY(!f.action(QStringLiteral("mnuSave"))->isEnabled());
        QVERIFY(f.action(QStringLiteral("Toolbar1Button2"))->isEnabled());
        QVERIFY(f.box(QStringLiteral("txtA0101"))->text().isEmpty());
        QVERIFY(f.box(QStringLiteral("txtA0101"))->isReadOnly());
        QCOMPARE(f.state.db.scalar(QStringLiteral("select A0101 from zja01 where A0100 = ?"), {key}).value().toString(),
                 QString::fromUtf8("周八"));

        // A saved modify updates the row; the title keeps the old name.
        f.tabs()->setCurrentIndex(1);
        f.tabs()->setCurrentIndex(0);
        // The cancel emptied the page but kept the expert current, so showing the page again
        // brings back the stored name.
        QCOMPARE(f.box(QStringLiteral("txtA0101"))->text(), QString::fromUtf8("周八"));
        QVERIFY(f.trigger(QStringLiteral("mnuUpdate")));
        f.type(QStringLiteral("txtA0101"), QString::fromUtf8("周八改"));
        QVERIFY(f.trigger(QStringLiteral("mnuSave")));
        QCOMPARE(f.state.db.scalar(QStringLiteral("select A0101 from zja01 where A0100 = ?"), {key}).value().toString(),
                 QString::fromUtf8("周八改"));
        QCOMPARE(f.window->windowTitle(), QString::fromUtf8("Qarnet-当前专家周八"));
        // The modify must update the existing row; an insert under a new key would make the count
        // 2.
        QCOMPARE(f.count(QStringLiteral("select count(*) from zja01")), 1);
    }

    void deleteRemovesTheWholeExpert()
    {
        MainWindowFixture f;
        const qint64 kept = f.addExpert(QString::fromUtf8("留下"));
        f.prompter.reset();
        const qint64 key = f.addExpert(QString::fromUtf8("删除"));
        // zja01 is skipped because addExpert has already written its rows. The other 15 tables get
        // one row for each of the two experts, so the test can tell a delete by key from one that
        // empties whole tables.
        for (const auto& table : kExpertTables) {
            if (QLatin1String(table[0]) == QLatin1String("zja01"))
                continue;
            for (const qint64 owner : {key, kept})
                QVERIFY(f.state.db.exec(QStringLiteral("insert into %1 (%2) values (?)")
                                            .arg(QLatin1String(table[0]), QLatin1String(table[1])), {owner}));
        }
        // Cancel deletes nothing but still empties the page.
        f.prompter.answers = {false};
        QVERIFY(f.trigger(QStringLiteral("mnuDelete")));
        QVERIFY(f.prompter.last().startsWith(QString::fromUtf8("您正准备删除一条基本信息")));
        QVERIFY(f.prompter.last().contains(QStringLiteral("\r\n")));
        QCOMPARE(f.count(QStringLiteral("select count(*) from zja02 where a0200 = ?"), {key}), 1);
        QVERIFY(f.box(QStringLiteral("txtA0101"))->text().isEmpty());
        // Emptying the page does not drop the expert. The key stays set, and that is what the next
        // delete works from, although the page shows nothing.
        QCOMPARE(f.state.currentExpertKey, key);

        f.prompter.answers = {true};
        QVERIFY(f.trigger(QStringLiteral("mnuDelete")));
        for (const auto& table : kExpertTables) {
            const QString sql = QStringLiteral("select count(*) from %1 where %2 = ?")
                                    .arg(QLatin1String(table[0]), QLatin1String(table[1]));
            QCOMPARE(f.count(sql, {key}), 0);
            // The other expert must keep exactly one row in each table, so a delete that lacks its
            // condition or uses a wrong column fails here.
            QCOMPARE(f.count(sql, {kept}), 1);
        }
        QCOMPARE(f.state.currentExpertKey, 0);
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Qarnet"));
        QVERIFY(f.box(QStringLiteral("txtA0101"))->text().isEmpty());
        // The photo test expects this file once a stored picture has been opened; after a delete
        // no such file may remain.
        QVERIFY(!QFile::exists(f.state.path(QStringLiteral("pictemp.jpg"))));
    }

    void deleteIsAllOrNothing()
    {
        MainWindowFixture f;
        const qint64 key = f.addExpert(QString::fromUtf8("整体"));
        QVERIFY(f.state.db.exec(QStringLiteral("insert into zja02 (a0200) values (?)"), {key}));
        // A table that refuses deletes makes the whole delete fail.
        QVERIFY(f.state.db.exec(QStringLiteral(
            "create trigger refuse before delete on tbl_cj begin select raise(abort, 'locked'); end")));
        // SQLite runs a trigger once for each affected row. Without a row for this expert in
        // tbl_cj it would not fire, and the delete would succeed.
        QVERIFY(f.state.db.exec(QStringLiteral("insert into tbl_cj (a0100) values (?)"), {key}));
        f.prompter.answers = {true};
        QVERIFY(f.trigger(QStringLiteral("mnuDelete")));
        QVERIFY(f.prompter.last().contains(QString::fromUtf8("删除专家失败")));
        // raise(abort) undoes only the failing statement, not deletes made before it in the same
        // transaction. That both rows are still there shows that the command rolls back the whole
        // of it.
        QCOMPARE(f.count(QStringLiteral("select count(*) from zja01 where a0100 = ?"), {key}), 1);
        QCOMPARE(f.count(QStringLiteral("select count(*) from zja02 where a0200 = ?"), {key}), 1);
        QCOMPARE(f.state.currentExpertKey, key);
    }

    void insertAndUpdateTakeColumnsDifferently()
    {
        MainWindowFixture f;
        QVERIFY(f.trigger(QStringLiteral("mnuAddnew")));
        f.fillBasicPage(QString::fromUtf8("钱九"));
        // The quote and the comma are the characters the two treatments handle differently; the
        // blanks in the next box show the trimming.
        f.type(QStringLiteral("txtA0112"), QStringLiteral("O'Hara,x"));
        f.type(QStringLiteral("txtA01F15"), QString::fromUtf8("  研究所,一室  "));
        QVERIFY(f.trigger(QStringLiteral("mnuSave")));
        const qint64 key = f.state.currentExpertKey;
        // A column name cannot be bound as a parameter, so it is put into the text; the key is
        // bound as usual.
        auto column = [&](const char* name) {
            return f.state.db.scalar(QStringLiteral("select %1 from zja01 where A0100 = ?").arg(QLatin1String(name)), {key}).value()
                .toString();
        };
        QCOMPARE(column("A0112"), QStringLiteral("O'Hara,x"));        // as typed on insert
        QCOMPARE(column("A01F15"), QString::fromUtf8("研究所一室"));    // trimmed, then stripped

        // The update strips A0112 and takes A0144 as typed.
        BasicPage* page = basicPage(f);
        f.type(QStringLiteral("txtA0144"), QStringLiteral("1990,01"));
        f.type(QStringLiteral("txtA0102"), QStringLiteral("Q'J"));
        // Called directly, without mnuUpdate or mnuSave. It writes the boxes as they stand to the
        // current expert's row, and A0112 still holds the text typed before the insert.
        QVERIFY(page->upZjA01());
        // The same text that the insert stored unchanged, "O'Hara,x", loses its quote and comma on
        // the update.
        QCOMPARE(column("A0112"), QStringLiteral("OHarax"));
        QCOMPARE(column("A0144"), QStringLiteral("1990,01"));
        QCOMPARE(column("A0102"), QStringLiteral("Q'J"));
    }

    void storedCodesAreShownAgain()
    {
        MainWindowFixture f;
        QVERIFY(f.trigger(QStringLiteral("mnuAddnew")));
        f.fillBasicPage(QString::fromUtf8("吴十"));
        f.choose(QStringLiteral("comA0111"), QString::fromUtf8("110000--北京市"));
        // This item has no code before its text, so it must come back without the two dashes as
        // well.
        f.choose(QStringLiteral("comA0159"), QString::fromUtf8("否"));
        f.type(QStringLiteral("txtA01F22"), QString::fromUtf8("自定义类别"));
        QVERIFY(f.trigger(QStringLiteral("mnuSave")));
        const qint64 key = f.state.currentExpertKey;
        // Written past the page, because the list itself offers no item for this code.
        QVERIFY(f.state.db.exec(QStringLiteral("update zja01 set A0117 = '77' where A0100 = ?"), {key}));
        // The page must be read from the table again; otherwise the lists would only show what was
        // chosen a moment ago.
        f.tabs()->setCurrentIndex(1);
        f.tabs()->setCurrentIndex(0);
        QCOMPARE(f.list(QStringLiteral("comA0111"))->currentText(), QString::fromUtf8("110000--北京市"));
        QCOMPARE(f.list(QStringLiteral("comA0104"))->currentText(), QString::fromUtf8("1--男性"));
        QCOMPARE(f.list(QStringLiteral("comA0159"))->currentText(), QString::fromUtf8("否"));
        QCOMPARE(f.box(QStringLiteral("txtA01F22"))->text(), QString::fromUtf8("自定义类别"));
        QVERIFY(f.list(QStringLiteral("comA0117"))->currentText().isEmpty());  // unknown code shows nothing
        QCOMPARE(f.state.currentExpertName, QString::fromUtf8("吴十"));
    }

    void keysAbove32767AreShownLikeAnyOther()
    {
        MainWindowFixture f;
        // Put in by SQL, as adding experts one by one would not get this far. 32767 is the largest
        // signed 16-bit number: cut to 16 bits, 70000 would become 4464 and miss the row.
        QVERIFY(f.state.db.exec(QStringLiteral("insert into zja01 (A0100, A0101) values (70000, ?)"), {QString::fromUtf8("大号")}));
        f.window->openExpert(70000);
        QCOMPARE(f.box(QStringLiteral("txtA0101"))->text(), QString::fromUtf8("大号"));
        QCOMPARE(f.window->windowTitle(), QString::fromUtf8("Qarnet-当前专家大号"));
        // Works without the detour over another tab, because openExpert shows the page and so
        // selects the record.
        QVERIFY(f.trigger(QStringLiteral("mnuUpdate")));
        f.fillBasicPage(QString::fromUtf8("大号改"));
        QVERIFY(f.trigger(QStringLiteral("mnuSave")));
        QCOMPARE(f.state.db.scalar(QStringLiteral("select A0101 from zja01 where A0100 = 70000")).value().toString(),
                 QString::fromUtf8("大号改"));
    }

    void photoIsStoredWithTheNewKeyAndShownAfterRestart()
    {
        QTemporaryDir pictures;
        const QString photo = writeJpeg(pictures.filePath(QStringLiteral("portrait.JPG")), Qt::red);
        qint64 key = 0;
        // Declared outside the block so that the folder outlives the first window; the second
        // fixture is given the same path and finds the same database.
        qarnet::testing::AppFolder folder;
        {
            MainWindowFixture f(folder.path());
            QVERIFY(f.trigger(QStringLiteral("mnuAddnew")));
            f.fillBasicPage(QString::fromUtf8("郑一"));
            f.prompter.files = {photo};
            QVERIFY(f.trigger(QStringLiteral("mnuImportImg")));
            QVERIFY(f.prompter.fileFilters.last().contains(QStringLiteral("*.JPG")));
            QVERIFY(f.prompter.fileFilters.last().startsWith(QString::fromUtf8("jpg 文件")));
            // The picture appears as soon as it is chosen, before anything is saved.
            QVERIFY(!f.window->findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());
            QVERIFY(f.trigger(QStringLiteral("mnuSave")));
            key = f.state.currentExpertKey;
            // The new expert's photo stays shown after the save.
            QVERIFY(!f.window->findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());
            // length() counts bytes for a blob, so both it and A4827 must equal the size of the
            // file. The key matters too: the expert had none when the photo was chosen, so the row
            // can only be written after the insert.
            QSqlQuery row = f.state.db.select(QStringLiteral("select A4807, A4827, length(A4804) from zja48 where A4800 = ?"), {key}).value();
            QVERIFY(row.next());
            QCOMPARE(row.value(0).toString(), QStringLiteral("1"));
            QCOMPARE(row.value(1).toLongLong(), QFileInfo(photo).size());
            QCOMPARE(row.value(2).toLongLong(), QFileInfo(photo).size());
            // The save uses up the chosen path, so a later save does not take the same file again.
            QVERIFY(f.window->editState().photoPath.isEmpty());
            // Scripts the answer to a question asked on closing.
            f.prompter.answers = {true};
            f.window->close();
        }
        MainWindowFixture again(folder.path());
        // No file was chosen in this window, so the picture can only come from what the first one
        // left in the folder.
        again.window->openExpert(key);
        QVERIFY(QFile::exists(again.state.path(QStringLiteral("pictemp.jpg"))));
        QVERIFY(!again.window->findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());
        // Showing a stored photo does not count as choosing one, so an update will not write it
        // again.
        QCOMPARE(again.window->editState().photoPath, QString());
    }

    void photoChoiceIsDiscardedByAClearingOrACancel()
    {
        QTemporaryDir pictures;
        const QString photo = writeJpeg(pictures.filePath(QStringLiteral("a.jpeg")), Qt::blue);
        MainWindowFixture f;
        // Chosen while idle, then the page is left: nobody gets it.
        f.prompter.files = {photo};
        // A picture may be chosen while nothing is being edited. It is then only remembered in the
        // edit state, without belonging to anyone.
        QVERIFY(f.trigger(QStringLiteral("mnuImportImg")));
        QCOMPARE(f.window->editState().photoPath, photo);
        f.tabs()->setCurrentIndex(2);
        f.tabs()->setCurrentIndex(0);
        QVERIFY(f.window->editState().photoPath.isEmpty());
        // If the path had survived the change of tab, this save would have given the picture to
        // the new expert.
        f.addExpert(QString::fromUtf8("无照片"));
        QCOMPARE(f.count(QStringLiteral("select count(*) from zja48")), 0);
        // Chosen during an add that is cancelled.
        QVERIFY(f.trigger(QStringLiteral("mnuAddnew")));
        f.prompter.files = {photo};
        QVERIFY(f.trigger(QStringLiteral("mnuImportImg")));
        f.prompter.answers = {true};
        QVERIFY(f.trigger(QStringLiteral("mnuCancelAdd")));
        QVERIFY(f.window->editState().photoPath.isEmpty());
    }

    void aFileThatIsNoPictureIsRefused()
    {
        QTemporaryDir pictures;
        const QString fake = pictures.filePath(QStringLiteral("fake.jpg"));
        QFile file(fake);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The name has the right extension, so only an attempt to read the content can find out
        // that this is no picture.
        file.write("not a picture");
        file.close();
        MainWindowFixture f;
        f.prompter.files = {fake};
        QVERIFY(f.trigger(QStringLiteral("mnuImportImg")));
        QVERIFY(f.prompter.last().contains(QString::fromUtf8("不是可以读取的图片")));
        QVERIFY(f.window->editState().photoPath.isEmpty());
    }

    void leavingBoxesFillTheirNeighbours()
    {
        MainWindowFixture f;
        // Sends the event straight to the box, so the test does not depend on the window being
        // active. sendEvent returns after the handler has run, and the result can be checked at
        // once.
        auto leave = [](QWidget* box) {
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(box, &out);
        };
        QVERIFY(f.trigger(QStringLiteral("mnuAddnew")));
        f.type(QStringLiteral("txtA0101"), QString::fromUtf8("张三"));
        leave(f.box(QStringLiteral("txtA0101")));
        // 张 gives Zh and 三 gives S: an initial written with two letters is kept as two.
        QCOMPARE(f.box(QStringLiteral("txtA0102"))->text(), QStringLiteral("ZhS"));
        // Even while the page is locked the department is copied to the filling unit.
        f.prompter.answers = {true};
        QVERIFY(f.trigger(QStringLiteral("mnuCancelAdd")));
        // setText works on a read-only box as well, which lets the test change the text of the
        // locked page.
        f.type(QStringLiteral("txtA01F15"), QString::fromUtf8("研究院"));
        leave(f.box(QStringLiteral("txtA01F15")));
        QCOMPARE(f.box(QStringLiteral("txtA01F99"))->text(), QString::fromUtf8("研究院"));
    }

    // A box's maximum limits what the operator types, never what the page
    // puts into it: stored texts, initials and category texts stay whole.
    void maximumsLimitOnlyTyping()
    {
        MainWindowFixture f;
        QVERIFY(f.trigger(QStringLiteral("mnuAddnew")));
        QLineEdit* name = f.box(QStringLiteral("txtA0101"));
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
        QCOMPARE(name->text(), QStringLiteral("abcdefghijklmnopqr"));  // 18
        // Text committed by an input method keeps what fits, as typing does.
        QLineEdit* place = f.box(QStringLiteral("txtA0112"));  // at most 10
        place->setFocus();
        QTest::keyClicks(place, QStringLiteral("abcde"));
        QInputMethodEvent commit;
        // An input method delivers its text in one piece and not key by key. Five characters are
        // already there and the box takes ten, so of these seven the first five are kept and the
        // last two dropped.
        commit.setCommitString(QString::fromUtf8("一二三四五六七"));
        QCoreApplication::sendEvent(place, &commit);
        QCOMPARE(place->text(), QString::fromUtf8("abcde一二三四五"));

        f.type(QStringLiteral("txtA0101"), QString::fromUtf8("张少山志"));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(name, &out);
        // Each of the four names' characters has a two-letter initial, which makes eight letters,
        // set by the page and therefore not cut.
        QCOMPARE(f.box(QStringLiteral("txtA0102"))->text(), QStringLiteral("ZhShShZh"));

        CodeList* category = f.list(QStringLiteral("comA01F03"));
        const int index = category->findText(QString::fromUtf8("1201099--信息科学与系统科学基础学科其他学科"));
        QVERIFY(index >= 0);
        category->setCurrentIndex(index);
        // QComboBox emits activated only for a choice made by the user, so the test emits it after
        // setting the index. The text behind the code then goes into txtA01F22.
        emit category->activated(index);
        QCOMPARE(f.box(QStringLiteral("txtA01F22"))->text(), QString::fromUtf8("信息科学与系统科学基础学科其他学科"));
        f.fillBasicPage(QString::fromUtf8("张少山志"));
        QVERIFY(f.trigger(QStringLiteral("mnuSave")));
        const qint64 key = f.state.currentExpertKey;
        auto column = [&](const char* column) {
            return f.state.db.scalar(QStringLiteral("select %1 from zja01 where A0100 = ?").arg(QLatin1String(column)), {key}).value()
                .toString();
        };
        QCOMPARE(column("A0102"), QStringLiteral("ZhShShZh"));
        QCOMPARE(column("A01F22"), QString::fromUtf8("信息科学与系统科学基础学科其他学科"));

        // A longer stored text (an imported one) is shown whole and kept by an update.
        const QString longUnit = QString::fromUtf8("某某省某某市某某区某某街道某某研究院某某研究所第一研究室第二课题组");
        // Makes sure the sample, 33 characters long, really exceeds the limit of 30 that the test
        // relies on. A shorter text would prove nothing.
        QVERIFY(longUnit.size() > 30);
        // Stored by SQL, because typing could not bring so long a text into the box.
        QVERIFY(f.state.db.exec(QStringLiteral("update zja01 set A0157 = ? where A0100 = ?"), {longUnit, key}));
        f.tabs()->setCurrentIndex(1);
        f.tabs()->setCurrentIndex(0);
        QLineEdit* unit = f.box(QStringLiteral("txtA0157"));
        QCOMPARE(unit->text(), longUnit);
        QVERIFY(f.trigger(QStringLiteral("mnuUpdate")));
        // Nothing was typed in between, so this save writes back exactly what the page loaded; a
        // text cut on loading would be lost here for good.
        QVERIFY(f.trigger(QStringLiteral("mnuSave")));
        QCOMPARE(column("A0157"), longUnit);
        // Typing cannot lengthen it; deleting shortens it as usual.
        QVERIFY(f.trigger(QStringLiteral("mnuUpdate")));
        unit->setFocus();
        // Puts the cursor at the end with nothing selected. With a selection, the x would replace
        // text instead of lengthening it, and Backspace would remove more than the last character.
        unit->end(false);
        QTest::keyClicks(unit, QStringLiteral("x"));
        QCOMPARE(unit->text(), longUnit);
        QTest::keyClick(unit, Qt::Key_Backspace);
        QCOMPARE(unit->text(), longUnit.chopped(1));
        QTest::keyClicks(unit, QStringLiteral("x"));
        // After one deletion 32 characters are left, still above the maximum, so the key is
        // refused again.
        QCOMPARE(unit->text(), longUnit.chopped(1));
    }

    // Each party's joining date has its own caption beside it.
    void partyDatesHaveTheirCaptions()
    {
        MainWindowFixture f;
        for (const char* name : {"txtA0144", "txtA0144A", "txtA0144B"}) {
            QLineEdit* box = f.box(QLatin1String(name));
            QVERIFY(box);
            QStringList captions;
            // The buddy link ties a label to its box, so the test finds the caption without
            // knowing the layout. A box with no linked label, or with two, fails the comparison
            // below.
            for (const QLabel* label : f.window->findChildren<QLabel*>())
                if (label->buddy() == box)
                    captions << label->text();
            QCOMPARE(captions, QStringList{QString::fromUtf8("加入时间")});
        }
    }
};

QTEST_MAIN(BasicPageTest)
#include "test_basic_page.moc"
