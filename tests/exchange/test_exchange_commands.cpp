// The exchange commands as the operator meets them: the main window's menus,
// the chooser Dialog in both modes, the messages and the folders written.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "main_window_fixture.h"
#include "exchange/export_commands.h"
#include "exchange_fixture.h"

using namespace qarnet;
using namespace qarnet::testing;

namespace {

// Runs `step` on the submitting-unit chooser once it is shown modally.
void onChooser(const std::function<void(QDialog*)>& step)
{
    // Arrange the step before the menu item is triggered: a modal dialog keeps the trigger from
    // returning until it is closed.
    whenModalShown<QDialog>(QStringLiteral("Dialog"), step);
}

void choose(QDialog* dialog, const QString& unit)
{
    // The text is typed, not picked from the list, so a unit that the list does not hold can be
    // tried as well.
    dialog->findChild<QComboBox*>(QStringLiteral("comA01F99"))->setEditText(unit);
    dialog->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
}

// The row goes straight into the database, past the window, so no expert becomes the current one.
qint64 addUnitExpert(MainWindowFixture& w, const QString& name, const QString& unit)
{
    return insertRow(w.state.db, QStringLiteral("zja01"), {QStringLiteral("A0101"), QStringLiteral("A01F99")}, {name, unit});
}

// For the base 张三 this gives 导入导出文件/张三的导出文件; the exchange file inside bears the same name with
// .xml added.
QString exportFolderOf(MainWindowFixture& w, const QString& base)
{
    return w.folder.filePath(QStringLiteral("导入导出文件/") + base + QStringLiteral("的导出文件"));
}

// Compared in full, so wording and punctuation must stay equal to the program's message.
const QString kSaveFirst = QStringLiteral("请先保存信息,然后后进行专家信息的输出!!!");

}  // namespace

// Each test builds its own main window and data folder, so no test depends on what an earlier one
// left.
class TestExchangeCommands : public QObject {
    Q_OBJECT
private slots:
    void refusals();
    void exportCurrentExpertReplacesFolder();
    void exportByUnitThroughChooser();
    void exportByUnitWhileEditing();
    void outputModeDoesNotOutliveChooser();
    void importThroughMenu();
};

void TestExchangeCommands::refusals()
{
    MainWindowFixture w;
    QVERIFY(w.opened);
    QVERIFY(w.trigger(QStringLiteral("mnu_Export")));
    QCOMPARE(w.prompter.last(), QStringLiteral("没有选定专家,请选定专家后进行专家信息的导出"));
    // Adding an expert puts the window into editing, the state in which the three commands below
    // must refuse.
    QVERIFY(w.trigger(QStringLiteral("mnuAddnew")));
    w.prompter.reset();
    for (const QString& item : {QStringLiteral("mnu_Export"), QStringLiteral("mnuExpZjForDW")}) {
        w.action(item)->trigger();
        QCOMPARE(w.prompter.last(), kSaveFirst);
    }
    // The file is queued so that a chooser opened too early would take it; the list still holding
    // one entry proves the refusal came first.
    w.prompter.files << w.folder.filePath(QStringLiteral("any.xml"));
    w.action(QStringLiteral("mnuImport"))->trigger();
    QCOMPARE(w.prompter.last(), QStringLiteral("请先保存信息,然后再导入专家信息"));
    QCOMPARE(w.prompter.files.size(), 1);  // no file was asked for
    // A refused export must stop before it makes its folder.
    QVERIFY(!QFileInfo::exists(w.folder.filePath(QStringLiteral("导入导出文件"))));
}

void TestExchangeCommands::exportCurrentExpertReplacesFolder()
{
    MainWindowFixture w;
    QVERIFY(w.opened);
    const qint64 key = w.addExpert(QStringLiteral("张三"));
    QVERIFY(key > 0);
    w.prompter.reset();
    // No expert is chosen here: the one just added through the window is already current.
    QVERIFY(w.trigger(QStringLiteral("mnu_Export")));
    const QString folder = exportFolderOf(w, QStringLiteral("张三"));
    const QString file = folder + QStringLiteral("/张三的导出文件.xml");
    QCOMPARE(w.prompter.shown, QStringList{QStringLiteral("专家信息输出到") + QDir::toNativeSeparators(file)});
    QVERIFY(readBytes(file).contains("fieldvalue=\"张三\""));
    // A picture as an earlier export might have left it. This expert has no picture, so after the
    // second export the folder must hold the XML file alone.
    writeBytes(folder + QStringLiteral("/旧照片1.jpg"), samplePhoto());
    QVERIFY(w.trigger(QStringLiteral("mnu_Export")));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("张三的导出文件.xml")});
    QCOMPARE(w.state.currentExpertKey, key);
}

void TestExchangeCommands::exportByUnitThroughChooser()
{
    MainWindowFixture w;
    QVERIFY(w.opened);
    // The apostrophe would end a text literal if the unit were pasted into an SQL statement, so it
    // tests the chooser's list, the search and the file names together.
    const QString unit = QStringLiteral("单位'甲");
    const QList<qint64> keys{addUnitExpert(w, QStringLiteral("甲一"), unit), addUnitExpert(w, QStringLiteral("甲二"), unit),
                             addUnitExpert(w, QStringLiteral("甲三"), unit)};
    addUnitExpert(w, QStringLiteral("乙一"), QStringLiteral("单位乙"));
    QStringList listed;
    // The lambda may hold references to the local variables because the chooser runs and closes
    // inside the trigger below.
    onChooser([&](QDialog* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("报送单位选择"));
        auto* units = dialog->findChild<QComboBox*>(QStringLiteral("comA01F99"));
        for (int i = 0; i < units->count(); ++i)
            listed << units->itemText(i);
        QCOMPARE(units->currentText(), QString());
        // The empty unit and the unmatched one each give a message and leave the dialog open, so
        // one showing can go through all three attempts.
        choose(dialog, QString());
        QVERIFY(dialog->isVisible());
        // 单位 is the beginning of both stored units, so a search by prefix would wrongly find
        // experts here.
        choose(dialog, QStringLiteral("单位"));  // a typed text that matches no expert
        QVERIFY(dialog->isVisible());
        choose(dialog, unit);
    });
    QVERIFY(w.trigger(QStringLiteral("mnuExportforDW")));
    // Four experts give two entries: a unit is listed once however many experts it has.
    QCOMPARE(listed, QStringList({unit, QStringLiteral("单位乙")}));
    const QString folder = exportFolderOf(w, unit);
    QCOMPARE(w.prompter.shown, QStringList({QStringLiteral("请先选择报送单位"), QStringLiteral("您选择的选择报送单位没有专家"),
                                            QStringLiteral("专家信息导出到") + QDir::toNativeSeparators(folder + u'/')}));
    const QByteArray xml = readBytes(folder + u'/' + unit + QStringLiteral("的导出文件.xml"));
    QCOMPARE(xml.count("<info>"), 3);
    const qsizetype first = xml.indexOf("甲一"), second = xml.indexOf("甲二"), third = xml.indexOf("甲三");
    // indexOf gives -1 for a missing name, so this chain proves that all three names are present
    // as well as their order.
    QVERIFY(first > 0 && first < second && second < third);
    QVERIFY(!xml.contains("乙一"));
    // The folder 专家信息 belongs to the output mode, which an export must not enter.
    QVERIFY(!QFileInfo::exists(w.folder.filePath(QStringLiteral("专家信息"))));
}

void TestExchangeCommands::exportByUnitWhileEditing()
{
    MainWindowFixture w;
    QVERIFY(w.opened);
    addUnitExpert(w, QStringLiteral("甲一"), QStringLiteral("甲"));
    QVERIFY(w.trigger(QStringLiteral("mnuAddnew")));
    w.prompter.reset();
    onChooser([](QDialog* dialog) { choose(dialog, QStringLiteral("甲")); });
    // Unlike the two exports in refusals, this one runs during editing.
    w.action(QStringLiteral("mnuExportforDW"))->trigger();
    QVERIFY(w.prompter.last().startsWith(QStringLiteral("专家信息导出到")));
    QVERIFY(QFileInfo::exists(exportFolderOf(w, QStringLiteral("甲")) + QStringLiteral("/甲的导出文件.xml")));
}

void TestExchangeCommands::outputModeDoesNotOutliveChooser()
{
    MainWindowFixture w;
    QVERIFY(w.opened);
    addUnitExpert(w, QStringLiteral("甲一"), QStringLiteral("甲"));
    // Output mode: the sheet folders are made before the unit is found empty.
    onChooser([&](QDialog* dialog) { choose(dialog, QStringLiteral("无人/单位")); });
    // The slash in 无人/单位 cannot stand in a folder name; it becomes an underscore, giving
    // 无人_单位的专家信息 as one folder, not two nested ones.
    QVERIFY(w.trigger(QStringLiteral("mnuExpZjForDW")));
    QCOMPARE(w.prompter.last(), QStringLiteral("您选择的选择报送单位没有专家"));
    QVERIFY(QFileInfo(w.folder.filePath(QStringLiteral("专家信息/无人_单位的专家信息"))).isDir());
    // A unit with an expert: one sheet each, and the message names the unit's folder.
    w.prompter.reset();
    onChooser([](QDialog* dialog) { choose(dialog, QStringLiteral("甲")); });
    QVERIFY(w.trigger(QStringLiteral("mnuExpZjForDW")));
    const QString sheets = w.folder.filePath(QStringLiteral("专家信息/甲的专家信息"));
    QCOMPARE(w.prompter.last(), QStringLiteral("甲的专家已经成功输出到") + QDir::toNativeSeparators(sheets + u'/'));
    QCOMPARE(QDir(sheets).entryList(QDir::Files).size(), 1);
    // Removed so that its absence at the end of the test proves the last command wrote no sheets.
    QDir(sheets).removeRecursively();
    // Cancelled output mode leaves export mode for the next command.
    onChooser([](QDialog* dialog) { dialog->findChild<QPushButton*>(QStringLiteral("CancelButton"))->click(); });
    // Leaving the chooser by its cancel button must reset the mode too, not only a finished
    // output.
    QVERIFY(w.trigger(QStringLiteral("mnuExpZjForDW")));
    onChooser([](QDialog* dialog) { choose(dialog, QStringLiteral("甲")); });
    QVERIFY(w.trigger(QStringLiteral("mnuExportforDW")));
    QVERIFY(QFileInfo::exists(exportFolderOf(w, QStringLiteral("甲")) + QStringLiteral("/甲的导出文件.xml")));
    QVERIFY(!QFileInfo::exists(w.folder.filePath(QStringLiteral("专家信息/甲的专家信息"))));
}

void TestExchangeCommands::importThroughMenu()
{
    ExchangeFolder source;
    QVERIFY(source.opened);
    const qint64 key = addFullExpert(source.state.db, QStringLiteral("张三"), QStringLiteral("甲"), samplePhoto());
    const ExportResult exported = writeExport(source.state, {key}, QStringLiteral("甲"));
    QVERIFY(exported.ok);

    MainWindowFixture w;
    QVERIFY(w.opened);
    // The window needs a current expert, or the checks on what a refusal keeps and a success
    // clears would prove nothing.
    w.addExpert(QStringLiteral("李四"));
    QVERIFY(w.state.currentExpertKey > 0);
    w.prompter.reset();
    QVERIFY(w.trigger(QStringLiteral("mnuImport")));  // cancelled chooser: nothing happens
    QVERIFY(w.prompter.shown.isEmpty());
    // A file refused as a whole changes nothing: the expert stays current, the title names it.
    const qint64 current = w.state.currentExpertKey;
    const QString title = w.window->windowTitle();
    const QString empty = w.folder.filePath(QStringLiteral("empty.xml"));
    // Well-formed XML, but with no info element in it, which is refused as a wrong format.
    writeBytes(empty, "<totalinfo version=\"1.0\">\r\n</totalinfo>");
    w.prompter.files << empty;
    QVERIFY(w.trigger(QStringLiteral("mnuImport")));
    QCOMPARE(w.prompter.shown, QStringList{QStringLiteral("文件格式不对！！")});
    QCOMPARE(w.state.currentExpertKey, current);
    QCOMPARE(w.window->windowTitle(), title);
    w.prompter.reset();
    w.prompter.files << exported.file;
    QVERIFY(w.trigger(QStringLiteral("mnuImport")));
    QVERIFY(w.prompter.fileFilters.last().startsWith(QStringLiteral("xml 文件 (*.xml")));
    QCOMPARE(w.prompter.shown.size(), 1);
    // Only the beginning is compared, because lines for the sub-tables follow the expert counts.
    QVERIFY2(w.prompter.shown.first().startsWith(QStringLiteral("数据成功导入数据库\n新增专家 1 位，更新专家 0 位\n")),
             qPrintable(w.prompter.shown.first()));
    // After a successful import no expert is current, and the title falls back to the bare program
    // name.
    QCOMPARE(w.state.currentExpertKey, qint64(0));
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Qarnet"));
    QCOMPARE(w.count(QStringLiteral("select count(*) from zja01 where a0101 = ?"), {QStringLiteral("张三")}), 1);
    QCOMPARE(w.count(QStringLiteral("select count(*) from zja08")), 2);
}

// Real windows and dialogs are shown, so the test needs a full QApplication.
QTEST_MAIN(TestExchangeCommands)
#include "test_exchange_commands.moc"
