#pragma once
// Sets cells in the XML of one worksheet (the sheetN.xml part of an .xlsx
// package) while keeping every other byte as it was: other cells, rows,
// merges, page set-up and whatever a spreadsheet program added.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <utility>
#include <vector>

#include "sheet_cells.h"

namespace qarnet {

// A worksheet read once, to be filled many times: where its rows and cells
// stand, which style a new cell takes, where a drawing would go.
class FillableWorksheet {
public:
    // False, with a Chinese reason in `error`, when the XML holds no
    // readable sheet data.
    bool parse(const QByteArray& worksheetXml, QString* error);

    // The worksheet with `cells` written, in one pass over its rows. A cell
    // that exists keeps its style (the `s` attribute) and loses its old
    // value; a missing cell takes the style of its row or column; missing
    // rows are added in order. Texts are written as inline strings, so the
    // shared-string table stays valid as it is. `drawing`, when not empty,
    // is a drawing element put where the worksheet's order of elements
    // wants it.
    void fill(const SheetCells& cells, QByteArray* result, QByteArrayView drawing = {}) const;

    // The element prefix of the worksheet's namespace ("" or e.g. "x:").
    const QByteArray& prefix() const { return m_prefix; }
    // The prefix the root element declares for the relationships namespace
    // (e.g. "r:"); empty when it declares none.
    const QByteArray& relationshipsPrefix() const { return m_relPrefix; }
    // The relationship id of the drawing the worksheet already shows, if any.
    const QString& drawingRelationshipId() const { return m_drawingId; }

    // Column widths (in characters) and row heights (in points) as the
    // worksheet gives them, for placing a picture on its cells.
    double columnWidth(int column) const;
    double rowHeight(int row) const;
    // The merged range that holds the cell, or the cell alone.
    CellRange mergedRangeAt(int row, int column) const;

private:
    struct Cell {
        int column = 0;
        qsizetype begin = 0;  // the cell element in the worksheet
        qsizetype end = 0;
        QByteArray style;
    };
    struct Row {
        int number = 0;
        qsizetype begin = 0;  // the row element in the worksheet
        qsizetype end = 0;
        qsizetype firstCell = 0;  // index into m_cells
        qsizetype cellCount = 0;
        QByteArray changedStart;   // its start tag as written when a cell in it changes
        QByteArray name;           // qualified, for the end tag
        QByteArray otherChildren;  // anything but cells (kept after them)
        QByteArray newCellStyle;   // the row's style, when it formats its cells
        double height = -1;
    };
    struct ColumnFormat {
        int first = 0;
        int last = 0;
        QByteArray style;
        double width = -1;
    };
    QByteArray styleOfNewCell(const Row* row, int column) const;
    void appendCell(QByteArray& out, int row, int column, QByteArrayView style, const SheetValue& value) const;

    QByteArray m_xml;
    QByteArray m_prefix;
    QByteArray m_relPrefix;
    QString m_drawingId;
    qsizetype m_rowsBegin = 0;    // after the sheetData start tag
    QByteArray m_openData;        // "<sheetData>" when the worksheet wrote "<sheetData/>"
    QByteArray m_otherContent;    // anything in sheetData but rows (kept after them)
    QByteArray m_closeData;       // "</sheetData>" when the worksheet wrote "<sheetData/>"
    qsizetype m_tailBegin = 0;    // where the worksheet goes on after the rows
    qsizetype m_drawingAt = 0;    // where a new drawing element goes
    std::vector<Row> m_rows;
    std::vector<Cell> m_cells;
    std::vector<ColumnFormat> m_columns;
    std::vector<CellRange> m_merges;
    std::vector<std::pair<int, double>> m_heights;  // (row, points), by row
    double m_defaultWidth = 8.43;
    double m_defaultHeight = 15;
};

// Parses `worksheetXml` and fills it with `cells` (see FillableWorksheet).
bool setWorksheetCells(const QByteArray& worksheetXml, const SheetCells& cells, QByteArray* result,
                       QString* error);

}  // namespace qarnet
