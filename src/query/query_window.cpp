/*
 * Builds the query dialog, runs the query of the selected tab and shows its result one page at a
 * time. runQuery collects the widget texts, has buildExpertQuery turn them into a query and keeps
 * that in m_currentQuery; showResultPage then fetches the page in m_currentPage and fills the
 * grid. The paging buttons change only the page number and fetch again. Selecting a tab refills
 * its code lists and empties the grid. Opening a row stores the expert key and closes the dialog,
 * after which the caller reads chosenExpert.
 */
#include "query_window.h"

#include <QCoreApplication>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "store/app_state.h"
#include "ui/code_list.h"
#include "ui/editor_host.h"
#include "ui/input_access.h"
#include "ui/prompter.h"
#include "ui/record_grid.h"
#include "ui/window_fit.h"

namespace qarnet {

namespace {

// The position is the tab number that buildConditionTab, kTabLists and buildExpertQuery also use,
// so reordering the captions means renumbering all of them.
const char* const kTabCaptions[10] = {
    "姓名", "政治面貌", "报送单位", "专业类别", "专业技术职务", "三会", "奖励或荣誉称号", "工作单位", "学历学位", "综合查询",
};

// The lists each tab fills from code03 whenever it is selected.
struct TabList {
    int tab;
    // Must be the name given to list() in buildConditionTab, because prepareTab finds the widget
    // by it.
    const char* list;
    const char* codeSet;
    // Entries below that give no fourth value take this default and list every level.
    CodeLevels levels = CodeLevels::All;
};
// The professional categories are searched by their top level.
const TabList kTabLists[] = {
    {1, "comA0141A", "4"},  {3, "comA01F03", "5", CodeLevels::TopLevel},   {4, "comA0601", "7"},
    {5, "comZJZJ0301", "32"}, {8, "comA0837", "9"},   {8, "comA0801", "8"},    {9, "comA0117", "2"},
    {9, "comA01F18", "38"}, {9, "comA01F03Z", "5", CodeLevels::TopLevel}, {9, "comA01F17", "19"},
    {9, "comA0141AZ", "4"}, {9, "comA01F16Z", "20"},
};

// Plain texts without codes, because tab 6 searches a1404 for the text itself.
const char* const kHonours[8] = {
    "中国科学院院士", "中国工程院院士", "全国杰出专业技术人才", "百千万人才工程国家级人选",
    "国家有突出贡献的中青年专家", "享受国务院政府特殊津贴专家", "Veltra省有突出贡献的中青年专家",
    "Veltra省优秀专业技术人员",
};

QPushButton* button(const char* name, const char* caption, QWidget* parent)
{
    auto* created = new QPushButton(QString::fromUtf8(caption), parent);
    created->setObjectName(QLatin1String(name));
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // then take Enter away from the query button.
    created->setAutoDefault(false);
    return created;
}

}  // namespace

QueryWindow::QueryWindow(EditorHost& host, QWidget* parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("专家信息查询"));
    setModal(true);

    auto* conditions = new QGroupBox(QStringLiteral("查询条件"), this);
    m_tabs = new QTabWidget(conditions);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    for (int tab = 0; tab < 10; ++tab)
        m_tabs->addTab(buildConditionTab(tab), QString::fromUtf8(kTabCaptions[tab]));
    QPushButton* query = button("Command1", "查询", conditions);
    QPushButton* clear = button("Command2", "清空查询", conditions);
    query->setDefault(true);  // Enter in a box runs the query
    auto* commands = new QVBoxLayout;
    commands->addStretch();
    commands->addWidget(query);
    commands->addWidget(clear);
    commands->addStretch();
    auto* conditionLayout = new QHBoxLayout(conditions);
    conditionLayout->addWidget(m_tabs, 1);
    conditionLayout->addLayout(commands);

    auto* results = new QGroupBox(QStringLiteral("专家信息"), this);
    buildResultFrame(results);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(conditions);
    layout->addWidget(results, 1);
    fitToScreen(this, QSize(920, 680));

    // Connected only after the tabs and the result frame exist. Adding the first tab already emits
    // currentChanged, and prepareTab uses the count label, the grid and the paging buttons.
    connect(m_tabs, &QTabWidget::currentChanged, this, &QueryWindow::prepareTab);
    connect(query, &QPushButton::clicked, this, &QueryWindow::runQuery);
    connect(clear, &QPushButton::clicked, this, &QueryWindow::clearResult);
    // goToPage does not check its number; fetchResultPage returns no rows for a page outside the
    // result.
    connect(m_first, &QPushButton::clicked, this, [this] { goToPage(1); });
    connect(m_previous, &QPushButton::clicked, this, [this] { goToPage(m_currentPage - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { goToPage(m_currentPage + 1); });
    connect(m_last, &QPushButton::clicked, this, [this] { goToPage(m_pageCount); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { openRow(row); });

    // Opening: paging and export disabled, the honours listed, headings only.
    setPagingButtons({});
    m_export->setEnabled(false);
    QStringList honours;
    for (const char* honour : kHonours)
        honours << QString::fromUtf8(honour);
    // Filled once, after the tabs have created the list. kTabLists has no entry for it, so
    // prepareTab leaves these items alone.
    m_lists.value(QStringLiteral("comA1404"))->setItems(honours);
    reduceGridToHeadings();
}

QLineEdit* QueryWindow::textBox(const char* name)
{
    // Created without a parent; the layout it is added to hands it to the page. The map entry is
    // what lets boxTexts pass its text to the query builder under this name.
    auto* box = new QLineEdit;
    box->setObjectName(QLatin1String(name));
    m_texts.insert(box->objectName(), box);
    return box;
}

CodeList* QueryWindow::list(const char* name)
{
    auto* created = new CodeList;
    created->setObjectName(QLatin1String(name));
    m_lists.insert(created->objectName(), created);
    return created;
}

QWidget* QueryWindow::buildConditionTab(int tab)
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    int row = 0;
    int column = 0;
    // Label and input pairs, two pairs a row on the combined tab.
    const int pairsPerRow = tab == 9 ? 2 : 1;
    // Pair n of a row takes grid columns 2n and 2n + 1. On the combined tab the fourth pair
    // therefore lands in row 1, columns 2 and 3.
    auto add = [&](const char* caption, QWidget* input) {
        auto* label = new QLabel(QString::fromUtf8(caption), page);
        label->setBuddy(input);
        grid->addWidget(label, row, column * 2);
        grid->addWidget(input, row, column * 2 + 1);
        if (++column == pairsPerRow) {
            column = 0;
            ++row;
        }
    };
    switch (tab) {
    case 0:
        add("姓    名", textBox("txtA0101"));
        add("姓名拼音缩写", textBox("txtA0102"));
        break;
    case 1:
        add("政治面貌", list("comA0141A"));
        break;
    case 2:
        add("报送单位", textBox("txtA01F99"));
        break;
    case 3:
        add("专业类别", list("comA01F03"));
        break;
    case 4:
        add("专业技术职务", list("comA0601"));
        break;
    case 5:
        add("会议名称", list("comZJZJ0301"));
        break;
    case 6:
        add("奖励或荣誉称号名称", list("comA1404"));
        add("授予单位", textBox("txtA1411"));
        break;
    case 7:
        add("工作单位", textBox("txtA0157"));
        break;
    case 8:
        add("学历", list("comA0801"));
        add("学位", list("comA0837"));
        break;
    case 9: {
        add("姓    名", textBox("txtA0101Z"));
        add("姓名拼音缩写", textBox("txtA0102Z"));
        // Both age boxes share one container, so that together they fill a single input cell of
        // the grid.
        auto* ages = new QWidget(page);
        auto* agesLayout = new QHBoxLayout(ages);
        agesLayout->setContentsMargins(0, 0, 0, 0);
        agesLayout->addWidget(textBox("txtAge"));
        agesLayout->addWidget(new QLabel(QStringLiteral("——"), ages));
        agesLayout->addWidget(textBox("txtAge1"));
        add("年    龄", ages);
        add("专业类别", list("comA01F03Z"));
        add("政治类别", list("comA0141AZ"));
        add("是否参加博士后研究", list("comA0159"));
        add("民    族", list("comA0117"));
        add("院士标志", list("comA01F18"));
        add("职务级别", list("comA01F17"));
        add("单位所属政区", list("comA01F16Z"));
        add("填报单位", textBox("txtA01F99Z"));
        break;
    }
    default:
        break;
    }
    // The stretch goes to a row that is surely empty. The combined tab has eleven pairs, so `row`
    // ends at 5 with its first half in use, and row 6 takes the spare height.
    grid->setRowStretch(row + 1, 1);
    grid->setColumnStretch(1, 1);
    if (pairsPerRow == 2)
        grid->setColumnStretch(3, 1);
    return page;
}

void QueryWindow::buildResultFrame(QWidget* frame)
{
    m_countLabel = new QLabel(frame);
    m_countLabel->setObjectName(QStringLiteral("Label16"));
    m_first = button("Command3", "首页", frame);
    m_previous = button("Command4", "上一页", frame);
    m_next = button("Command5", "下一页", frame);
    m_last = button("Command6", "尾页", frame);
    m_export = button("Command7", "导出Excel", frame);

    m_grid = new RecordGrid(frame);
    m_grid->setObjectName(QStringLiteral("MSFlexGrid1"));
    // The filter sees the key before the grid and the dialog do.
    m_grid->installEventFilter(this);  // Enter opens the expert of the current row
    m_grid->setColumnCount(9);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_countLabel, 1);
    for (QPushButton* paging : {m_first, m_previous, m_next, m_last, m_export})
        bar->addWidget(paging);
    auto* layout = new QVBoxLayout(frame);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 1);
}

QueryBoxTexts QueryWindow::boxTexts() const
{
    // Covers the boxes of all tabs, not just the visible one; the builder reads only those of its
    // tab. Names must therefore be unique across tabs, as with txtA0101 and txtA0101Z.
    QueryBoxTexts texts;
    for (auto it = m_texts.begin(); it != m_texts.end(); ++it)
        texts.insert(it.key(), it.value()->text());
    for (auto it = m_lists.begin(); it != m_lists.end(); ++it)
        texts.insert(it.key(), it.value()->currentText());
    return texts;
}

void QueryWindow::selectTab(int tab)
{
    if (tab < 0 || tab >= m_tabs->count())
        return;
    // The tab widget emits currentChanged only when the index really changes, so a tab that is
    // already shown has to be prepared by hand.
    if (m_tabs->currentIndex() == tab)
        prepareTab(tab);
    else
        m_tabs->setCurrentIndex(tab);  // prepares through currentChanged
}

void QueryWindow::prepareTab(int tab)
{
    m_countLabel->clear();
    bool read = true;
    for (const TabList& entry : kTabLists) {
        // getcom stands before "&& read" so that it runs for every list of the tab. The other way
        // round, one failed read would skip the lists after it. The failure is reported once,
        // after the loop.
        if (entry.tab == tab)
            read = getcom(m_host.state().db, m_lists.value(QLatin1String(entry.list)), QStringLiteral("code03"),
                          QLatin1String(entry.codeSet), entry.levels)
                && read;
    }
    if (!read)
        m_host.prompter().information(m_host.state().db.readFailure());
    reduceGridToHeadings();
    // m_currentQuery still holds the previous tab's query, and disabled buttons keep it from being
    // paged under the new tab.
    setPagingButtons({});
}

void QueryWindow::runQuery()
{
    m_currentPage = 1;
    m_pageSize = kPageSize;
    // A text typed into a list counts as the item it names, as on leaving it.
    resolveCodeLists(m_tabs->currentWidget());
    // Only the calendar year is passed on, so the age bounds do not depend on the day or month of
    // the query.
    const ExpertQueryBuild build = buildExpertQuery(m_tabs->currentIndex(), boxTexts(), QDate::currentDate().year());
    if (!build.ok) {
        m_host.prompter().information(build.message);
        // The grid and m_currentQuery keep the earlier result after a bad age. value() gives null
        // for a name that is not in the map, hence the test.
        if (QLineEdit* box = m_texts.value(build.focusBox))
            box->setFocus();
        return;
    }
    // Kept for paging: texts edited afterwards have no effect until the query is run again.
    m_currentQuery = build.query;
    showResultPage();
}

void QueryWindow::goToPage(int page)
{
    m_currentPage = page;
    showResultPage();
}

void QueryWindow::showResultPage()
{
    // Emptied before the fetch, so a failed or empty result leaves headings and no rows of the
    // page before.
    reduceGridToHeadings();
    // Each page turn counts the matches again, so the total and the number of pages follow changes
    // in the database.
    const ResultPage page = fetchResultPage(m_host.state().db, m_currentQuery, m_currentPage, m_pageSize);
    if (!page.ok) {
        m_countLabel->clear();
        m_host.prompter().information(QStringLiteral("查询失败：%1").arg(page.error));
        return;
    }
    if (page.total == 0) {
        // The paging buttons keep their state.
        m_countLabel->clear();
        return;
    }
    // The page's rows and one more that stays empty.
    m_grid->setRowCount(m_pageSize + 1);
    m_countLabel->setText(resultCountText(page.total));
    // Stored because the last-page button jumps to this number.
    m_pageCount = pageCountOf(page.total, m_pageSize);
    setPagingButtons(pagingButtonsFor(m_currentPage, m_pageCount));
    // Repaint before the rows are written; no input is taken meanwhile, so
    // no other command can run inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Rows beyond the fetched ones get no items. With 120 matches and 50 a page, page 3 fills 20
    // of the 51 grid rows.
    for (int row = 0; row < page.rows.size(); ++row) {
        const QStringList& cells = page.rows.at(row);
        for (int column = 0; column < cells.size(); ++column)
            m_grid->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
}

// Empties the grid only. The condition texts, m_currentQuery and the paging buttons stay as they
// are.
void QueryWindow::clearResult()
{
    reduceGridToHeadings();
}

void QueryWindow::reduceGridToHeadings()
{
    m_grid->clearContents();
    m_grid->setRowCount(0);
    m_grid->setColumnCount(9);
    QStringList captions;
    QList<int> widths;
    // The nine columns here must match both kResultColumns and the number of cells fetched per
    // row.
    for (int column = 0; column < 9; ++column) {
        captions << QString::fromUtf8(kResultColumns[column].caption);
        widths << twipsToPixels(kResultColumns[column].widthTwips, m_grid);
    }
    m_grid->setColumns(captions, widths);
}

bool QueryWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key, Enter the one on the keypad. selectedItems leaves out cells
        // without an item, so neither key opens a blank row, whereas a double-click there does
        // reach openRow.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The selected row's expert, as a double-click; never a new query.
            if (m_grid->currentRow() >= 0 && !m_grid->selectedItems().isEmpty())
                openRow(m_grid->currentRow());
            // Swallowed even when no row was opened; passed on, the key could reach the dialog and
            // press its default button, which runs the query.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void QueryWindow::setPagingButtons(const PagingButtons& buttons)
{
    m_first->setEnabled(buttons.first);
    m_previous->setEnabled(buttons.previous);
    m_next->setEnabled(buttons.next);
    m_last->setEnabled(buttons.last);
}

void QueryWindow::openRow(int row)
{
    // Blank rows have no items, so a missing one reads as empty text.
    auto cellText = [this, row](int column) {
        const QTableWidgetItem* item = m_grid->item(row, column);
        return item ? item->text() : QString();
    };
    AppState& state = m_host.state();
    // A row without a key opens the expert last shown again.
    qint64 key = state.currentExpertKey;
    // The first column shows a0100 unchanged, which is why the key can be read back from the cell.
    // Text that is not a number leaves the fallback key in place.
    const QString keyText = cellText(0);
    if (!keyText.isEmpty()) {
        bool isNumber = false;
        const qint64 parsed = keyText.toLongLong(&isNumber);
        if (isNumber)
            key = parsed;
    }
    state.currentExpertName = cellText(1);
    // Set before accept() ends exec(), since the caller reads it right afterwards. A dialog closed
    // any other way leaves it empty, and no expert is opened.
    m_chosen = key;
    accept();
}

}  // namespace qarnet
