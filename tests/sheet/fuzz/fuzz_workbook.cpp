// libFuzzer target of the workbook reader: any bytes as the sheet template.
// A template is either refused with a reason (never an empty one, never the
// zip library's "No error") or filled; a filled copy always reads back.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "sheet/sheet_cells.h"
#include "sheet/workbook_template.h"
#include "sheet/xlsx_package.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const qarnet::SheetCells cells = sampleCells();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    qarnet::WorkbookTemplate workbook;
    QString error;
    if (!workbook.loadBytes(bytes, QStringLiteral("fuzz.xlsx"), &error)) {
        if (!usableReason(error))
            std::abort();
        return 0;
    }
    // The smallest JPEG header that gives a size: the photo's drawing parts
    // are made too.
    static const qarnet::SheetPhoto photo{QByteArray("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x40\x00\x30", 11), 19, 20};
    for (const qarnet::SheetPhoto* withPhoto : {static_cast<const qarnet::SheetPhoto*>(nullptr), &photo}) {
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
