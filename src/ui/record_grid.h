#pragma once
// A grid of records, one row each, the row being what the operator acts on.
// - The current row is the chosen one: `rowChosen` reports it whenever it
//   moves to another data row, by mouse or by key (arrows, Home/End,
//   PageUp/PageDown), and when a click lands on the current row again.
//   Taking the focus makes no row current by itself, and a refill from code
//   (inside a QuietScope) reports nothing.
// - The last column takes the free width; a cell whose text its column cuts
//   shows the whole text as a tooltip.
// - Column widths the operator sets are kept, per grid, in the settings.
#include <QList>
#include <QStringList>
#include <QTableWidget>

namespace qarnet {

class RecordGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit RecordGrid(QWidget* parent = nullptr);

    // Columns with their captions and design widths (pixels); a width the
    // operator has set for a column stands in for its design width.
    void setColumns(const QStringList& captions, const QList<int>& widths);

    // While one exists, moves of the current row are not reported.
    class QuietScope {
    public:
        explicit QuietScope(RecordGrid* grid);
        ~QuietScope();
        QuietScope(const QuietScope&) = delete;
        QuietScope& operator=(const QuietScope&) = delete;

    private:
        RecordGrid* m_grid;
        bool m_wasQuiet;
    };

    // The settings key under which this grid keeps its widths.
    QString settingsKey() const;

signals:
    void rowChosen(int row);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void saveWidth(int column, int width);
    bool cellIsCut(const QModelIndex& index) const;

    bool m_quiet = false;
    bool m_settingWidths = false;
    int m_rowBeforePress = -1;
};

}  // namespace qarnet
