#pragma once
// The values a filled sheet receives, by cell: a text, a number, or an empty
// cell (a blank that keeps the box's style).
#include <QString>

#include <map>
#include <optional>
#include <utility>

namespace qarnet {

struct SheetValue {
    enum class Kind { Blank, Text, Number };
    Kind kind = Kind::Blank;
    QString text;
    double number = 0;

    static SheetValue blank() { return {}; }
    // An empty text is a blank cell.
    static SheetValue ofText(const QString& text)
    {
        return text.isEmpty() ? blank() : SheetValue{Kind::Text, text, 0};
    }
    static SheetValue ofNumber(double number) { return {Kind::Number, QString(), number}; }
    bool operator==(const SheetValue&) const = default;
};

// A rectangle of cells, both corners included, counted from 1.
struct CellRange {
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;
    bool contains(int row, int column) const
    {
        return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
    }
};

// Column letters to number ("A" is 1, "Y" is 25, "AA" is 27); 0 for anything else.
int columnNumber(QStringView letters);
QString columnLetters(int column);
// "K6" -> {6, 11}; nullopt when the text is no cell address.
std::optional<std::pair<int, int>> parseCellAddress(QStringView address);
// "T19:Y25" (or a single cell "T19"); nullopt when the text is no range.
std::optional<CellRange> parseCellRange(QStringView range);

// Cells by (row, column), both counted from 1. A later write to the same
// cell replaces the earlier one.
class SheetCells {
public:
    void set(int row, int column, const SheetValue& value) { m_cells[{row, column}] = value; }
    // `address` in the usual letter-and-number form, e.g. "K6".
    void set(QStringView address, const SheetValue& value);
    void setText(QStringView address, const QString& text) { set(address, SheetValue::ofText(text)); }

    const std::map<std::pair<int, int>, SheetValue>& all() const { return m_cells; }
    const SheetValue* find(int row, int column) const;
    const SheetValue* find(QStringView address) const;
    bool isEmpty() const { return m_cells.empty(); }

private:
    std::map<std::pair<int, int>, SheetValue> m_cells;
};

}  // namespace qarnet
