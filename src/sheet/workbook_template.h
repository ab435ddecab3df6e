#pragma once
// The sheet template: an .xlsx workbook read once, whose first worksheet
// receives the cells; every filled copy is written whole to a temporary file
// beside its final name and then renamed, so that an interrupted output
// never leaves a broken workbook and an older copy is replaced in one step.
#include <QByteArray>
#include <QString>

#include "sheet_cells.h"
#include "xlsx_package.h"

namespace qarnet {

class WorkbookTemplate {
public:
    // False, with a Chinese message naming the file in `error`, when the
    // template is missing, unreadable or not a workbook we can fill.
    bool load(const QString& templatePath, QString* error);

    // Writes a copy of the template with `cells` set in its first worksheet.
    bool writeFilled(const SheetCells& cells, const QString& outputPath, QString* error) const;

private:
    QString m_path;
    XlsxPackage m_package;
    QString m_sheetPath;
    QByteArray m_sheetXml;
};

}  // namespace qarnet
