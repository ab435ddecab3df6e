/*
 * Turns a PageDescription into live widgets: a titled frame, label and input pairs in a grid
 * layout and, on list pages, a RecordGrid beneath them. buildPageWidgets walks the fields once,
 * and that pass fixes placement, tab order and the lookup by object name handed back in
 * PageWidgets. A logical cell takes two layout columns, an even one for the label and an odd one
 * for the input, so cellsPerRow has to run before the first field is placed. setUpGrid stands
 * apart because it can be run again on a grid that already exists.
 */
#include "page_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "ui/code_list.h"
#include "ui/input_access.h"
#include "ui/record_grid.h"

namespace qarnet::pages {

namespace {

// Goes through the same scaling as the described columns. A twip is 1/1440 inch, so this is a
// little over a quarter of an inch.
constexpr int kIdColumnTwips = 400;

QWidget* createInput(const FieldDescription& field, QWidget* parent)
{
    const QString name = QString::fromUtf8(field.name);
    QWidget* input = nullptr;
    switch (field.kind) {
    case InputKind::Text: {
        auto* box = new QLineEdit(parent);
        // Without a positive limit the box keeps QLineEdit's own default of 32767 characters.
        if (field.maxLength > 0)
            box->setMaxLength(field.maxLength);
        if (field.initialText)
            box->setText(QString::fromUtf8(field.initialText));
        input = box;
        break;
    }
    case InputKind::Code:
    case InputKind::NameList: {
        // Both kinds share the widget but not the source of their entries: a NameList brings its
        // items in the description, while a Code list starts empty and is filled later from the
        // database by SubRecordPage::fillLists.
        auto* list = new CodeList(parent);
        QStringList items;
        for (const char* item : field.items)
            items << QString::fromUtf8(item);
        if (!items.isEmpty())
            list->setItems(items);
        input = list;
        break;
    }
    case InputKind::Flag:
        // The check box carries its own caption, which is why buildPageWidgets adds no label for a
        // Flag.
        input = new QCheckBox(QString::fromUtf8(field.label), parent);
        break;
    case InputKind::RichText: {
        auto* rich = new QTextEdit(parent);
        rich->setAcceptRichText(false);  // only the plain text is kept
        // Tab would otherwise be typed into the text, and the keyboard could not move on to the
        // next input.
        rich->setTabChangesFocus(true);
        rich->setMinimumHeight(160);
        input = rich;
        break;
    }
    }
    // This name is the key in PageWidgets::inputs, so it must match the names used in the page's
    // column and load lists, case included.
    input->setObjectName(name);
    if (field.disabled)
        input->setEnabled(false);
    return input;
}

QLabel* createLabel(const FieldDescription& field, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(field.label), parent);
    if (field.labelName)
        label->setObjectName(QString::fromUtf8(field.labelName));
    return label;
}

// "已输入 N 字（限 M 字）" under a long text, red once N passes M. Line
// breaks are no characters of the text.
QLabel* createLengthCount(const FieldDescription& field, QTextEdit* box, QWidget* parent)
{
    auto* count = new QLabel(parent);
    count->setObjectName(QString::fromUtf8(field.name) + QStringLiteral("Count"));
    const int hint = field.hintLength;
    // The untouched palette is kept so that the red can be taken back once the text is short
    // enough again.
    const QPalette normal = count->palette();
    auto update = [count, box, hint, normal] {
        const QString text = box->toPlainText();
        qsizetype characters = 0;
        // A character outside the basic plane is two QChars, so skipping the low half counts it
        // once: "a", a line break and one such character are four QChars but count as 2.
        for (const QChar c : text)
            if (c != QLatin1Char('\n') && !c.isLowSurrogate())
                ++characters;
        count->setText(QStringLiteral("已输入 %1 字（限 %2 字）").arg(characters).arg(hint));
        QPalette palette = normal;
        if (characters > hint)
            palette.setColor(QPalette::WindowText, Qt::red);
        count->setPalette(palette);
    };
    // With the label as context object the connection ends when the label is destroyed, so the
    // lambda never writes to a dead label.
    QObject::connect(box, &QTextEdit::textChanged, count, update);
    update();
    return count;
}

// Boxes for a few digits (dates, postcodes, numbers) need no full cell.
bool isNarrow(const FieldDescription& field)
{
    return field.kind == InputKind::Text && field.maxLength > 0 && field.maxLength <= 8;
}

int narrowWidth(const QWidget* input, int characters)
{
    // Room for three digits more than the limit plus 16 pixels: a limit of 8 gives the width of 11
    // zeros plus 16.
    return input->fontMetrics().horizontalAdvance(QString(characters + 3, QLatin1Char('0'))) + 16;
}

// The largest number of cells that a row of the page needs. The places NewRow, NextCell, NewRow,
// NextCell, NextCell count 1, 2, 1, 2, 3 and give 3; SameCell leaves the count alone, and a page
// without fields still gets 1.
int cellsPerRow(const PageDescription& page)
{
    int widest = 1;
    int current = 0;
    for (const FieldDescription& field : page.fields) {
        if (field.place == Place::NewRow || field.place == Place::FullRow)
            current = 1;
        else if (field.place == Place::NextCell)
            ++current;
        widest = std::max(widest, current);
    }
    return widest;
}

}  // namespace

void setUpGrid(QTableWidget* grid, const PageDescription& page)
{
    const bool idColumn = page.shape == PageShape::IdList;
    QStringList captions;
    QList<int> twips;
    if (idColumn) {
        captions << QString();
        twips << kIdColumnTwips;
    }
    for (const GridColumnDescription& column : page.columns) {
        captions << QString::fromUtf8(column.caption);
        twips << column.twips;
    }
    QList<int> widths;
    for (const int width : std::as_const(twips))
        widths << twipsToPixels(width, grid);
    QHeaderView* header = grid->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    // A RecordGrid takes captions and widths together through its own call; the code below serves
    // a plain QTableWidget.
    if (auto* records = qobject_cast<RecordGrid*>(grid)) {
        records->setColumns(captions, widths);
        return;
    }
    grid->setColumnCount(static_cast<int>(captions.size()));
    grid->setHorizontalHeaderLabels(captions);
    for (int column = 0; column < widths.size(); ++column)
        grid->setColumnWidth(column, widths.at(column));
}

// The widgets belong to the root through Qt's parent chain; the pointers in the result own nothing
// and are valid only while the root lives.
PageWidgets buildPageWidgets(const PageDescription& page, QWidget* parent)
{
    PageWidgets built;
    built.root = new QWidget(parent);
    auto* outer = new QVBoxLayout(built.root);
    outer->setContentsMargins(8, 8, 8, 8);

    auto* frame = new QGroupBox(QString::fromUtf8(page.frameCaption), built.root);
    frame->setObjectName(QStringLiteral("Frame%1").arg(page.page));
    outer->addWidget(frame);
    auto* frameLayout = new QVBoxLayout(frame);

    auto* form = new QGridLayout;
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(6);
    const int cells = cellsPerRow(page);
    // Only the input columns stretch: with 3 cells these are columns 1, 3 and 5, while the labels
    // in 0, 2 and 4 keep their natural width.
    for (int cell = 0; cell < cells; ++cell)
        form->setColumnStretch(cell * 2 + 1, 1);
    frameLayout->addLayout(form);

    QWidget* stretching = nullptr;
    QWidget* previous = nullptr;
    QHBoxLayout* currentCell = nullptr;
    // Starting at -1 makes the first field open row 0 whatever its place says.
    int row = -1;
    int cell = 0;
    for (const FieldDescription& field : page.fields) {
        QWidget* input = createInput(field, frame);
        built.inputs.insert(input->objectName(), input);
        if (previous)
            QWidget::setTabOrder(previous, input);
        previous = input;

        if (field.kind == InputKind::RichText) {
            // A long caption above a box that takes the page's free height.
            QLabel* label = createLabel(field, frame);
            label->setWordWrap(true);
            label->setBuddy(input);
            // Caption, box and count each take a full row: after row 2 they land in rows 3, 4 and
            // 5.
            form->addWidget(label, ++row, 0, 1, cells * 2);
            form->addWidget(input, ++row, 0, 1, cells * 2);
            form->setRowStretch(row, 1);
            if (field.hintLength > 0)
                form->addWidget(createLengthCount(field, static_cast<QTextEdit*>(input), frame), ++row, 0, 1,
                                cells * 2, Qt::AlignRight);
            stretching = input;
            // No cell is left open for a SameCell field to join, and the full cell count sends the
            // next field to a new row.
            currentCell = nullptr;
            cell = cells;
            continue;
        }
        const bool narrow = isNarrow(field);
        if (narrow)
            input->setMaximumWidth(narrowWidth(input, field.maxLength));
        // A SameCell field with no open cell falls through and is placed like an ordinary one.
        if (field.place == Place::SameCell && currentCell) {
            if (field.kind != InputKind::Flag)
                currentCell->addWidget(new QLabel(QString::fromUtf8(field.label), frame));
            currentCell->addWidget(input, narrow ? 0 : 1);
        } else {
            const bool full = field.place == Place::FullRow;
            if (row < 0 || full || field.place == Place::NewRow || cell >= cells) {
                ++row;
                cell = 0;
            }
            if (field.kind != InputKind::Flag) {
                QLabel* label = createLabel(field, frame);
                label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                label->setBuddy(input);
                form->addWidget(label, row, cell * 2);
            }
            currentCell = new QHBoxLayout;
            currentCell->setSpacing(4);
            currentCell->addWidget(input, narrow ? 0 : 1);
            // A full row spans from its first input column to the end: with 3 cells that is 5
            // layout columns, 1 to 5.
            form->addLayout(currentCell, row, cell * 2 + 1, 1, full ? cells * 2 - 1 : 1);
            cell = full ? cells : cell + 1;
        }
        if (field.suffix)
            currentCell->addWidget(new QLabel(QString::fromUtf8(field.suffix), frame));
        // Takes up the spare width, so a narrow box and its suffix stay at the left of the cell.
        if (narrow)
            currentCell->addStretch(1);
    }

    if (page.grid) {
        auto* grid = new RecordGrid(frame);
        grid->setObjectName(QString::fromUtf8(page.grid));
        grid->verticalHeader()->hide();
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setWordWrap(false);
        grid->setMinimumHeight(180);
        setUpGrid(grid, page);
        frameLayout->addWidget(grid, 1);
        if (previous)
            QWidget::setTabOrder(previous, grid);
        built.grid = grid;
        stretching = grid;
    }
    // A long text or a grid lets the frame take the page's height; otherwise the spare height goes
    // into empty space and the inputs stay at the top.
    if (stretching) {
        outer->setStretchFactor(frame, 1);
    } else {
        frameLayout->addStretch(1);
        outer->addStretch(1);
    }
    return built;
}

}  // namespace qarnet::pages
