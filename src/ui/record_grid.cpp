#include "record_grid.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QSettings>
#include <QStyle>
#include <QToolTip>

namespace qarnet {

RecordGrid::RecordGrid(QWidget* parent) : QTableWidget(parent)
{
    QHeaderView* header = horizontalHeader();
    header->setStretchLastSection(true);
    // Columns as narrow as they are given: Qt's own least width is the
    // font's widest glyph, which for a Chinese font is wider than a narrow
    // column of numbers. A dragged column still keeps two digits' room.
    header->setMinimumSectionSize(2 * fontMetrics().horizontalAdvance(QLatin1Char('0')));
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (!m_quiet && row >= 0 && row != previousRow)
            emit rowChosen(row);
    });
    // A click on the row already current loads it again, as any click does.
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (!m_quiet && row >= 0 && row == m_rowBeforePress)
            emit rowChosen(row);
    });
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        // The last column only ever takes what is left: nothing to keep.
        if (!m_settingWidths && column < columnCount() - 1)
            saveWidth(column, width);
    });
}

QString RecordGrid::settingsKey() const
{
    const QWidget* top = window();
    return QStringLiteral("grids/%1/%2").arg(top ? top->objectName() : QString(), objectName());
}

void RecordGrid::setColumns(const QStringList& captions, const QList<int>& widths)
{
    m_settingWidths = true;
    setColumnCount(static_cast<int>(captions.size()));
    setHorizontalHeaderLabels(captions);
    QSettings settings;
    settings.beginGroup(settingsKey());
    for (int column = 0; column < widths.size() && column < columnCount(); ++column) {
        bool kept = false;
        const int own = settings.value(QString::number(column)).toInt(&kept);
        setColumnWidth(column, kept && own > 0 ? own : widths.at(column));
    }
    m_settingWidths = false;
}

void RecordGrid::saveWidth(int column, int width)
{
    QSettings settings;
    settings.beginGroup(settingsKey());
    settings.setValue(QString::number(column), width);
}

RecordGrid::QuietScope::QuietScope(RecordGrid* grid) : m_grid(grid), m_wasQuiet(grid ? grid->m_quiet : false)
{
    if (m_grid)
        m_grid->m_quiet = true;
}

RecordGrid::QuietScope::~QuietScope()
{
    if (m_grid)
        m_grid->m_quiet = m_wasQuiet;
}

QModelIndex RecordGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // Rows are what the grid offers: Home and End go to the first and the
    // last row, as Ctrl+Home and Ctrl+End do in a grid of cells.
    if (cursorAction == MoveHome || cursorAction == MoveEnd)
        modifiers |= Qt::ControlModifier;
    return QTableWidget::moveCursor(cursorAction, modifiers);
}

void RecordGrid::focusInEvent(QFocusEvent* event)
{
    // The view would make its first row current on a focus by Tab, loading
    // that row over whatever the boxes hold. The row stays unchosen until the
    // operator moves to one.
    const bool hadCurrent = currentIndex().isValid();
    {
        QuietScope quiet(this);
        QTableWidget::focusInEvent(event);
        if (!hadCurrent && currentIndex().isValid())
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

void RecordGrid::mousePressEvent(QMouseEvent* event)
{
    m_rowBeforePress = currentRow();
    QTableWidget::mousePressEvent(event);
}

bool RecordGrid::cellIsCut(const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return false;
    // The room the style leaves for an item's text inside its cell.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int room = visualRect(index).width() - 2 * margin;
    return fontMetrics().horizontalAdvance(text) > room;
}

bool RecordGrid::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid() && cellIsCut(index))
            QToolTip::showText(help->globalPos(), index.data(Qt::DisplayRole).toString(), viewport(),
                               visualRect(index));
        else
            QToolTip::hideText();
        return true;
    }
    return QTableWidget::viewportEvent(event);
}

}  // namespace qarnet
