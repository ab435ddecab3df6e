/*
 * Writes a plain table as a new .xlsx file with one worksheet, without any template.
 * writeTableWorkbook() checks the table against the worksheet limits, builds the sheet XML, packs
 * it with the fixed parts into a zip in memory and writes the bytes out at the end. The fixed
 * parts refer to each other by part name and relationship id, so a renamed part or id has to
 * change in each of them. The first row is treated as the header: it is bold, and it stays in view
 * when rows follow.
 */
#include "table_workbook.h"

#include <QDir>

#include <algorithm>

#include "cell_text.h"
#include "sheet_cells.h"
#include "whole_file.h"
#include "zip_writer.h"

namespace qarnet {

namespace {

// Each part added to the zip needs its type here, by extension or by name. Without its Override a
// part would count as plain application/xml.
const char* const kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "</Types>";

// The entry point of the package: a reader finds the workbook through this relationship.
const char* const kPackageRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/>"
    "</Relationships>";

// rId1 is the id that workbookXml() gives its one sheet, so the two must stay the same. Targets
// are relative to the folder xl.
const char* const kWorkbookRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
    "</Relationships>";

// Style 0: plain text; style 1: the bold header.
const char* const kStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"宋体\"/><family val=\"2\"/></font>"
    "<font><b/><sz val=\"11\"/><name val=\"宋体\"/><family val=\"2\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"2\"><xf numFmtId=\"49\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
    "applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"49\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\" "
    "applyFont=\"1\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";

// What a worksheet's name may hold: at most 31 characters, none of
// : \ / ? * [ ], not starting or ending with an apostrophe, not empty.
QString worksheetName(const QString& wanted)
{
    // Control characters and forbidden ones become "_", so "a/b" turns into "a_b" and the length
    // stays as it was.
    QString name;
    for (QChar c : wanted) {
        if (c.unicode() < 0x20 || QStringView(u":\\/?*[]").contains(c))
            name += u'_';
        else
            name += c;
    }
    // A character outside the basic plane takes two units. When the 31st unit is the first half of
    // such a pair, the cut moves to 30 so that no half is left behind.
    if (name.size() > 31)
        name.truncate(QChar::isHighSurrogate(name.at(30).unicode()) ? 30 : 31);
    // Runs after the cut, because the cut can leave an apostrophe at the new end.
    while (name.startsWith(u'\''))
        name[0] = u'_';
    while (name.endsWith(u'\''))
        name[name.size() - 1] = u'_';
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

// Column width in characters: a CJK character takes about two.
int displayWidth(const QString& text)
{
    // A surrogate pair counts once, by its high half, which is above 0x1100 and so gives 2.
    int width = 0;
    for (QChar c : text) {
        if (c.isLowSurrogate())
            continue;
        width += c.unicode() < 0x1100 ? 1 : 2;
    }
    return width;
}

QByteArray worksheetXml(const QList<QStringList>& rows)
{
    qsizetype columns = 0;
    for (const QStringList& row : rows)
        columns = std::max(columns, row.size());
    // Rows may differ in length; the longest sets the number of columns, and 8 is the least width
    // of each.
    QList<int> widths(columns, 8);
    for (const QStringList& row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            // Only the first line of a cell counts; without a line break indexOf() gives -1 and
            // left(-1) returns the whole text. Four CJK characters give 8 + 2 = 10, and long texts
            // stop at 80.
            const qsizetype firstLine = row[c].indexOf(u'\n');
            widths[c] = std::max(widths[c], std::min(displayWidth(row[c].left(firstLine)) + 2, 80));
        }
    }

    QByteArray xml;
    // An estimate that saves reallocations; the text may grow past it.
    xml.reserve(4096 + rows.size() * columns * 48);
    xml += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
    // Freezes the header row, which makes sense only with at least one row below it.
    if (!rows.isEmpty() && rows.size() > 1)
        xml += "<sheetViews><sheetView workbookViewId=\"0\"><pane ySplit=\"1\" topLeftCell=\"A2\" "
               "activePane=\"bottomLeft\" state=\"frozen\"/></sheetView></sheetViews>";
    xml += "<sheetFormatPr defaultRowHeight=\"15\"/>";
    // The schema allows no empty cols element, so a table without columns leaves it out. It also
    // fixes the order of the elements: views, format, cols, data, margins.
    if (columns > 0) {
        xml += "<cols>";
        for (qsizetype c = 0; c < columns; ++c)
            xml += "<col min=\"" + QByteArray::number(c + 1) + "\" max=\"" + QByteArray::number(c + 1) + "\" width=\""
                + QByteArray::number(widths[c]) + "\" customWidth=\"1\"/>";
        xml += "</cols>";
    }
    xml += "<sheetData>";
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QByteArray number = QByteArray::number(r + 1);
        xml += "<row r=\"" + number + "\">";
        const QStringList& row = rows[r];
        for (qsizetype c = 0; c < row.size(); ++c) {
            // An empty cell is left out; the cells after it keep their place because each one
            // carries its own address.
            if (row[c].isEmpty())
                continue;
            xml += "<c r=\"" + columnLetters(int(c + 1)).toLatin1() + number + '"';
            // Indexes into the cellXfs of kStyles: 1 is the bold header, and without the attribute
            // a cell takes style 0.
            xml += r == 0 ? " s=\"1\"" : "";
            // The text sits in the cell itself, so no shared strings part is needed, and a value
            // such as "007" stays text with its zeros. The preserve attribute keeps leading and
            // trailing spaces.
            xml += " t=\"inlineStr\"><is><t xml:space=\"preserve\">";
            appendCellText(xml, row[c]);
            xml += "</t></is></c>";
        }
        xml += "</row>";
    }
    xml += "</sheetData>"
           "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
           "</worksheet>";
    return xml;
}

QByteArray workbookXml(const QString& sheetName)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                     "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                     "<bookViews><workbookView/></bookViews><sheets><sheet name=\"";
    appendAttributeText(xml, worksheetName(sheetName));
    xml += "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    return xml;
}

}  // namespace

bool writeTableWorkbook(const QString& path, const QString& sheetName, const QList<QStringList>& rows,
                        QString* error)
{
    // Puts the path and the reason into one message and returns false, so each failing step can
    // leave in a single statement. `error` must not be null.
    auto failed = [&](const QString& reason) {
        *error = QStringLiteral("无法写入文件“%1”（%2）").arg(QDir::toNativeSeparators(path), reason);
        return false;
    };
    constexpr qsizetype maxRows = 1048576;  // what a worksheet holds
    constexpr qsizetype maxColumns = 16384;
    // Tested before any XML is built, so an oversized table costs no work; exactly 1048576 rows
    // still pass.
    if (rows.size() > maxRows)
        return failed(QStringLiteral("有 %1 行，超过了一个工作表最多的 %2 行").arg(rows.size()).arg(maxRows));
    for (const QStringList& row : rows) {
        if (row.size() > maxColumns)
            return failed(QStringLiteral("有 %1 列，超过了一个工作表最多的 %2 列").arg(row.size()).arg(maxColumns));
    }
    ZipWriter zip;
    const QByteArray sheet = worksheetXml(rows);
    // A guess at the packed size: a quarter of the sheet's XML plus 4096 bytes for the small
    // parts.
    zip.reserve(sheet.size() / 4 + 4096);
    // The chain stops at the first part that fails, and then finish() is not reached.
    bool ok = zip.addDeflated("[Content_Types].xml", kContentTypes) && zip.addDeflated("_rels/.rels", kPackageRels)
        && zip.addDeflated("xl/workbook.xml", workbookXml(sheetName))
        && zip.addDeflated("xl/_rels/workbook.xml.rels", kWorkbookRels) && zip.addDeflated("xl/styles.xml", kStyles)
        && zip.addDeflated("xl/worksheets/sheet1.xml", sheet);
    if (!ok)
        return failed(QStringLiteral("压缩数据时出错"));
    const QByteArray bytes = zip.finish();

    QString reason;
    // The first use of the path for writing, so a failure in the steps before leaves a file
    // already there as it was.
    if (!writeWholeFile(path, bytes, &reason))
        return failed(reason);
    return true;
}

}  // namespace qarnet
