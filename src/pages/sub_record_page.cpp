/*
 * Runs one page of an expert's sub-records: it reads rows or a single record through m_table,
 * shows them in widgets built from the description and writes the inputs back. Data reaches the
 * inputs through showRecord or a row click, which fetches by id what the grid does not show;
 * writeRecord takes the opposite way through columnValues. The selected id and the recordSelected
 * flag live in the shared m_env.edit: a click sets them, and a later update or delete on an id
 * list depends on that id. Widgets come into being on first access, so the methods go through
 * widgets() and not m_widgets.
 */
#include "sub_record_page.h"

#include <QVBoxLayout>
#include <algorithm>

#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTextEdit>

#include "grid_cells.h"
#include "page_statements.h"
#include "sub_record_table.h"
#include "store/app_state.h"
#include "store/text_helpers.h"
#include "create_sub_record_pages.h"
#include "ui/code_list.h"
#include "ui/edit_state.h"
#include "ui/prompter.h"
#include "ui/record_grid.h"

namespace qarnet::pages {

namespace {

const QString kNothingSelected = QStringLiteral("请先选择记录,然后进行删除！！！");

// Compares the characters, not the pointers; a null code set counts as no. Organisations are read
// from a source of their own, while the other sets are parts of code03.
bool isOrganisations(const char* codeSet)
{
    return codeSet && QLatin1String(codeSet) == QLatin1String("jgb01");
}

}  // namespace

SubRecordPage::SubRecordPage(const PageDescription& page, PageEnvironment& environment, QWidget* parent)
    : QObject(parent), m_page(page), m_env(environment), m_table(page, environment.state.db),
      m_root(new QWidget(parent))
{
    auto* layout = new QVBoxLayout(m_root);
    // The widget added later brings its own margins of 8, so the outer layout adds none.
    layout->setContentsMargins(0, 0, 0, 0);
}

// The page's inputs and grid are made when the page is first used, so that
// the main window starts without building fourteen forms nobody looks at yet.
PageWidgets& SubRecordPage::widgets() const
{
    // The root doubles as the mark that the page has been built, so the connections below are made
    // once.
    if (!m_widgets.root) {
        m_widgets = buildPageWidgets(m_page, m_root);
        m_root->layout()->addWidget(m_widgets.root);
        m_widgets.root->show();  // at once, not when the layout gets round to it
        // The method is const so that plain readers can trigger the building, but a row click
        // changes the page and needs a non-const receiver.
        auto* self = const_cast<SubRecordPage*>(this);
        for (const FieldDescription& field : m_page.fields) {
            if (!field.filledFrom)
                continue;
            CodeList* source = qobject_cast<CodeList*>(m_widgets.inputs.value(QString::fromUtf8(field.filledFrom)));
            auto* box = qobject_cast<QLineEdit*>(m_widgets.inputs.value(QString::fromUtf8(field.name)));
            if (!source || !box)
                continue;
            // QComboBox sends activated only for a choice by the user. Loading a record into the
            // list therefore does not overwrite the stored text of the dependent box.
            connect(source, &QComboBox::activated, box,
                    [source, box](int) { box->setText(textOf(source->currentText())); });
        }
        // The grid's current row, however it moves, is the row loaded.
        if (auto* table = qobject_cast<RecordGrid*>(m_widgets.grid))
            connect(table, &RecordGrid::rowChosen, self, [self](int row) { self->rowClicked(row); });
    }
    return m_widgets;
}

// An unknown name gives a null text and no error; textValue later turns such a text into an empty
// one before it is bound.
QString SubRecordPage::inputText(const char* name) const
{
    QWidget* input = widgets().inputs.value(QString::fromUtf8(name));
    if (auto* box = qobject_cast<QLineEdit*>(input))
        return box->text();
    if (auto* choice = qobject_cast<CodeList*>(input))
        return choice->currentText();
    if (auto* rich = qobject_cast<QTextEdit*>(input))
        return rich->toPlainText();
    if (auto* check = qobject_cast<QCheckBox*>(input))
        return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return QString();
}

void SubRecordPage::setInputText(const char* name, const QString& text)
{
    QWidget* input = widgets().inputs.value(QString::fromUtf8(name));
    if (auto* box = qobject_cast<QLineEdit*>(input)) {
        // The limit is one of typing: a longer stored text (an imported row,
        // a number's long decimal form) is loaded whole, or a save would cut it.
        const FieldDescription* field = fieldDescription(m_page, name);
        // With a limit of 8, a stored text of 10 characters raises it to 10, and the next text of
        // 8 or fewer brings it back. This must come before setText, which cuts at the limit in
        // force.
        if (field && field->maxLength > 0)
            box->setMaxLength(std::max(field->maxLength, static_cast<int>(text.size())));
        box->setText(text);
    } else if (auto* choice = qobject_cast<CodeList*>(input))
        choice->setShownText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(input))
        rich->setPlainText(text);
    else if (auto* check = qobject_cast<QCheckBox*>(input))
        check->setChecked(text == QLatin1String("1"));
}

// Null when the name is unknown or belongs to another kind of input, so callers test the result.
CodeList* SubRecordPage::list(const char* name) const
{
    return qobject_cast<CodeList*>(widgets().inputs.value(QString::fromUtf8(name)));
}

// Empties the inputs and unticks the check boxes, but leaves the selected id alone; resetSelection
// is the separate step for that.
void SubRecordPage::clear()
{
    for (const FieldDescription& field : m_page.fields)
        setInputText(field.name, QString());
}

// Text boxes become read-only, so their text can still be selected and copied; a check box has no
// such state and is disabled. Unlocking also releases the lists that a row click had locked.
void SubRecordPage::lockPage(bool locked)
{
    for (QWidget* input : std::as_const(widgets().inputs)) {
        if (auto* box = qobject_cast<QLineEdit*>(input))
            box->setReadOnly(locked);
        else if (auto* choice = qobject_cast<CodeList*>(input))
            choice->setLocked(locked);
        else if (auto* rich = qobject_cast<QTextEdit*>(input))
            rich->setReadOnly(locked);
        else if (auto* check = qobject_cast<QCheckBox*>(input))
            check->setEnabled(!locked);
    }
}

bool SubRecordPage::listsNeedFilling() const
{
    if (m_page.listFillOrder.empty())
        return false;
    // The first list stands for the rest: if it has no entries, for instance after a failed read,
    // the lists are due for filling.
    CodeList* first = list(m_page.listFillOrder.front());
    return first && first->count() == 0;
}

void SubRecordPage::fillLists()
{
    // The call stands left of "&& read", so the remaining lists are still filled after one has
    // failed, and the operator gets one message at the end.
    bool read = true;
    for (const char* name : m_page.listFillOrder) {
        const FieldDescription* field = fieldDescription(m_page, name);
        CodeList* target = list(name);
        if (!field || !target)
            continue;
        if (isOrganisations(field->codeSet))
            read = getcom(m_env.state.db, target, QStringLiteral("jgb01"), QString()) && read;
        else
            read = getcom(m_env.state.db, target, QStringLiteral("code03"), QString::fromUtf8(field->codeSet)) && read;
    }
    if (!read)
        m_env.prompter.information(m_env.state.db.readFailure());
}

void SubRecordPage::show()
{
    if (m_page.shape == PageShape::SingleRecord)
        showRecord();
    else
        showList();
}

void SubRecordPage::showList()
{
    // Read before the grid is touched, so a failed read leaves the previous rows on screen.
    const ListedRows listed = m_table.listRows(m_env.state.currentExpertKey);
    if (!listed.ok) {
        m_env.prompter.information(QStringLiteral("读取信息失败：%1").arg(listed.error));
        return;
    }
    QTableWidget* table = widgets().grid;
    const bool idColumn = m_page.shape == PageShape::IdList;
    // Refilling moves the current row; that is no choice of the operator's.
    const RecordGrid::QuietScope quiet(qobject_cast<RecordGrid*>(table));
    // Holds back repainting while the rows are replaced. A return added between here and the
    // matching call below would leave the grid frozen.
    table->setUpdatesEnabled(false);
    table->clearContents();
    setUpGrid(table, m_page);
    table->setRowCount(static_cast<int>(listed.rows.size()));
    const QBrush fixedBrush = table->palette().button();
    int selectRow = -1;
    for (int row = 0; row < static_cast<int>(listed.rows.size()); ++row) {
        const QStringList& cells = listed.rows.at(static_cast<size_t>(row));
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells.at(column));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            if (idColumn && column == 0)
                item->setBackground(fixedBrush);
            table->setItem(row, column, item);
        }
        // Finds the row that was selected before the refill, so it is highlighted again after an
        // update. value(0) yields an empty text for a row without cells.
        if (idColumn && !m_env.edit.selectedId.isEmpty() && cells.value(0) == m_env.edit.selectedId)
            selectRow = row;
    }
    table->clearSelection();
    if (selectRow >= 0)
        table->selectRow(selectRow);
    else  // no row chosen: the next key down starts at the first
        table->setCurrentIndex(QModelIndex());
    table->setUpdatesEnabled(true);
}

void SubRecordPage::showRecord()
{
    // Show the record a save would write: the expert's first.
    const ShownRecord shown = m_table.record(m_env.state.currentExpertKey);
    if (!shown.ok) {
        m_env.prompter.information(QStringLiteral("读取信息失败：%1").arg(shown.error));
        return;
    }
    if (!shown.found) {
        clear();
        return;
    }
    m_env.edit.recordSelected = true;
    // Texts and recordLoads are matched by position, so record() has to deliver one text per load
    // in the same order.
    int index = 0;
    for (const RecordLoad& load : m_page.recordLoads)
        setInputText(load.field, shown.texts.at(index++));
}

void SubRecordPage::loadListByText(CodeList* target, const QString& text)
{
    if (!target)
        return;
    // Emptied first, so an empty text does not leave the previous record's entry showing.
    target->setShownText(QString());
    if (!text.isEmpty())
        selectByText(target, text);
}

// Loads a grid row into the inputs. Indexes outside the grid are ignored.
void SubRecordPage::rowClicked(int row)
{
    QTableWidget* table = widgets().grid;
    if (!table || row < 0 || row >= table->rowCount())
        return;
    const bool idColumn = m_page.shape == PageShape::IdList;
    auto cell = [table, row](int column) {
        const QTableWidgetItem* item = table->item(row, column);
        return item ? item->text() : QString();
    };
    m_env.edit.recordSelected = true;
    // Must be set before loadStoredColumns below, which reads the table by this id.
    if (idColumn)
        m_env.edit.selectedId = cell(0);

    // On an id list cell 0 is the id, so the first described column sits in cell 1; on other lists
    // it sits in cell 0.
    int gridColumn = idColumn ? 1 : 0;
    for (const GridColumnDescription& column : m_page.columns) {
        const QString text = cell(gridColumn++);
        // One cell holds both ends of a period, so such a column must name two inputs, start
        // first; at() throws if one is lacking.
        if (column.kind == CellKind::PeriodCell) {
            const auto [start, end] = splitPeriod(text);
            setInputText(column.loads.at(0), start);
            setInputText(column.loads.at(1), end);
            continue;
        }
        for (const char* name : column.loads) {
            const FieldDescription* field = fieldDescription(m_page, name);
            if (field && field->kind == InputKind::Code)
                loadListByText(list(name), text);
            else
                setInputText(name, text);
        }
    }
    if (idColumn)
        loadStoredColumns();
    for (const char* name : m_page.lockedByClick)
        if (CodeList* locked = list(name))
            locked->setLocked(true);
    table->selectRow(row);
}

// Selects the row with the given key as if it had been clicked. If no row matches, the selection
// and the inputs stay as they are.
void SubRecordPage::selectRecord(const QString& key)
{
    QTableWidget* table = widgets().grid;
    if (!table || key.isEmpty() || m_page.shape == PageShape::SingleRecord)
        return;
    int keyColumn = 0;  // the id column of an id list
    // A sequence list has no id column; its key column is the one that loads the sequence input.
    // Without such a column there is nothing to search.
    if (m_page.shape == PageShape::SequenceList) {
        keyColumn = -1;
        for (int column = 0; column < static_cast<int>(m_page.columns.size()); ++column) {
            const std::vector<const char*>& loads = m_page.columns.at(static_cast<size_t>(column)).loads;
            if (std::any_of(loads.begin(), loads.end(),
                            [this](const char* name) { return qstrcmp(name, m_page.sequenceField) == 0; }))
                keyColumn = column;
        }
        if (keyColumn < 0)
            return;
    }
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* item = table->item(row, keyColumn);
        if (!item || item->text().trimmed() != key.trimmed())
            continue;
        {
            // The braces end the quiet scope once the current cell has moved, so the loading comes
            // from the explicit rowClicked below and not from the move.
            const RecordGrid::QuietScope quiet(qobject_cast<RecordGrid*>(table));
            table->setCurrentCell(row, 0);
        }
        rowClicked(row);
        table->scrollToItem(table->item(row, 0));
        return;
    }
}

void SubRecordPage::loadStoredColumns()
{
    if (m_page.storedLoads.empty())
        return;
    const StoredColumns stored = m_table.storedColumns(m_env.edit.selectedId);
    // On a failure the inputs already filled from the grid keep their texts.
    if (!stored.ok) {
        m_env.prompter.information(QStringLiteral("读取信息失败：%1").arg(stored.error));
        return;
    }
    // Counts along with storedLoads; it has to advance for each load, whichever case handles it.
    int index = 0;
    for (const StoredFieldDescription& load : m_page.storedLoads) {
        const QString text = stored.texts.at(index++);
        switch (load.how) {
        case StoredLoad::StoredText:
        case StoredLoad::StoredFlag:
            setInputText(load.field, text);
            break;
        case StoredLoad::StoredCode:
            if (CodeList* target = list(load.field)) {
                target->setShownText(QString());
                if (!text.isEmpty())
                    selectByCode(target, text);
            }
            break;
        case StoredLoad::StoredCodeText:
            loadListByText(list(load.field), text);
            break;
        }
    }
}

// An empty id makes a later update or delete on an id list refuse until a row is chosen again.
void SubRecordPage::resetSelection()
{
    m_env.edit.selectedId.clear();
    m_env.edit.recordSelected = false;
}

// True means success, so callers can go straight on; otherwise the error text takes the place of
// %1 in the message.
bool SubRecordPage::reportFailure(const TableOutcome& outcome, const QString& failure)
{
    if (outcome.ok)
        return true;
    m_env.prompter.information(failure.arg(outcome.error));
    return false;
}

bool SubRecordPage::insertRecord()
{
    return writeRecord(true);
}

bool SubRecordPage::updateRecord()
{
    return writeRecord(false);
}

// Nothing reaches the table until the inputs have been converted and, for an update on an id list,
// a row is known to be selected. A bad number is reported before a lacking selection, and the
// focus moves to the refused input.
bool SubRecordPage::writeRecord(bool adding)
{
    const auto reader = [this](const char* name) { return inputText(name); };
    const ColumnValues values =
        columnValues(m_page, adding ? m_page.insertColumns : m_page.updateColumns, reader);
    if (!values.ok) {
        m_env.prompter.information(values.refusal);
        if (QWidget* input = widgets().inputs.value(values.focus))
            input->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!adding && m_page.shape == PageShape::IdList && m_env.edit.selectedId.isEmpty()) {
        m_env.prompter.information(QStringLiteral("没有选定记录，无法进行修改操作"));
        return false;
    }
    const qint64 expert = m_env.state.currentExpertKey;
    const TableOutcome written =
        adding ? m_table.insert(expert, values) : m_table.update(expert, rowKey(), values);
    if (!reportFailure(written, QStringLiteral("保存信息失败：%1")))
        return false;
    // Must precede show(), which highlights the row of selectedId: after an insert the old row
    // should not light up, while after an update the edited one stays selected.
    if (adding)
        resetSelection();
    show();
    return true;
}

QString SubRecordPage::rowKey() const
{
    switch (m_page.shape) {
    case PageShape::IdList:
        return m_env.edit.selectedId;
    case PageShape::SequenceList:
        // The key is what the input shows at this moment, which is why beginEdit disables that
        // input during a change.
        return inputText(m_page.sequenceField);
    case PageShape::SingleRecord:
        break;
    }
    return QString();
}

bool SubRecordPage::deleteAllowed() const
{
    // Where the page names a required input, an empty one blocks the delete on any shape of page;
    // the id is then checked on id lists alone.
    if (m_page.deleteNeeds && inputText(m_page.deleteNeeds).isEmpty())
        return false;
    if (m_page.shape != PageShape::IdList)
        return true;
    const QString& id = m_env.edit.selectedId;
    if (id.isEmpty())
        return false;
    if (m_page.deleteNeedsPositiveId) {
        // With this rule "12" passes, while "0", "-3" and "abc" are refused.
        bool number = false;
        const qint64 value = id.toLongLong(&number);
        return number && value > 0;
    }
    return true;
}

void SubRecordPage::deleteRecord()
{
    if (!deleteAllowed()) {
        m_env.prompter.information(kNothingSelected);
        return;
    }
    if (!reportFailure(m_table.remove(m_env.state.currentExpertKey, rowKey()), QStringLiteral("删除信息失败：%1")))
        return;
    // The deleted row's id is of no further use, so it is dropped before the list is shown again;
    // on a failed delete the selection is kept.
    resetSelection();
    if (m_page.deleteReloads)
        show();
    else
        clear();
}

void SubRecordPage::beginEdit(bool adding)
{
    // When a record is changed its number serves as the key: turning 2 into 3 would aim the update
    // at row 3. A new record needs its number typed, so the input stays enabled.
    if (m_page.sequenceField && !adding)
        if (QWidget* number = widgets().inputs.value(QString::fromUtf8(m_page.sequenceField)))
            number->setEnabled(false);
}

void SubRecordPage::endEdit()
{
    // Enables the input after adding as well, where it was not disabled, so the caller need not
    // know how the edit began.
    if (m_page.sequenceField)
        if (QWidget* number = widgets().inputs.value(QString::fromUtf8(m_page.sequenceField)))
            number->setEnabled(true);
}

}  // namespace qarnet::pages
