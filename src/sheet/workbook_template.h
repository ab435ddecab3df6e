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

// A picture for the sheet: its bytes (kept as they are) and the cell whose
// box (the merged range that holds it) receives it.
struct SheetPhoto {
    QByteArray bytes;
    int row = 0;
    int column = 0;
};

class WorkbookTemplate {
public:
    // False, with a Chinese message naming the file in `error`, when the
    // template is missing, unreadable, damaged, beyond the workbook limits
    // (see XlsxPackage) or not a workbook we can fill.
    bool load(const QString& templatePath, QString* error);
    // The same from the template's bytes; `templatePath` names it in messages.
    bool loadBytes(const QByteArray& bytes, const QString& templatePath, QString* error);

    // The workbook with `cells` set in its first worksheet and `photo`
    // (when given and a picture can be placed, see canPlacePhoto) in its
    // box, as zip bytes.
    bool fill(const SheetCells& cells, const SheetPhoto* photo, QByteArray* zipBytes, QString* error) const;
    // Writes it to `outputPath` (see above).
    // `flushLater`: the caller writes the folder through to the disk once
    // after many sheets (see whole_file.h).
    bool writeFilled(const SheetCells& cells, const SheetPhoto* photo, const QString& outputPath, QString* error,
                     bool flushLater = false) const;

    // The box of cell (row, column): the merged range that holds it.
    CellRange boxAt(int row, int column) const { return m_sheet.mergedRangeAt(row, column); }

    // False, with the reason, when the template gives a picture no place
    // (its parts that name a drawing are damaged).
    bool canPlacePhoto(QString* reason = nullptr) const;

private:
    // The parts that a photo adds or changes, prepared once.
    struct PhotoParts {
        QString unusable;          // why a photo cannot be placed; empty when it can
        QString contentTypesPath;  // "[Content_Types].xml"
        QByteArray contentTypes;   // with the picture types (and the new drawing)
        QString sheetRelsPath;
        QByteArray sheetRels;      // with the new drawing; empty when the sheet has a drawing
        bool sheetRelsExist = false;
        QByteArray drawingElement;  // for the worksheet; empty when it has a drawing
        QString drawingPath;
        QByteArray drawingXml;      // the existing drawing, when there is one
        QString drawingRelsPath;
        QByteArray drawingRels;     // the existing ones; empty when there are none
        QString imageRelId;
        int pictureId = 1;
        QString mediaBase;  // "xl/media/imageN", the extension added per picture
    };
    void preparePhotoParts();

    QString m_path;
    PhotoParts m_photo;
    XlsxPackage m_package;
    QString m_sheetPath;
    FillableWorksheet m_sheet;
    mutable ZipWriter m_zip;        // reused from sheet to sheet
    mutable QByteArray m_sheetXml;  // likewise
};

}  // namespace qarnet
