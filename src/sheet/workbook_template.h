#pragma once
// The sheet template: an .xlsx workbook read and parsed once per command,
// whose first worksheet receives the cells of each sheet. Every filled copy
// is written whole to a temporary file beside its final name and then
// renamed, so that an interrupted output never leaves a broken workbook and
// an older copy is replaced in one step. The entries a sheet does not change
// are copied with their compressed bytes as they are.
#include <QByteArray>
#include <QString>

#include "sheet_cells.h"
#include "worksheet_xml.h"
#include "xlsx_package.h"
#include "zip_writer.h"

namespace qarnet {

class WorkbookTemplate {
public:
    // False, with a Chinese message naming the file in `error`, when the
    // template is missing, unreadable, damaged, beyond the workbook limits
    // (see XlsxPackage) or not a workbook we can fill.
    bool load(const QString& templatePath, QString* error);
    // The same from the template's bytes; `templatePath` names it in messages.
    bool loadBytes(const QByteArray& bytes, const QString& templatePath, QString* error);

    // The workbook with `cells` set in its first worksheet, as zip bytes.
    bool fill(const SheetCells& cells, QByteArray* zipBytes, QString* error) const;
    // Writes it to `outputPath` (see above).
    bool writeFilled(const SheetCells& cells, const QString& outputPath, QString* error) const;

private:
    QString m_path;
    XlsxPackage m_package;
    QString m_sheetPath;
    FillableWorksheet m_sheet;
    mutable ZipWriter m_zip;        // reused from sheet to sheet
    mutable QByteArray m_sheetXml;  // likewise
};

}  // namespace qarnet
