#pragma once
// Sets cells in the XML of one worksheet (the sheetN.xml part of an .xlsx
// package) while keeping every other byte as it was: other cells, rows,
// merges, page set-up and whatever a spreadsheet program added.
#include <QByteArray>
#include <QString>

#include "sheet_cells.h"

namespace qarnet {

// Writes `cells` into `worksheetXml`. A cell that exists keeps its style
// (the `s` attribute) and loses its old value; a missing cell takes the
// style of its row or column; missing rows are added in order. Texts are
// written as inline strings, so the shared-string table stays valid as it
// is. False, with a Chinese reason in `error`, when the XML holds no
// readable sheet data.
bool setWorksheetCells(const QByteArray& worksheetXml, const SheetCells& cells, QByteArray* result,
                       QString* error);

}  // namespace qarnet
