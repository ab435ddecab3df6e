/*
 * Builds the main window and steers which page is shown and which commands are enabled. Menu items
 * carry the handlers; toolbar buttons trigger those items, and both are found again by object
 * name. A tab switch arrives in onPageChanged(), which either turns it back during an edit or
 * passes it to loadPage(). The pages share m_state, with the current expert's key, and m_edit,
 * with the edit and selection state, so both are set before a page is asked to show itself.
 */
#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "basic_page.h"
#include "exchange/exchange_commands.h"
#include "maintenance/data_folder_command.h"
#include "maintenance/maintenance_commands.h"
#include "pages/page_catalogue.h"
#include "pages/create_sub_record_pages.h"
#include "quality/quality_commands.h"
#include "query/query_commands.h"
#include "sheet/sheet_commands.h"
#include "store/app_state.h"
#include "toolbar_icons.h"
#include "ui/keyboard_entry.h"
#include "ui/prompter.h"
#include "ui/window_fit.h"

namespace qarnet {

MainWindow::MainWindow(AppState& state, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), m_state(state), m_prompter(prompter)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Qarnet"));
    // The order matters: buildToolbar() looks up the menu actions by name and reads their
    // shortcuts, and setEditing() below needs the actions of both.
    buildMenus();
    buildToolbar();
    buildPages();
    installEnterMovesOn(this);
    fitToScreen(this, QSize(1280, 720));

    // Start-up: no expert, page 0 shown, locked, loaded empty; idle.
    m_state.currentExpertKey = 0;
    m_state.db.ensureOpen();
    m_shownPage = 0;
    loadPage(0);
    setEditing(false);
}

MainWindow::~MainWindow() = default;

// Searches all descendants and returns null for an unknown name. Callers here use the result
// unchecked, so renaming an action means changing its lookups too, odd spellings included.
QAction* MainWindow::action(const QString& objectName) const
{
    return findChild<QAction*>(objectName);
}

void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();
    auto menu = [&](QMenu* parent, const char* name, const char* caption) {
        QMenu* created = parent ? parent->addMenu(QString::fromUtf8(caption)) : bar->addMenu(QString::fromUtf8(caption));
        created->setObjectName(QLatin1String(name));
        // The menu and its action share one name; a lookup by type still tells them apart.
        created->menuAction()->setObjectName(QLatin1String(name));
        return created;
    };
    auto item = [&](QMenu* parent, const char* name, const char* caption, auto handler) {
        QAction* created = parent->addAction(QString::fromUtf8(caption));
        created->setObjectName(QLatin1String(name));
        connect(created, &QAction::triggered, this, handler);
        return created;
    };
    auto separator = [&](QMenu* parent, const char* name) {
        QAction* created = parent->addSeparator();
        created->setObjectName(QLatin1String(name));
    };

    QMenu* system = menu(nullptr, "mnuSystem", "系统维护");
    item(system, "mnuModiPass", "修改密码", [this] { openPasswordDialog(*this); });
    item(system, "mnuInit", "系统初始化", [this] { initialiseSystem(*this); });
    item(system, "munUpdatabase", "数据库升级", [this] { upgradeDatabase(*this); });
    item(system, "mnuCheckDatabase", "检查数据库", [this] { checkDatabase(*this); });
    item(system, "mnuDataFolder", "数据文件夹", [this] { showDataFolder(*this); });
    item(system, "mnuExit", "退出", [this] { close(); });

    QMenu* records = menu(nullptr, "mnuExpInfo", "信息维护");
    item(records, "mnuAddnew", "新增信息", [this] { addCommand(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    item(records, "mnuUpdate", "修改信息", [this] { modifyCommand(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    separator(records, "mnuInfo");
    item(records, "mnuSave", "保存信息", [this] { saveCommand(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    separator(records, "mnuSep3");
    item(records, "mnuDelete", "删除信息", [this] { deleteCommand(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    separator(records, "mnusp2");
    item(records, "mnuCancelAdd", "取消操作", [this] { cancelCommand(); })->setShortcut(QKeySequence(Qt::Key_Escape));
    separator(records, "mnuSepCheck");
    item(records, "mnuDataCheck", "数据检查", [this] { openDataCheckWindow(*this); });

    QMenu* queries = menu(nullptr, "mnuDataman", "信息查询");
    const char* const queryItems[10][2] = {
        {"mnuProQuery", "按姓名查询"},       {"mnuZzmmQuery", "按政治面貌查询"},
        {"mnuZqQuery", "按报送单位"},        {"mnuZyzwQuery", "按专业技术职务查询"},
        {"mnuXzzwQuery", "按行政职务查询"},  {"mnuSanhuiQuery", "按三会情况查询"},
        {"mnuJlQuery", "按奖励或荣誉称号"},  {"mnuGZDWQuery", "按工作单位查询"},
        {"mnuXueliQue", "按学历学位查询"},   {"mnuZhQuery", "综合查询"},
    };
    // The row number doubles as the tab handed to the query window, so the order of queryItems
    // matters. tab is captured by value because the handler runs long after the loop has ended.
    for (int tab = 0; tab < 10; ++tab)
        item(queries, queryItems[tab][0], queryItems[tab][1], [this, tab] { openQueryWindow(*this, tab); });
    action(QStringLiteral("mnuProQuery"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));

    QMenu* output = menu(nullptr, "mnuInfooutput", "信息输出");
    item(output, "mnuExportexcl", "输出当前专家信息", [this] { outputCurrentExpertCommand(*this); });
    item(output, "mnuExpZjForDW", "按报送单位输出专家信息", [this] { outputByUnitCommand(*this); });

    QMenu* exchange = menu(nullptr, "mnuImp_Exp", "导入导出文件");
    item(exchange, "mnuImport", "导入专家信息", [this] { importCommand(*this); });
    QMenu* exportMenu = menu(exchange, "mnu_ExportT", "导出专家信息");
    item(exportMenu, "mnu_Export", "导出当前专家信息", [this] { exportCurrentExpertCommand(*this); });
    item(exportMenu, "mnuExportforDW", "按报送单位导出专家信息", [this] { exportByUnitCommand(*this); });

    QMenu* help = menu(nullptr, "mnnuHelp", "帮助");
    item(help, "mnuAbout", "关于", [this] { showAboutBox(*this); });
}

void MainWindow::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Toolbar1"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(28, 28));
    const struct {
        ToolIcon icon;
        const char* caption;
        const char* runs;
    } buttons[] = {
        {ToolIcon::Add, "新增信息", "mnuAddnew"},      {ToolIcon::Modify, "修改信息", "mnuUpdate"},
        {ToolIcon::Save, "保存信息", "mnuSave"},       {ToolIcon::Delete, "删除信息", "mnuDelete"},
        {ToolIcon::Cancel, "取消操作", "mnuCancelAdd"},
    };
    int index = 1;
    for (const auto& button : buttons) {
        QAction* created = m_toolbar->addAction(toolIcon(button.icon), QString::fromUtf8(button.caption));
        // Names run from Toolbar1Button1 to Toolbar1Button5 in the order of the array.
        // setEditing() addresses the buttons by these numbers, so moving an entry here means
        // moving its flag there.
        created->setObjectName(QStringLiteral("Toolbar1Button%1").arg(index++));
        QAction* menuItem = action(QLatin1String(button.runs));
        // The button triggers the menu item instead of holding a handler of its own, so both
        // routes run the same code.
        connect(created, &QAction::triggered, menuItem, &QAction::trigger);
        created->setToolTip(QStringLiteral("%1 (%2)").arg(created->text(),
                                                          menuItem->shortcut().toString(QKeySequence::NativeText)));
    }
}

void MainWindow::buildPages()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->setUsesScrollButtons(true);

    auto* basic = new BasicPage(m_state, m_edit, m_prompter, m_tabs);
    m_basicPage = basic;
    // m_basicController owns the page; m_basicPage points to the same object under its full type
    // and must not be deleted.
    m_basicController.reset(basic);
    PageEnvironment environment{m_state, m_edit, m_prompter};
    m_subPages = createSubRecordPages(environment, m_tabs);

    // Page 0 is the basic page and 1 to 14 come from m_subPages, so createSubRecordPages() has to
    // deliver at least fourteen; the result of page() is not checked here.
    for (int index = 0; index < 15; ++index) {
        QWidget* content = page(index)->widget();
        auto* scroll = new QScrollArea(m_tabs);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(content);
        m_tabs->addTab(scroll, pages::pageTabCaption(index));
    }
    // Connected only after the tabs are in place, because adding the first tab already emits
    // currentChanged and would load a page in the middle of building.
    connect(m_tabs, &QTabWidget::currentChanged, this, &MainWindow::onPageChanged);
    setCentralWidget(m_tabs);
}

// Sub-pages are stored without page 0, so index 3 is m_subPages[2]. An index outside the range
// gives null, which the callers that forward to the shown page check for.
PageController* MainWindow::page(int index) const
{
    if (index == 0)
        return m_basicController.get();
    if (index >= 1 && index <= static_cast<int>(m_subPages.size()))
        return m_subPages.at(index - 1).get();
    return nullptr;
}

int MainWindow::currentPage() const
{
    return m_shownPage;
}

// Works through the tab widget's signal, so asking for the tab that is already current does
// nothing and reloads nothing.
void MainWindow::showPage(int pageIndex)
{
    m_tabs->setCurrentIndex(pageIndex);
}

void MainWindow::selectRecord(const QString& key)
{
    if (PageController* shown = page(m_shownPage))
        shown->selectRecord(key);
}

// The tab widget has already switched when this runs, while m_shownPage still holds the page left.
// With an edit on page 2, a click on tab 5 arrives as 5, is set back to 2, and the operator is
// told to save first.
void MainWindow::onPageChanged(int pageIndex)
{
    if (m_revertingPage)
        return;
    if (m_edit.editing && pageIndex != m_edit.editTab) {
        // Going back is no new switch: the page keeps everything it holds.
        m_revertingPage = true;
        // This call emits currentChanged again; m_revertingPage makes the nested call return at
        // once, so the page being edited is not reloaded.
        m_tabs->setCurrentIndex(m_shownPage);
        m_revertingPage = false;
        m_prompter.information(QStringLiteral("请先保存信息,再进行信息的切换!!!"));
        return;
    }
    m_shownPage = pageIndex;
    loadPage(pageIndex);
}

// Brings a page up in a fixed order: empty, lock, drop the old selection, fill lists that need it,
// then show. During an edit the emptying and locking are skipped, so typed input survives and the
// fields stay open.
void MainWindow::loadPage(int pageIndex)
{
    PageController* shown = page(pageIndex);
    if (!shown)
        return;
    if (!m_edit.editing)
        shown->clear();
    m_edit.recordSelected = false;
    if (!m_edit.editing)
        shown->lockPage(true);
    m_edit.selectedId.clear();
    if (shown->listsNeedFilling())
        shown->fillLists();
    shown->show();
}

void MainWindow::clear()
{
    if (PageController* shown = page(m_shownPage))
        shown->clear();
}

void MainWindow::lockPage(bool locked)
{
    if (PageController* shown = page(m_shownPage))
        shown->lockPage(locked);
}

// Switches the commands between idle and editing: adding and modifying are possible only when
// idle, saving only during an edit. The delete and cancel buttons stay enabled in both.
void MainWindow::setEditing(bool editing)
{
    m_edit.editing = editing;
    action(QStringLiteral("mnuAddnew"))->setEnabled(!editing);
    action(QStringLiteral("mnuUpdate"))->setEnabled(!editing);
    action(QStringLiteral("mnuSave"))->setEnabled(editing);
    const bool enabled[5] = {!editing, !editing, editing, true, true};
    for (int i = 0; i < 5; ++i)
        action(QStringLiteral("Toolbar1Button%1").arg(i + 1))->setEnabled(enabled[i]);
    // Reset only when the edit ends; on entering one, isAdding keeps what the caller has set.
    if (!editing)
        m_edit.isAdding = false;
}

void MainWindow::setExpertTitle(const QString& name)
{
    // Cutting the old suffix first keeps names from piling up when one expert follows another.
    restorePlainTitle();
    setWindowTitle(windowTitle() + QStringLiteral("-当前专家") + name);
}

void MainWindow::restorePlainTitle()
{
    const QString title = windowTitle();
    // The search starts at index 1, so a leading dash is not taken for the separator. In
    // "Qarnet-当前专家X" the dash is at 6 and the first six characters remain; dashes inside a name do
    // no harm, since the first one found decides. Without a dash the result is -1 and the title
    // stays.
    const qsizetype dash = title.indexOf(QLatin1Char('-'), 1);
    if (dash > 0)
        setWindowTitle(title.left(dash));
}

// The key is set before page 0 loads, and the name for the title is read only afterwards.
void MainWindow::openExpert(qint64 key)
{
    m_state.currentExpertKey = key;
    // Empties the page being left, since loadPage() clears only the page it opens.
    clear();
    // If page 0 is already shown, setting the tab would emit no signal, so it is loaded directly.
    if (m_shownPage != 0)
        showPage(0);
    else
        loadPage(0);
    setExpertTitle(m_state.currentExpertName);
}

// Leaves the inputs on screen as they are; emptying them is the separate clearShownPage().
void MainWindow::forgetCurrentExpert()
{
    m_state.currentExpertKey = 0;
    restorePlainTitle();
}

// The exit menu item calls close() and so meets the same question. On a refusal the event is
// ignored before anything is released, which keeps the window and the database open.
void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!m_prompter.question(QStringLiteral("是否要退出系统？"))) {
        event->ignore();
        return;
    }
    m_state.db.close();
    // The temporary picture lives in the application's own folder path, so it is removed here and
    // does not outlast the session.
    const QString temp = m_state.path(QStringLiteral("pictemp.jpg"));
    if (QFile::exists(temp))
        QFile::remove(temp);
    event->accept();
}

}  // namespace qarnet
