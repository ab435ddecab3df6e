// The 数据检查 window as the main window's menu opens it: the findings with
// their counts and filters, the saved lists read back, the duplicates tab,
// and the double-click that shows the expert on the page of the finding.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "main_window_fixture.h"
#include "quality/data_check_window.h"
#include "quality_fixture.h"
#include "scripted_prompter.h"

using namespace qarnet;
using namespace qarnet::quality;
using namespace qarnet::testing;

namespace {

// Triggers 数据检查; `inWindow` runs on the window while it is shown
// modally. Returns whether it was shown at all.
bool withCheckWindow(MainWindowFixture& f, const std::function<void(DataCheckWindow*)>& inWindow)
{
    // The false result matters as much as the true one: refusedWhileEditing expects it, while the
    // other tests wrap the call in QVERIFY so that a window that failed to open cannot pass
    // unnoticed.
    return f.triggerModal<DataCheckWindow>("mnuDataCheck", QStringLiteral("frmDataCheck"), inWindow);
}

// Searches the whole subtree below `parent` by object name and type. Callers use the pointer at
// once, so the warning in the log tells which object name no longer matches.
template <typename T>
T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found)
        qWarning("no %s", name);
    return found;
}

// Reads the display text through the model the view uses, in that model's row order, so filtering
// and sorting show up in the result. A cell without data gives an empty string.
QStringList column(const QAbstractItemModel* model, int col)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, col).data().toString();
    return texts;
}

// Must return void because QVERIFY leaves with a plain return. A failure here ends this helper and
// marks the test failed, but the caller carries on.
void doubleClick(QAbstractItemView* view, int row)
{
    // The window has to be on screen before the row has a usable position and can take mouse
    // events.
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    // visualRect() answers in viewport coordinates, which is why both clicks go to the viewport
    // and not to the view.
    const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
    // An item view accepts a double click on the index that was pressed before it, so a plain
    // click on the same spot comes first, as with a real mouse.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

// The cells of the first worksheet of a workbook, read by openpyxl, one line
// per row with the cells separated by tabs.
QString workbookText(const QString& path)
{
    // Debian's interpreter, which has openpyxl, not a user's own.
    const QString interpreter = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                  : QStringLiteral("python3");
    QProcess python;
    // The path travels as sys.argv[1], so its characters need no quoting inside the script. The
    // first line written is the sheet title, ahead of the rows; an empty cell becomes an empty
    // string, and bytes go straight to the buffer so that the locale cannot alter the Chinese
    // text.
    python.start(interpreter,
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, openpyxl\n"
                                 "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                 "sys.stdout.buffer.write(ws.title.encode() + b'\\n')\n"
                                 "for row in ws.iter_rows(values_only=True):\n"
                                 "    sys.stdout.buffer.write('\\t'.join('' if c is None else str(c) for c in row).encode() + b'\\n')\n"),
                  path});
    // Covers a process that did not start, one that ran longer than 60 seconds and one that
    // failed. The error text is returned as if it were the content, so the caller's comparison
    // fails and prints the reason.
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return QStringLiteral("openpyxl failed: ") + QString::fromUtf8(python.readAllStandardError());
    return QString::fromUtf8(python.readAllStandardOutput());
}

}  // namespace

// Each test builds its own MainWindowFixture as a local, and most queue the answers to save
// dialogs before opening the window. A slot ending in _data fills the table for the slot of the
// same name, which then runs once per row.
class TestDataCheckWindow : public QObject {
    Q_OBJECT
private slots:
    void listsEveryKindOfFinding();
    void listsCountsAndFiltersTheFindings();
    void savesTheShownListAsWorkbookAndCsv();
    void cancelledSaveWritesNothing_data();
    void cancelledSaveWritesNothing();
    void savesIntoTheSuggestedFolder();
    void refusesATargetItCannotWriteSafely_data();
    void refusesATargetItCannotWriteSafely();
    void doubleClickShowsTheExpertOnThePageOfTheFinding();
    void doubleClickLoadsTheRecordOfTheFinding_data();
    void doubleClickLoadsTheRecordOfTheFinding();
    void aRecordWithoutBasicRowCannotBeOpened();
    void duplicatesTabOpensTheChosenMember();
    void refusedWhileEditing();
};

void TestDataCheckWindow::listsEveryKindOfFinding()
{
    MainWindowFixture f;
    QVERIFY(f.opened);
    // The helper returns the messages it expects, in the order in which the grid should list them.
    const QStringList problems = addOneFaultOfEachKind(f.state.db);
    QStringList listed;
    QStringList names;
    QVERIFY(withCheckWindow(f, [&](DataCheckWindow* window) {
        auto* grid = child<QTableView>(window, "gridFindings");
        // Column 7 holds the problem and column 1 the name. Both are copied out because the window
        // exists just for the duration of the callback; comparing afterwards lets a mismatch end
        // the test itself.
        listed = column(grid->model(), 7);
        names = column(grid->model(), 1);
    }));
    // By expert key: the faulty expert (2), then the honour of expert 999.
    QCOMPARE(listed, problems);
    // Five findings: four carry the expert's name, and the fifth has an empty name cell because
    // expert 999 has no basic row to take one from.
    QCOMPARE(names, QStringList(4, QStringLiteral("李四")) << QString());
}

void TestDataCheckWindow::listsCountsAndFiltersTheFindings()
{
    MainWindowFixture f;
    QVERIFY(f.opened);
    addCleanExpert(f.state.db, QStringLiteral("张三"), QStringLiteral("甲"));
    const qint64 faulty = addCleanExpert(f.state.db, QStringLiteral("李四"), QStringLiteral("乙"));
    // Two unknown codes here and one emptied school below give three findings, all for the second
    // expert. The first stays clean, so its absence from the list is tested too.
    f.state.db.exec(QStringLiteral("update zja01 set A0117 = '99x', A0158 = '99y' where a0100 = ?"), {faulty});
    f.state.db.exec(QStringLiteral("update zja08 set a0814 = '' where a0800 = ?"), {faulty});

    // A failed QVERIFY or QCOMPARE inside the callback returns from the callback and not from the
    // test. The failure is still recorded, and the lines after the call still run.
    QVERIFY(withCheckWindow(f, [&](DataCheckWindow* window) {
        auto* grid = child<QTableView>(window, "gridFindings");
        auto* counts = child<QTableWidget>(window, "gridCounts");
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(column(grid->model(), 1), QStringList(3, QStringLiteral("李四")));
        QCOMPARE(column(counts->model(), 0), (QStringList{QStringLiteral("全部问题"), QStringLiteral("代码不在代码表中"),
                                                          QStringLiteral("毕业学校及专业不能为空！！！")}));
        // The first row is the total of the others, 2 + 1 = 3; the kinds below it match the two
        // wrong codes and the one empty school.
        QCOMPARE(column(counts->model(), 1), (QStringList{"3", "2", "1"}));
        QCOMPARE(child<QLabel>(window, "lblFindings")->text(), QStringLiteral("检查专家2位，发现问题3处，显示3处"));

        counts->setCurrentCell(2, 0);  // one problem
        QCOMPARE(column(grid->model(), 7), QStringList{QStringLiteral("毕业学校及专业不能为空！！！")});
        // Back to the row for all problems, so that the text filter below starts from all three
        // findings and not from the single one picked above.
        counts->setCurrentCell(0, 0);
        child<QLineEdit>(window, "txtFilter")->setText(QStringLiteral("A0158"));  // any cell, any case
        // The item column writes field names in small letters, as in 民族（a0117）, so the capitals
        // typed here match just when case is ignored. The value 99y does not contain the typed
        // text, which shows that another cell matched.
        QCOMPARE(column(grid->model(), 6), QStringList{QStringLiteral("99y")});
        child<QLineEdit>(window, "txtFilter")->clear();

        grid->sortByColumn(6, Qt::DescendingOrder);
        // The filter was cleared first, so all three rows take part. In descending order the empty
        // value of the school finding comes last; a null QString compares equal to an empty one.
        QCOMPARE(column(grid->model(), 6), (QStringList{QStringLiteral("99y"), QStringLiteral("99x"), QString()}));

        auto* unit = child<QComboBox>(window, "comUnit");
        // Narrowing to the first expert's unit and checking again must bring the experts checked
        // from 2 to 1 and the findings from 3 to 0, in the grid as well as in the label.
        unit->setCurrentIndex(unit->findText(QStringLiteral("甲")));
        child<QPushButton>(window, "cmdCheck")->click();
        QCOMPARE(grid->model()->rowCount(), 0);
        QCOMPARE(child<QLabel>(window, "lblFindings")->text(), QStringLiteral("检查专家1位，发现问题0处，显示0处"));
    }));
    QVERIFY(f.prompter.shown.isEmpty());
}

void TestDataCheckWindow::savesTheShownListAsWorkbookAndCsv()
{
    MainWindowFixture f;
    QVERIFY(f.opened);
    const qint64 key = addCleanExpert(f.state.db, QStringLiteral("李四"), QStringLiteral("乙"));
    // This value is an unknown code and also looks like a spreadsheet formula, so one finding
    // serves both the check and the CSV test further down. The next three statements add one empty
    // mandatory field each, making four findings in all.
    f.state.db.exec(QStringLiteral("update zja01 set A0117 = '=1+2' where a0100 = ?"), {key});
    f.state.db.exec(QStringLiteral("update zja08 set a0814 = '' where a0800 = ?"), {key});
    f.state.db.exec(QStringLiteral("update zja02 set a0201b = '' where a0200 = ?"), {key});
    f.state.db.exec(QStringLiteral("insert into zjzj02 (zjzj0200, zjzj0201, zjzj0202) values (?, ?, '')"),
                    {key, QStringLiteral("一行,\"二\"\n三行")});

    QTemporaryDir out;
    QVERIFY(out.isValid());
    const QString chosenWorkbook = out.filePath(QStringLiteral("给省里的.xlsx"));
    const QString chosenCsv = out.filePath(QStringLiteral("给省里的.csv"));
    // The answers are used up in order: the first save gets the workbook path and the second the
    // CSV path.
    f.prompter.savePaths = {chosenWorkbook, chosenCsv};
    QString workbook;
    QString csv;
    QVERIFY(withCheckWindow(f, [&](DataCheckWindow* window) {
        // Matches the three messages about empty fields but not 代码不在代码表中, so three of the four
        // findings are saved.
        child<QLineEdit>(window, "txtFilter")->setText(QStringLiteral("不能为空"));  // the saved list is the shown one
        workbook = window->saveShownList(ReportFormat::Workbook);
        csv = window->saveShownList(ReportFormat::Csv);
    }));
    QCOMPARE(workbook, chosenWorkbook);
    QCOMPARE(csv, chosenCsv);
    QCOMPARE(f.prompter.saveCaptions, QStringList(2, QStringLiteral("保存数据检查结果")));
    QCOMPARE(f.prompter.fileFilters, (QStringList{QStringLiteral("Excel 文件 (*.xlsx)"), QStringLiteral("CSV 文件 (*.csv)")}));
    // Suggested: the folder 数据检查 of the data folder, the moment in the name.
    const QString suggestedStart = f.folder.filePath(QStringLiteral("数据检查/数据检查结果（"));
    QVERIFY(f.prompter.suggestedPaths.value(0).startsWith(suggestedStart));
    QVERIFY(f.prompter.suggestedPaths.value(0).endsWith(QStringLiteral("）.xlsx")));
    QVERIFY(f.prompter.suggestedPaths.value(1).startsWith(suggestedStart));
    QVERIFY(f.prompter.suggestedPaths.value(1).endsWith(QStringLiteral("）.csv")));
    QCOMPARE(f.prompter.shown, (QStringList{QStringLiteral("数据检查结果已保存到") + workbook,
                                            QStringLiteral("数据检查结果已保存到") + csv}));
    // Hidden entries are included so that a leftover temporary file would show. The list comes
    // sorted by name, hence csv before xlsx.
    QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("给省里的.csv"), QStringLiteral("给省里的.xlsx")}));  // nothing left beside

    const QString k = QString::number(key);
    // The title line comes from workbookText, then the headings and three findings. Two tabs in a
    // row stand for an empty cell, here the missing value of the field.
    QCOMPARE(workbookText(workbook),
             QStringLiteral("数据检查结果\n"
                            "专家编号\t姓名\t报送单位\t页\t记录\t项目\t值\t问题\n") +
                 k + QStringLiteral("\t李四\t乙\t学习简历\tid 1\t毕业学校及专业（a0814）\t\t毕业学校及专业不能为空！！！\n") +
                 k + QStringLiteral("\t李四\t乙\t行政职务\tid 1\t任职单位（a0201b）\t\t任职单位不能为空！！！\n") +
                 k + QStringLiteral("\t李四\t乙\t业绩\t\t目前研究方向（zjzj0202）\t\t目前研究方向不能为空！！！\n"));

    // Unfiltered, in CSV over the filtered one: a byte order mark, quoted
    // cells, a formula kept as text.
    f.prompter.savePaths = {chosenCsv};
    // Opens the window a second time with no filter typed in, and writes to the path that already
    // holds the filtered CSV. The older content has to be replaced and not added to.
    QVERIFY(withCheckWindow(f, [&](DataCheckWindow* window) { csv = window->saveShownList(ReportFormat::Csv); }));
    QCOMPARE(csv, chosenCsv);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // Skips the three bytes of the byte order mark, then splits at CR LF, so a file with bare line
    // feeds would fail the count below.
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.value(0), QStringLiteral("专家编号,姓名,报送单位,页,记录,项目,值,问题"));
    // The apostrophe before =1+2 is what keeps a spreadsheet from evaluating it. The two commas
    // after 基本 enclose an empty record cell.
    QCOMPARE(lines.value(1), k + QStringLiteral(",李四,乙,基本,,民族（a0117）,'=1+2,代码不在代码表中"));
    QCOMPARE(lines.size(), 6);  // heading, four findings, and the empty text after the last line end
}

void TestDataCheckWindow::cancelledSaveWritesNothing_data()
{
    QTest::addColumn<bool>("earlierList");  // 数据检查 holds a list saved before
    QTest::newRow("no folder yet") << false;
    QTest::newRow("a list saved before") << true;
}

void TestDataCheckWindow::cancelledSaveWritesNothing()
{
    QFETCH(bool, earlierList);
    MainWindowFixture f;
    QVERIFY(f.opened);
    const qint64 key = addCleanExpert(f.state.db, QStringLiteral("李四"), QStringLiteral("乙"));
    f.state.db.exec(QStringLiteral("update zja08 set a0814 = '' where a0800 = ?"), {key});
    const QDir folder(f.folder.filePath(QStringLiteral("数据检查")));
    const QString earlier = folder.filePath(QStringLiteral("数据检查结果（20250101-080000）.csv"));
    // With an earlier list in place, the test can tell an untouched folder from one that was
    // emptied or rewritten. The file closes at the end of the block, so its seven bytes are on
    // disk before the window opens.
    if (earlierList) {
        QVERIFY(QDir().mkpath(folder.path()));
        QFile file(earlier);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("earlier") == 7);
    }
    f.prompter.savePaths = {QString()};  // cancelled; then none queued, also cancelled
    QStringList saved;
    QVERIFY(withCheckWindow(f, [&](DataCheckWindow* window) {
        // The three attempts cover the findings in both formats and then the duplicates, so
        // cancelling is tried on both tabs.
        saved << window->saveShownList(ReportFormat::Workbook) << window->saveShownList(ReportFormat::Csv);
        child<QTabWidget>(window, "tabCheck")->setCurrentIndex(DataCheckWindow::kDuplicatesTab);
        saved << window->saveShownList(ReportFormat::Csv);
    }));
    QCOMPARE(saved, QStringList(3, QString()));
    // Three suggestions prove that the save dialog was really asked each time; otherwise an empty
    // result could also come from a save that gave up earlier.
    QCOMPARE(f.prompter.suggestedPaths.size(), 3);
    QVERIFY(f.prompter.shown.isEmpty());
    // Suggesting a path must not create its folder: after cancelling, 数据检查 exists exactly when the
    // test made it beforehand.
    QCOMPARE(folder.exists(), earlierList);
    if (earlierList) {
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QFileInfo(earlier).fileName()});
        QFile file(earlier);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("earlier"));
    }
}

void TestDataCheckWindow::savesIntoTheSuggestedFolder()
{
    MainWindowFixture f;
    QVERIFY(f.opened);
    // Neither expert has an identity number, but they share name and birth date in two units,
    // which makes one group of two members.
    addCleanExpert(f.state.db, QStringLiteral("王芳"), QStringLiteral("甲"), QString(), QStringLiteral("19700101"));
    addCleanExpert(f.state.db, QStringLiteral("王芳"), QStringLiteral("乙"), QString(), QStringLiteral("19700101"));
    // Takes the path the dialog suggests. Nothing in this test creates the folder 数据检查, so the
    // save has to make it, unlike a missing folder the user chose, which is refused.
    f.prompter.savePaths = {ScriptedPrompter::kSuggested};
    QString saved;
    QVERIFY(withCheckWindow(f, [&](DataCheckWindow* window) {
        // The open tab decides which list is saved, and with it the caption, the file name and the
        // sheet title checked below.
        child<QTabWidget>(window, "tabCheck")->setCurrentIndex(DataCheckWindow::kDuplicatesTab);
        saved = window->saveShownList(ReportFormat::Workbook);
    }));
    QCOMPARE(f.prompter.saveCaptions, QStringList{QStringLiteral("保存重复专家")});
    QVERIFY(saved.startsWith(f.folder.filePath(QStringLiteral("数据检查/重复专家（"))));
    QCOMPARE(f.prompter.shown, QStringList{QStringLiteral("重复专家已保存到") + saved});
    const QStringList lines = workbookText(saved).split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("重复专家"));
    QCOMPARE(lines.size(), 5);  // title, headings, the two members, the empty text after the last
}

void TestDataCheckWindow::refusesATargetItCannotWriteSafely_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("target");  // what the chosen name is, in folder "out"
    QTest::addColumn<QString>("reason");
    QTest::newRow("link, workbook") << int(ReportFormat::Workbook) << QStringLiteral("link")
                                    << QStringLiteral("这是一个符号链接，不会通过它写入，请另选文件名");
    QTest::newRow("link, csv") << int(ReportFormat::Csv) << QStringLiteral("link")
                               << QStringLiteral("这是一个符号链接，不会通过它写入，请另选文件名");
    // A row of its own because an ordinary existence test follows links and would report this name
    // as free.
    QTest::newRow("link to nothing") << int(ReportFormat::Csv) << QStringLiteral("dangling link")
                                     << QStringLiteral("这是一个符号链接，不会通过它写入，请另选文件名");
    QTest::newRow("folder") << int(ReportFormat::Csv) << QStringLiteral("folder")
                            << QStringLiteral("这是一个文件夹，请另选文件名");
    // The %1 is filled in by the test, since the temporary folder is not known while the table is
    // built.
    QTest::newRow("missing folder") << int(ReportFormat::Workbook) << QStringLiteral("missing folder")
                                    << QStringLiteral("文件夹“%1/没有”不存在");
}

void TestDataCheckWindow::refusesATargetItCannotWriteSafely()
{
    // The format is stored as a plain int in the table and cast back to ReportFormat at the call.
    QFETCH(int, format);
    QFETCH(QString, target);
    QFETCH(QString, reason);
    MainWindowFixture f;
    QVERIFY(f.opened);
    const qint64 key = addCleanExpert(f.state.db, QStringLiteral("李四"), QStringLiteral("乙"));
    f.state.db.exec(QStringLiteral("update zja08 set a0814 = '' where a0800 = ?"), {key});
    QTemporaryDir out;
    QVERIFY(out.isValid());
    // Stands in for someone else's file, the one the link rows point to. Its four bytes must be
    // unchanged at the end, whichever row ran.
    const QString elsewhere = out.filePath(QStringLiteral("别处的文件"));
    {
        QFile file(elsewhere);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("kept") == 4);
    }
    QString chosen = out.filePath(QStringLiteral("列表"));
    if (target == QLatin1String("link"))
        QVERIFY(QFile::link(elsewhere, chosen));
    else if (target == QLatin1String("dangling link"))
        QVERIFY(QFile::link(out.filePath(QStringLiteral("不存在")), chosen));
    else if (target == QLatin1String("folder"))
        QVERIFY(QDir(out.path()).mkdir(QStringLiteral("列表")));
    else
        chosen = out.filePath(QStringLiteral("没有/列表"));
    // QDir::System is needed to list a link whose target does not exist; without it the dangling
    // link would be missing from both lists and its loss would go unseen.
    const QStringList before = QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

    f.prompter.savePaths = {chosen};
    // A start value that no save returns, so an empty string afterwards proves the callback ran
    // and the save was refused.
    QString saved = QStringLiteral("not asked");
    QVERIFY(withCheckWindow(f, [&](DataCheckWindow* window) {
        saved = window->saveShownList(static_cast<ReportFormat>(format));
    }));
    QCOMPARE(saved, QString());
    // The inner arg() puts the folder into the one reason that has a %1; the others pass through
    // unchanged. The outer call fills both places in one step, so a percent sign in a path is not
    // expanded again.
    QCOMPARE(f.prompter.shown,
             QStringList{QStringLiteral("无法写入文件“%1”（%2）").arg(chosen, reason.arg(out.path()))});
    // The same entries as before mean that no temporary file stayed behind and that the missing
    // folder was not created.
    QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), before);
    QFile file(elsewhere);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("kept"));
    // A link replaced by an ordinary file would keep its name and leave the other file intact, so
    // the two checks above would miss it. Rows other than "link" pass here without a test.
    QVERIFY(target != QLatin1String("link") || QFileInfo(chosen).isSymLink());
}

void TestDataCheckWindow::doubleClickShowsTheExpertOnThePageOfTheFinding()
{
    MainWindowFixture f;
    QVERIFY(f.opened);
    addCleanExpert(f.state.db, QStringLiteral("张三"), QStringLiteral("甲"));
    const qint64 faulty = addCleanExpert(f.state.db, QStringLiteral("李四"), QStringLiteral("乙"));
    f.state.db.exec(QStringLiteral("update zja08 set a0814 = '' where a0800 = ?"), {faulty});
    QVERIFY(withCheckWindow(f, [&](DataCheckWindow* window) {
        doubleClick(child<QTableView>(window, "gridFindings"), 0);
        // The window must close itself once the expert is open; it is modal and would otherwise
        // block the page just shown.
        QVERIFY(!window->isVisible());
    }));
    QCOMPARE(f.state.currentExpertKey, faulty);
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Qarnet-当前专家李四"));
    // The finding is about an education, so page 3 has to be in front. The row count below shows
    // that the grid holds this expert's record without the other expert's.
    QCOMPARE(f.tabs()->currentIndex(), 3);
    auto* grid = f.window->findChild<QTableWidget*>(QStringLiteral("MSFlexGrid2"));
    QVERIFY(grid);
    QCOMPARE(grid->rowCount(), 1);  // the expert's one education
}

// Each insert must cause exactly one finding, which the test checks, so its remaining values have
// to stay valid when the rules for records change.
void TestDataCheckWindow::doubleClickLoadsTheRecordOfTheFinding_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("insert");  // a second, faulty record of the expert (bound to its key)
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("loaded");
    // Rows keyed by id: the grid's first column is the id.
    QTest::newRow("id list") << 3
                             << QStringLiteral("insert into zja08 (a0800, a0801, a0804, a0807, a0814, a0837, a0831) "
                                               "values (?, '11', '198009', '198407', '', '2', '1')")
                             << QStringLiteral("MSFlexGrid2") << QStringLiteral("txtA0804") << QStringLiteral("198009");
    // Rows keyed by a typed sequence number.
    QTest::newRow("sequence list")
        << 11
        << QStringLiteral("insert into zja36 (a3600, a36f01, a3601, a3604, a3607, a3611, a3627) "
                          "values (?, '2', '李兰', '02', '20990101', '省医院护士', '01')")
        << QStringLiteral("MSFlexGrid9") << QStringLiteral("txtA3601") << QStringLiteral("李兰");
}

void TestDataCheckWindow::doubleClickLoadsTheRecordOfTheFinding()
{
    QFETCH(int, page);
    QFETCH(QString, insert);
    QFETCH(QString, grid);
    QFETCH(QString, box);
    QFETCH(QString, loaded);
    MainWindowFixture f;
    QVERIFY(f.opened);
    const qint64 key = addCleanExpert(f.state.db, QStringLiteral("李四"), QStringLiteral("乙"));
    QVERIFY(f.state.db.exec(insert, {key}));
    QString record;
    QVERIFY(withCheckWindow(f, [&](DataCheckWindow* window) {
        auto* findings = child<QTableView>(window, "gridFindings");
        QCOMPARE(findings->model()->rowCount(), 1);
        // The record cell reads like "id 2", and section(' ', 1) keeps what follows the first
        // space, here "2". Taking the key from the finding spares the test from assuming which one
        // the database gave out.
        record = findings->model()->index(0, 4).data().toString().section(QLatin1Char(' '), 1);
        doubleClick(findings, 0);
    }));
    QCOMPARE(f.tabs()->currentIndex(), page);
    auto* table = f.window->findChild<QTableWidget*>(grid);
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->currentRow(), 1);  // not the clean record before it
    QCOMPARE(table->item(1, 0)->text(), record);
    // The current row and the selection are separate in Qt, so a row can be current without being
    // highlighted; both are required.
    QVERIFY(table->selectionModel()->isRowSelected(1, QModelIndex()));
    auto* input = f.window->findChild<QLineEdit*>(box);
    QVERIFY(input);
    QCOMPARE(input->text(), loaded);
    // The main window must regard the record as chosen, not just display its values in the boxes.
    QVERIFY(f.window->editState().recordSelected);
    QVERIFY(f.prompter.shown.isEmpty());
}

void TestDataCheckWindow::aRecordWithoutBasicRowCannotBeOpened()
{
    MainWindowFixture f;
    QVERIFY(f.opened);
    // Adds a record for expert key 777 without a row for that key in zja01, so there is no expert
    // to open.
    f.state.db.exec(QStringLiteral("insert into zja11 (a1100, a1107) values (777, '199001')"));
    QVERIFY(withCheckWindow(f, [&](DataCheckWindow* window) {
        auto* grid = child<QTableView>(window, "gridFindings");
        QCOMPARE(column(grid->model(), 7), QStringList{QStringLiteral("没有对应的基本信息")});
        doubleClick(grid, 0);
        // The refusal leaves the window open, in contrast to a successful double click, and the
        // expert key stays at 0.
        QVERIFY(window->isVisible());
    }));
    QCOMPARE(f.prompter.shown, QStringList{QStringLiteral("这条记录没有对应的基本信息，不能打开专家")});
    QCOMPARE(f.state.currentExpertKey, 0);
}

void TestDataCheckWindow::duplicatesTabOpensTheChosenMember()
{
    MainWindowFixture f;
    QVERIFY(f.opened);
    addCleanExpert(f.state.db, QStringLiteral("王芳"), QStringLiteral("甲"), QString(), QStringLiteral("19700101"));
    const qint64 second =
        addCleanExpert(f.state.db, QStringLiteral("王芳"), QStringLiteral("乙"), QString(), QStringLiteral("19700101"));
    // Starts from another page, so that ending on page 0 proves the double click switched to it.
    f.tabs()->setCurrentIndex(4);
    QStringList units;
    QVERIFY(withCheckWindow(f, [&](DataCheckWindow* window) {
        child<QTabWidget>(window, "tabCheck")->setCurrentIndex(DataCheckWindow::kDuplicatesTab);
        auto* grid = child<QTableWidget>(window, "gridDuplicates");
        units = column(grid->model(), 5);
        QVERIFY(child<QLabel>(window, "lblDuplicates")->text().contains(QStringLiteral("不会自动合并")));
        // Row 1 is the second member. Opening the first one whatever row was clicked would fail on
        // the expert key below.
        doubleClick(grid, 1);
    }));
    QCOMPARE(units, (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
    QCOMPARE(f.state.currentExpertKey, second);
    QCOMPARE(f.tabs()->currentIndex(), 0);
}

void TestDataCheckWindow::refusedWhileEditing()
{
    MainWindowFixture f;
    QVERIFY(f.opened);
    // Starts a new record and leaves it unsaved, the state in which the check must be refused with
    // a message and no window.
    f.action("mnuAddnew")->trigger();
    QVERIFY(!withCheckWindow(f, [](DataCheckWindow*) {}));
    QCOMPARE(f.prompter.shown,
             QStringList{QStringLiteral("当前信息没有保存，请先进行信息保存或取消此次操作后，进行数据检查")});
}

// Creates the QApplication that widgets need. The class is declared in a .cpp file, so the moc
// file included below has to supply its meta-object code.
QTEST_MAIN(TestDataCheckWindow)
#include "test_data_check_window.moc"
