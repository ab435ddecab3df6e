#include "sub_record_page.h"

#include <QVBoxLayout>
#include <algorithm>

#include <QCheckBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTextEdit>

#include "grid_cells.h"
#include "page_statements.h"
#include "store/app_state.h"
#include "store/text_helpers.h"
#include "sub_record_pages.h"
#include "ui/code_list.h"
#include "ui/edit_state.h"
#include "ui/prompter.h"

namespace qarnet::pages {

namespace {

const QString kNothingSelected = QStringLiteral("请先选择记录,然后进行删除！！！");

bool isOrganisations(const char* codeSet)
{
    return codeSet && QLatin1String(codeSet) == QLatin1String("jgb01");
}

QString columnName(const char* column)
{
    return QString::fromUtf8(column);
}

}  // namespace

SubRecordPage::SubRecordPage(const PageDescription& page, PageEnvironment& environment, QWidget* parent)
    : QObject(parent), m_page(page), m_env(environment), m_root(new QWidget(parent))
{
    auto* layout = new QVBoxLayout(m_root);
    layout->setContentsMargins(0, 0, 0, 0);
}

// The page's inputs and grid are made when the page is first used, so that
// the main window starts without building fourteen forms nobody looks at yet.
PageWidgets& SubRecordPage::widgets() const
{
    if (!m_widgets.root) {
        m_widgets = buildPageWidgets(m_page, m_root);
        m_root->layout()->addWidget(m_widgets.root);
        m_widgets.root->show();  // at once, not when the layout gets round to it
        auto* self = const_cast<SubRecordPage*>(this);
        for (const FieldDescription& field : m_page.fields) {
            if (!field.filledFrom)
                continue;
            CodeList* source = qobject_cast<CodeList*>(m_widgets.inputs.value(QString::fromUtf8(field.filledFrom)));
            auto* box = qobject_cast<QLineEdit*>(m_widgets.inputs.value(QString::fromUtf8(field.name)));
            if (!source || !box)
                continue;
            connect(source, &QComboBox::activated, box,
                    [source, box](int) { box->setText(textOf(source->currentText())); });
        }
        if (QTableWidget* table = m_widgets.grid) {
            connect(table, &QTableWidget::cellClicked, self, [self](int row, int) { self->rowClicked(row); });
            connect(table, &QTableWidget::cellActivated, self, [self](int row, int) { self->rowClicked(row); });
        }
    }
    return m_widgets;
}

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

CodeList* SubRecordPage::list(const char* name) const
{
    return qobject_cast<CodeList*>(widgets().inputs.value(QString::fromUtf8(name)));
}

void SubRecordPage::clear()
{
    for (const FieldDescription& field : m_page.fields)
        setInputText(field.name, QString());
}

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
    CodeList* first = list(m_page.listFillOrder.front());
    return first && first->count() == 0;
}

void SubRecordPage::fillLists()
{
    for (const char* name : m_page.listFillOrder) {
        const FieldDescription* field = fieldDescription(m_page, name);
        CodeList* target = list(name);
        if (!field || !target)
            continue;
        if (isOrganisations(field->codeSet))
            getcom(m_env.state.db, target, QStringLiteral("jgb01"), QString());
        else
            getcom(m_env.state.db, target, QStringLiteral("code03"), QString::fromUtf8(field->codeSet));
    }
}

QString SubRecordPage::codeTextOf(const char* codeSet, const QVariant& code)
{
    const QString set = isOrganisations(codeSet) ? QString() : QString::fromUtf8(codeSet);
    return m_env.state.db.codeTexts().lookup(set, code).trimmed();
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
    QTableWidget* table = widgets().grid;
    const bool idColumn = m_page.shape == PageShape::IdList;
    QStringList selected;
    if (idColumn)
        selected << QStringLiteral("id");
    for (const GridColumnDescription& column : m_page.columns) {
        selected << columnName(column.column);
        if (column.endColumn)
            selected << columnName(column.endColumn);
    }
    // The family's numbers are ordered as texts, so 10 comes before 2.
    const QString order = idColumn ? QStringLiteral("id")
                                   : QStringLiteral("cast(%1 as text), rowid").arg(columnName(m_page.sequenceColumn));
    QSqlQuery query = m_env.state.db.select(QStringLiteral("select %1 from %2 where %3 = ? order by %4")
                                                .arg(selected.join(QStringLiteral(", ")),
                                                     QString::fromUtf8(m_page.table),
                                                     expertColumn(m_page), order),
                                            {m_env.state.currentExpertKey});
    if (!query.isActive()) {
        m_env.prompter.information(QStringLiteral("读取信息失败：%1").arg(m_env.state.db.lastError()));
        return;
    }
    std::vector<QVariantList> records;
    // Without a current expert no row belongs on the page, whatever key 0 holds.
    while (m_env.state.currentExpertKey != 0 && query.next()) {
        QVariantList record;
        for (qsizetype i = 0; i < selected.size(); ++i)
            record << query.value(static_cast<int>(i));
        records.push_back(record);
    }

    table->setUpdatesEnabled(false);
    table->clearContents();
    setUpGrid(table, m_page);
    table->setRowCount(static_cast<int>(records.size()));
    const QBrush fixedBrush = table->palette().button();
    int selectRow = -1;
    for (int row = 0; row < static_cast<int>(records.size()); ++row) {
        const QVariantList& record = records.at(static_cast<size_t>(row));
        int value = 0;
        int gridColumn = 0;
        auto put = [&](const QString& text) {
            auto* item = new QTableWidgetItem(text);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            item->setToolTip(text);  // the whole text where the column cuts it
            table->setItem(row, gridColumn++, item);
            return item;
        };
        if (idColumn) {
            const QString id = textCell(record.at(value++));
            put(id)->setBackground(fixedBrush);
            if (!m_env.edit.selectedId.isEmpty() && id == m_env.edit.selectedId)
                selectRow = row;
        }
        for (const GridColumnDescription& column : m_page.columns) {
            switch (column.kind) {
            case CellKind::TextCell:
                put(textCell(record.at(value++)));
                break;
            case CellKind::CodeCell:
                put(codeTextOf(column.codeSet, record.at(value++)));
                break;
            case CellKind::NumberCell:
                put(numberCell(record.at(value++)));
                break;
            case CellKind::PeriodCell: {
                const QVariant start = record.at(value++);
                put(periodCell(start, record.at(value++)));
                break;
            }
            }
        }
    }
    table->clearSelection();
    if (selectRow >= 0)
        table->selectRow(selectRow);
    table->setUpdatesEnabled(true);
}

void SubRecordPage::showRecord()
{
    QStringList selected;
    for (const RecordLoad& load : m_page.recordLoads)
        selected << columnName(load.column);
    // Show the record a save would write: the expert's first.
    QSqlQuery query = m_env.state.db.select(QStringLiteral("select %1 from %2 where %3 = ? order by rowid")
                                                .arg(selected.join(QStringLiteral(", ")),
                                                     QString::fromUtf8(m_page.table),
                                                     expertColumn(m_page)),
                                            {m_env.state.currentExpertKey});
    if (!query.isActive()) {
        m_env.prompter.information(QStringLiteral("读取信息失败：%1").arg(m_env.state.db.lastError()));
        return;
    }
    if (m_env.state.currentExpertKey == 0 || !query.next()) {
        clear();
        return;
    }
    m_env.edit.recordSelected = true;
    int index = 0;
    for (const RecordLoad& load : m_page.recordLoads) {
        const QVariant stored = query.value(index++);
        QString text = stored.isNull() ? QString() : stored.toString();
        if (load.trimmed)
            text = text.trimmed();
        setInputText(load.field, text);
    }
}

void SubRecordPage::loadListByText(CodeList* target, const QString& text)
{
    if (!target)
        return;
    target->setShownText(QString());
    if (!text.isEmpty())
        selectByText(target, text);
}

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
    if (idColumn)
        m_env.edit.selectedId = cell(0);

    int gridColumn = idColumn ? 1 : 0;
    for (const GridColumnDescription& column : m_page.columns) {
        const QString text = cell(gridColumn++);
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

void SubRecordPage::loadStoredColumns()
{
    if (m_page.storedLoads.empty())
        return;
    QStringList selected;
    for (const StoredFieldDescription& load : m_page.storedLoads)
        selected << columnName(load.column);
    QSqlQuery query = m_env.state.db.select(QStringLiteral("select %1 from %2 where id = ?")
                                                .arg(selected.join(QStringLiteral(", ")),
                                                     QString::fromUtf8(m_page.table)),
                                            {keyValue(m_env.edit.selectedId)});
    const bool found = query.isActive() && query.next();
    int index = 0;
    for (const StoredFieldDescription& load : m_page.storedLoads) {
        const QVariant stored = found ? query.value(index) : QVariant();
        ++index;
        switch (load.how) {
        case StoredLoad::StoredText:
            setInputText(load.field, stored.isNull() ? QString() : stored.toString());
            break;
        case StoredLoad::StoredFlag:
            setInputText(load.field, stored.toString() == QLatin1String("1") ? QStringLiteral("1")
                                                                            : QStringLiteral("0"));
            break;
        case StoredLoad::StoredCode:
            if (CodeList* target = list(load.field)) {
                target->setShownText(QString());
                if (!stored.toString().isEmpty())
                    selectByCode(target, stored);
            }
            break;
        case StoredLoad::StoredCodeText: {
            const FieldDescription* field = fieldDescription(m_page, load.field);
            loadListByText(list(load.field), field ? codeTextOf(field->codeSet, stored) : QString());
            break;
        }
        }
    }
}

void SubRecordPage::resetSelection()
{
    m_env.edit.selectedId.clear();
    m_env.edit.recordSelected = false;
}

bool SubRecordPage::execute(const QString& sql, const QVariantList& values, const QString& failure)
{
    if (m_env.state.db.exec(sql, values))
        return true;
    m_env.prompter.information(failure.arg(m_env.state.db.lastError()));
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
    const QString failure = QStringLiteral("保存信息失败：%1");
    const qint64 expert = m_env.state.currentExpertKey;
    bool written = false;
    if (m_page.saveOverwritesRecord) {
        written = overwriteRecord(values);
    } else if (adding) {
        const Statement statement = insertStatement(m_page, expert, values);
        written = execute(statement.sql, statement.values, failure);
    } else {
        QString condition;
        QVariantList keys;
        switch (m_page.shape) {
        case PageShape::IdList:
            if (m_env.edit.selectedId.isEmpty()) {
                m_env.prompter.information(QStringLiteral("没有选定记录，无法进行修改操作"));
                return false;
            }
            condition = QStringLiteral("id = ?");
            keys << keyValue(m_env.edit.selectedId);
            break;
        case PageShape::SequenceList:
            condition = QStringLiteral("%1 = ? and %2 = ?")
                            .arg(expertColumn(m_page), columnName(m_page.sequenceColumn));
            keys << expert << QVariant(inputText(m_page.sequenceField) + QStringLiteral(""));
            break;
        case PageShape::SingleRecord:
            condition = QStringLiteral("%1 = ?").arg(expertColumn(m_page));
            keys << expert;
            break;
        }
        const Statement statement = updateStatement(m_page, values, condition, keys);
        written = execute(statement.sql, statement.values, failure);
    }
    if (!written)
        return false;
    if (adding)
        resetSelection();
    show();
    return true;
}

bool SubRecordPage::overwriteRecord(const ColumnValues& values)
{
    const QString failure = QStringLiteral("保存信息失败：%1");
    const qint64 expert = m_env.state.currentExpertKey;
    const QVariant first = m_env.state.db.scalar(
        QStringLiteral("select rowid from %1 where %2 = ? order by rowid limit 1")
            .arg(QString::fromUtf8(m_page.table), expertColumn(m_page)),
        {expert});
    if (first.isNull() || !first.isValid()) {
        const Statement statement = insertStatement(m_page, expert, values);
        return execute(statement.sql, statement.values, failure);
    }
    const Statement statement = updateStatement(m_page, values, QStringLiteral("rowid = ?"), {first});
    return execute(statement.sql, statement.values, failure);
}

bool SubRecordPage::deleteAllowed() const
{
    if (m_page.deleteNeeds && inputText(m_page.deleteNeeds).isEmpty())
        return false;
    if (m_page.shape != PageShape::IdList)
        return true;
    const QString& id = m_env.edit.selectedId;
    if (id.isEmpty())
        return false;
    if (m_page.deleteNeedsPositiveId) {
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
    const QString table = QString::fromUtf8(m_page.table);
    const QString expertKeyColumn = expertColumn(m_page);
    const qint64 expert = m_env.state.currentExpertKey;
    QString sql;
    QVariantList values;
    switch (m_page.shape) {
    case PageShape::IdList:
        sql = QStringLiteral("delete from %1 where id = ?").arg(table);
        values << keyValue(m_env.edit.selectedId);
        break;
    case PageShape::SequenceList:
        sql = QStringLiteral("delete from %1 where %2 = ? and %3 = ?")
                  .arg(table, expertKeyColumn, columnName(m_page.sequenceColumn));
        values << expert << QVariant(inputText(m_page.sequenceField) + QStringLiteral(""));
        break;
    case PageShape::SingleRecord:
        sql = QStringLiteral("delete from %1 where %2 = ?").arg(table, expertKeyColumn);
        values << expert;
        break;
    }
    if (!execute(sql, values, QStringLiteral("删除信息失败：%1")))
        return;
    resetSelection();
    if (m_page.deleteReloads)
        show();
    else
        clear();
}

QStringList SubRecordPage::listedSequenceNumbers() const
{
    QStringList numbers;
    if (m_page.shape != PageShape::SequenceList || !widgets().grid)
        return numbers;
    for (int row = 0; row < widgets().grid->rowCount(); ++row)
        if (const QTableWidgetItem* item = widgets().grid->item(row, 0))
            numbers << item->text();
    return numbers;
}

}  // namespace qarnet::pages
