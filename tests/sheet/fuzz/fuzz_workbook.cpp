// libFuzzer target of the workbook reader: any bytes as the sheet template.
// A template is either refused with a reason (never an empty one, never the
// zip library's "No error") or filled; a filled copy always reads back.
//
// Mutated zip bytes seldom get past the checksums, so two more forms reach
// the XML: an input that starts with '<' is a worksheet, packed into a
// workbook around it; one that starts with '#' holds the worksheet, its
// relationships, a drawing and the content types, separated by lines
// "--part--", each packed under its name, and a fifth part that is the
// photo.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "sheet/sheet_cells.h"
#include "sheet/workbook_template.h"
#include "sheet/xlsx_package.h"
#include "sheet/zip_writer.h"

namespace {

qarnet::SheetCells sampleCells()
{
    using qarnet::SheetValue;
    qarnet::SheetCells cells;
    cells.setText(u"K6", QStringLiteral("张三"));
    cells.set(u"A1", SheetValue::blank());
    cells.set(u"T101", SheetValue::ofNumber(120.5));
    const QString id = QStringLiteral(" 11010119800101123X");
    for (int i = 0; i < id.size(); ++i)
        cells.set(18, 7 + i, SheetValue::ofText(id.mid(i, 1)));
    cells.setText(u"A135", QStringLiteral("a<b>&\"_x0041_\r\n𠀋"));
    cells.setText(u"ZZ2000", QStringLiteral("x"));
    return cells;
}

bool usableReason(const QString& reason)
{
    return !reason.isEmpty() && !reason.contains(QLatin1String("No error"))
        && !reason.contains(QLatin1String("Unknown error"));
}

const char* const kContentTypes =
    "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";
const char* const kPackageRels =
    "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";
const char* const kWorkbook =
    "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
    "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
const char* const kWorkbookRels =
    "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/></Relationships>";

QList<QByteArray> parts(const QByteArray& text)
{
    static const QByteArray separator = "\n--part--\n";
    QList<QByteArray> result;
    qsizetype from = 0;
    while (result.size() < 4) {
        const qsizetype at = text.indexOf(separator, from);
        if (at < 0)
            break;
        result << text.mid(from, at - from);
        from = at + separator.size();
    }
    result << text.mid(from);
    return result;
}

// A workbook around the given parts (missing ones left out).
QByteArray packed(const QList<QByteArray>& parts)
{
    static const char* const names[] = {"xl/worksheets/sheet1.xml", "xl/worksheets/_rels/sheet1.xml.rels",
                                        "xl/drawings/drawing1.xml", "[Content_Types].xml"};
    qarnet::ZipWriter zip;
    zip.addStored("_rels/.rels", kPackageRels);
    zip.addStored("xl/workbook.xml", kWorkbook);
    zip.addStored("xl/_rels/workbook.xml.rels", kWorkbookRels);
    for (qsizetype i = 0; i < parts.size() && i < 4; ++i)
        zip.addStored(names[i], parts[i]);
    if (parts.size() < 4)
        zip.addStored("[Content_Types].xml", kContentTypes);
    return zip.finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const qarnet::SheetCells cells = sampleCells();
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The smallest JPEG header that gives a size: the photo's drawing parts
    // are made too.
    qarnet::SheetPhoto photo{QByteArray("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x40\x00\x30", 11), 19, 20};
    if (bytes.startsWith('<')) {
        bytes = packed({bytes});
    } else if (bytes.startsWith('#')) {
        QList<QByteArray> given = parts(bytes.mid(1));
        if (given.size() == 5)
            photo.bytes = given.takeLast();
        bytes = packed(given);
    }
    qarnet::WorkbookTemplate workbook;
    QString error;
    if (!workbook.loadBytes(bytes, QStringLiteral("fuzz.xlsx"), &error)) {
        if (!usableReason(error))
            std::abort();
        return 0;
    }
    for (const qarnet::SheetPhoto* withPhoto : {static_cast<const qarnet::SheetPhoto*>(nullptr), static_cast<const qarnet::SheetPhoto*>(&photo)}) {
        QByteArray filled;
        if (!workbook.fill(cells, withPhoto, &filled, &error)) {
            if (!usableReason(error))
                std::abort();
            return 0;
        }
        qarnet::XlsxPackage check;
        if (!check.read(filled, &error))
            std::abort();  // what we write must read back
    }
    return 0;
}
