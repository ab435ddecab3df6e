/*
 * Runs the data check and the duplicate finder over one unit or all experts, and lets the operator
 * filter, save or open what they found. Findings go from FindingModel through FindingFilter to the
 * table, and the counts grid on the left sets the filter's problem. Duplicates are written
 * straight into a grid, with a parallel list holding the expert key of each row. The constructor
 * builds both tabs, fills the unit list and then makes the first run, in that order, because
 * runCheck reads the combo box and writes to the widgets of both tabs. Opening a row stores the
 * choice and accepts the dialog, so the caller reads chosenExpert() after it closes.
 */
#include "data_check_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "data_check.h"
#include "finding_model.h"
#include "report_rows.h"
#include "store/app_state.h"
#include "ui/editor_host.h"
#include "ui/prompter.h"
#include "ui/window_fit.h"

namespace qarnet::quality {

namespace {

const QString kEveryUnit = QStringLiteral("全部报送单位");
const QString kEveryProblem = QStringLiteral("全部问题");

// Auto-default is switched off because a push button in a QDialog otherwise takes the Enter key,
// so Enter in the filter box or on a findings row could press a button instead. The caption is
// decoded as UTF-8 since it holds Chinese text; the object name is plain ASCII.
QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* created = new QPushButton(QString::fromUtf8(caption), parent);
    created->setObjectName(QLatin1String(name));
    created->setAutoDefault(false);
    return created;
}

// Leaves out Qt::ItemIsEditable. The counts grid sets no edit triggers of its own, so these flags
// are what keeps its cells read-only.
QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

}  // namespace

DataCheckWindow::DataCheckWindow(EditorHost& host, QWidget* parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("frmDataCheck"));
    setWindowTitle(QStringLiteral("数据检查"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("报送单位"), this));
    m_unit = new QComboBox(this);
    m_unit->setObjectName(QStringLiteral("comUnit"));
    m_unit->setMinimumContentsLength(20);
    top->addWidget(m_unit);
    QPushButton* check = button(this, "cmdCheck", "检查");
    top->addWidget(check);
    top->addStretch();
    layout->addLayout(top);

    // The tabs must be added in this order: kFindingsTab (0) and kDuplicatesTab (1) are compared
    // with currentIndex() when a list is saved.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabCheck"));
    auto* findingsTab = new QWidget(m_tabs);
    buildFindingsTab(findingsTab);
    m_tabs->addTab(findingsTab, QStringLiteral("数据检查"));
    auto* duplicatesTab = new QWidget(m_tabs);
    buildDuplicatesTab(duplicatesTab);
    m_tabs->addTab(duplicatesTab, QStringLiteral("重复专家"));
    layout->addWidget(m_tabs, 1);

    auto* bottom = new QHBoxLayout;
    QPushButton* saveWorkbook = button(this, "cmdSaveXlsx", "保存为Excel文件");
    QPushButton* saveCsv = button(this, "cmdSaveCsv", "保存为CSV文件");
    QPushButton* close = button(this, "cmdClose", "关闭");
    bottom->addWidget(saveWorkbook);
    bottom->addWidget(saveCsv);
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(check, &QPushButton::clicked, this, &DataCheckWindow::runCheck);
    connect(saveWorkbook, &QPushButton::clicked, this, [this] { saveShownList(ReportFormat::Workbook); });
    connect(saveCsv, &QPushButton::clicked, this, [this] { saveShownList(ReportFormat::Csv); });
    // Closing this way leaves m_chosen empty, which is how the caller can tell that no expert was
    // picked.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    fitToScreen(this, QSize(1100, 640));
    fillUnits();
    runCheck();
}

DataCheckWindow::~DataCheckWindow() = default;

void DataCheckWindow::buildFindingsTab(QWidget* tab)
{
    auto* layout = new QHBoxLayout(tab);
    m_counts = new QTableWidget(0, 2, tab);
    m_counts->setObjectName(QStringLiteral("gridCounts"));
    m_counts->setHorizontalHeaderLabels({QStringLiteral("问题"), QStringLiteral("数量")});
    m_counts->verticalHeader()->hide();
    m_counts->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_counts->setSelectionMode(QAbstractItemView::SingleSelection);
    m_counts->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_counts->setMaximumWidth(360);
    layout->addWidget(m_counts);

    auto* right = new QVBoxLayout;
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(QStringLiteral("筛选"), tab));
    m_filterText = new QLineEdit(tab);
    m_filterText->setObjectName(QStringLiteral("txtFilter"));
    m_filterText->setPlaceholderText(QStringLiteral("姓名、报送单位、项目、值或问题中的文字"));
    filterRow->addWidget(m_filterText, 1);
    m_findingsLabel = new QLabel(tab);
    m_findingsLabel->setObjectName(QStringLiteral("lblFindings"));
    filterRow->addWidget(m_findingsLabel);
    right->addLayout(filterRow);

    m_model = new FindingModel(this);
    // The view sits on the filter, not on the model, so its row numbers are those of the filtered,
    // sorted list. They must pass through mapToSource before they index the findings.
    m_filter = new FindingFilter(this);
    m_filter->setSourceModel(m_model);
    m_findings = new QTableView(tab);
    m_findings->setObjectName(QStringLiteral("gridFindings"));
    m_findings->setModel(m_filter);
    // Enabling sorting sorts at once by the header's current section, so the reset to column -1
    // has to come after it.
    m_findings->setSortingEnabled(true);
    m_findings->sortByColumn(-1, Qt::AscendingOrder);  // as found until a heading is clicked
    m_findings->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_findings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_findings->verticalHeader()->hide();
    m_findings->horizontalHeader()->setStretchLastSection(true);
    m_findings->setWordWrap(false);
    right->addWidget(m_findings, 1);
    layout->addLayout(right, 1);

    connect(m_filterText, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_filter->setText(text);
        updateShownCount();
    });
    // Row 0 is the total and row -1 means no current cell; both give an empty problem, as
    // showCounts sets for the full list. From row 1 on, the text in column 0 is the problem
    // itself, so it must stay exactly as the findings spell it.
    connect(m_counts, &QTableWidget::currentCellChanged, this, [this](int row) {
        const QTableWidgetItem* item = row > 0 ? m_counts->item(row, 0) : nullptr;
        m_filter->setProblem(item ? item->text() : QString());
        updateShownCount();
    });
    connect(m_findings, &QTableView::doubleClicked, this, &DataCheckWindow::openFinding);
    // Enter opens the expert as a double-click does.
    connect(m_findings, &QTableView::activated, this, [this](const QModelIndex& index) {
        // A double-click can raise activated as well as doubleClicked, which has its own
        // connection above, so this handler acts only when no mouse button is down.
        if (QApplication::mouseButtons() == Qt::NoButton)
            openFinding(index);
    });
}

void DataCheckWindow::buildDuplicatesTab(QWidget* tab)
{
    auto* layout = new QVBoxLayout(tab);
    m_duplicatesLabel = new QLabel(tab);
    m_duplicatesLabel->setObjectName(QStringLiteral("lblDuplicates"));
    m_duplicatesLabel->setWordWrap(true);
    layout->addWidget(m_duplicatesLabel);
    const QStringList headings = duplicateHeadings();
    // Sorting stays off on this grid: m_duplicateKeys is indexed by row, and reordered rows would
    // open the wrong expert.
    m_duplicates = new QTableWidget(0, int(headings.size()), tab);
    m_duplicates->setObjectName(QStringLiteral("gridDuplicates"));
    m_duplicates->setHorizontalHeaderLabels(headings);
    m_duplicates->verticalHeader()->hide();
    m_duplicates->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_duplicates->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_duplicates->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_duplicates, 1);
    connect(m_duplicates, &QTableWidget::cellDoubleClicked, this, [this](int row) { openDuplicate(row); });
}

void DataCheckWindow::fillUnits()
{
    m_unit->clear();
    // The item data, not the caption, is what runCheck passes on; empty data selects every expert.
    // The query leaves out null and empty units, so no second entry can carry that meaning. If the
    // query fails, this entry is the only one and the check can still be started.
    m_unit->addItem(kEveryUnit, QString());
    std::optional<QSqlQuery> query = m_host.state().db.select(
        QStringLiteral("select distinct A01F99 from zja01 where A01F99 is not null and A01F99 <> '' order by A01F99"));
    if (!query)
        m_host.prompter().information(m_host.state().db.readFailure());
    while (query && query->next())
        m_unit->addItem(query->value(0).toString(), query->value(0).toString());
}

void DataCheckWindow::runCheck()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Built anew for each run, so its default date is the day of this run, even in a window left
    // open past midnight.
    CheckOptions options;
    options.unit = m_unit->currentData().toString();
    CheckOutcome outcome = runDataCheck(m_host.state().db, options);
    m_expertsChecked = outcome.expertsChecked;
    DuplicateOutcome duplicates = findDuplicates(m_host.state().db, options.unit);
    // Restored before any message is shown, so the operator does not answer a message box under a
    // wait cursor.
    QApplication::restoreOverrideCursor();

    // Only the findings are moved out; outcome.ok and outcome.error are still read below. The
    // counts and both lists are refreshed even after a failure, and if both steps failed only the
    // data check's error is shown.
    m_model->setFindings(std::move(outcome.findings));
    m_duplicateOutcome = std::move(duplicates);
    showCounts();
    showDuplicates();
    if (!outcome.ok)
        m_host.prompter().information(outcome.error);
    else if (!m_duplicateOutcome.ok)
        m_host.prompter().information(m_duplicateOutcome.error);
}

void DataCheckWindow::showCounts()
{
    QMap<QString, int> counts;
    for (const Finding& finding : m_model->findings())
        ++counts[finding.problem];
    // QMap yields the problems in text order and the stable sort keeps that order among equal
    // counts: A 2, B 5, C 2 becomes B, A, C.
    QList<std::pair<QString, int>> ordered(counts.keyValueBegin(), counts.keyValueEnd());
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.second > b.second; });

    // Refilling the grid and setting the current cell would emit currentCellChanged and filter by
    // half-filled rows. With the signal blocked, the problem filter and the label have to be reset
    // by hand at the end. The text filter is left as the operator typed it.
    const QSignalBlocker blocker(m_counts);
    m_counts->setRowCount(0);
    m_counts->setRowCount(int(ordered.size()) + 1);
    m_counts->setItem(0, 0, cell(kEveryProblem));
    m_counts->setItem(0, 1, cell(QString::number(m_model->findings().size())));
    for (int i = 0; i < int(ordered.size()); ++i) {
        m_counts->setItem(i + 1, 0, cell(ordered[i].first));
        m_counts->setItem(i + 1, 1, cell(QString::number(ordered[i].second)));
    }
    m_counts->setCurrentCell(0, 0);
    m_filter->setProblem(QString());
    updateShownCount();
}

// Must be called after each change to the findings or to either filter, as nothing else refreshes
// the label. With 500 experts, 40 findings and 7 of them passing the filter, the three numbers are
// 500, 40 and 7.
void DataCheckWindow::updateShownCount()
{
    m_findingsLabel->setText(
        QStringLiteral("检查专家%1位，发现问题%2处，显示%3处")
            .arg(m_expertsChecked)
            .arg(m_model->rowCount())
            .arg(m_filter->rowCount()));
}

// Each inserted row adds one key, so row and key index stay equal. Groups of 2 and 3 members fill
// rows 0-1 as number 1 and rows 2-4 as number 2, the second one shaded, with five keys. Every row
// needs a cell for each heading, because shownRows reads the item of every column.
void DataCheckWindow::showDuplicates()
{
    m_duplicates->setRowCount(0);
    m_duplicateKeys.clear();
    int number = 0;
    for (const DuplicateGroup& group : m_duplicateOutcome.groups) {
        ++number;
        for (const DuplicateMember& member : group.members) {
            const int row = m_duplicates->rowCount();
            m_duplicates->insertRow(row);
            const QStringList cells = duplicateCells(number, group, member);
            for (int column = 0; column < int(cells.size()); ++column) {
                QTableWidgetItem* item = cell(cells[column]);
                if (number % 2 == 0)  // groups told apart by their shade
                    item->setBackground(palette().alternateBase());
                m_duplicates->setItem(row, column, item);
            }
            m_duplicateKeys.push_back(member.expertKey);
        }
    }
    m_duplicates->resizeColumnsToContents();
    m_duplicatesLabel->setText(
        QStringLiteral("比较专家%1位，可能是同一人的专家%2组。不会自动合并：哪一条记录正确，只能由您判断。")
            .arg(m_duplicateOutcome.expertsCompared)
            .arg(m_duplicateOutcome.groups.size()));
}

void DataCheckWindow::openFinding(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const Finding& finding = m_model->finding(m_filter->mapToSource(index).row());
    if (!finding.openable) {
        m_host.prompter().information(QStringLiteral("这条记录没有对应的基本信息，不能打开专家"));
        return;
    }
    // Set before accept(), which ends the dialog. A finding without a basic row never gets here,
    // and the window stays open.
    m_chosen = ChosenExpert{finding.expertKey, finding.page, finding.recordKey};
    accept();
}

void DataCheckWindow::openDuplicate(int row)
{
    if (row < 0 || row >= int(m_duplicateKeys.size()))
        return;
    // A duplicate points to no particular record, so the expert opens at page 0 with an empty
    // record.
    m_chosen = ChosenExpert{m_duplicateKeys[row], 0, QString()};
    accept();
}

QList<QStringList> DataCheckWindow::shownRows() const
{
    QList<QStringList> rows;
    if (m_tabs->currentIndex() == kDuplicatesTab) {
        rows << duplicateHeadings();
        for (int row = 0; row < m_duplicates->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < m_duplicates->columnCount(); ++column)
                cells << m_duplicates->item(row, column)->text();
            rows << cells;
        }
        return rows;
    }
    rows << findingHeadings();
    // Walking the filter's rows, not the model's, gives the saved list the filtering and sort
    // order seen on screen.
    for (int row = 0; row < m_filter->rowCount(); ++row)
        rows << findingCells(m_model->finding(m_filter->mapToSource(m_filter->index(row, 0)).row()));
    return rows;
}

QString DataCheckWindow::saveShownList(ReportFormat format)
{
    const bool duplicates = m_tabs->currentIndex() == kDuplicatesTab;
    const QString title = duplicates ? QStringLiteral("重复专家") : QStringLiteral("数据检查结果");
    const QString suggested = reportPath(m_host.state(), title, format);
    // The dialog opens in the suggested folder only when it exists; one made
    // for it and left empty goes again.
    const QString folder = QFileInfo(suggested).absolutePath();
    // mkpath runs only when nothing is there. exists() is also false for a link whose target is
    // gone, so the isSymLink test leaves such a link alone. folderMade is true only for a folder
    // made here, and only that one may be removed again.
    const bool folderMade = !QFileInfo(folder).exists() && !QFileInfo(folder).isSymLink() && QDir().mkpath(folder);
    const QString filter =
        format == ReportFormat::Csv ? QStringLiteral("CSV 文件 (*.csv)") : QStringLiteral("Excel 文件 (*.xlsx)");
    const QString path = m_host.prompter().saveFile(QStringLiteral("保存%1").arg(title), suggested, filter);
    QString error;
    // A cancelled dialog gives an empty path, so nothing is written and the function later returns
    // without a message. The folder is tidied up first, in either case.
    const bool written = !path.isEmpty() && writeReport(path, format, title, shownRows(), &error);
    if (folderMade)
        QDir().rmdir(folder);  // fails, as it should, when it holds anything
    if (path.isEmpty())
        return QString();
    if (!written) {
        m_host.prompter().information(error);
        return QString();
    }
    // Both texts go into one arg call, so a "%1" or "%2" inside the path is not taken for a
    // placeholder, as it could be with chained calls.
    m_host.prompter().information(QStringLiteral("%1已保存到%2").arg(title, QDir::toNativeSeparators(path)));
    return path;
}

}  // namespace qarnet::quality
