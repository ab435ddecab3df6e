/*
 * Runs a Python script on a workbook file and turns the JSON it prints into a WorkbookDump. The
 * path goes to the script as an argument, the result comes back on standard output, and Python's
 * own messages come on standard error. Each failure returns early with the error text set and ok
 * still false, so callers must look at ok before they trust the empty fields.
 */
#include "workbook_dump.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace qarnet::testing {

namespace {

// With -c the first argument after the script is sys.argv[1]. At least 146 rows by 25 columns are
// visited, so styles of empty cells are there too. Formulas appear as their text, because the
// workbook is loaded without asking for computed values. Of a merged range only the top left cell
// can give a value.
const char* const dumpScript = R"PY(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
values, styles, heights = {}, {}, {}
for row in ws.iter_rows(min_row=1, max_row=max(ws.max_row, 146), min_col=1, max_col=25):
    for c in row:
        if c.value is not None and not isinstance(c, openpyxl.cell.cell.MergedCell):
            values[c.coordinate] = c.value if isinstance(c.value, (int, float)) else str(c.value)
        b, f, a = c.border, c.font, c.alignment
        styles[c.coordinate] = [b.left.style, b.right.style, b.top.style, b.bottom.style,
                                f.name, f.sz, bool(f.b), a.horizontal, a.vertical, bool(a.wrap_text),
                                str(c.fill.fgColor.rgb), c.number_format]
for r, d in ws.row_dimensions.items():
    if d.height is not None:
        heights[str(r)] = d.height
ps = ws.page_setup
page = {"paper": str(ps.paperSize), "orientation": str(ps.orientation),
        "fit": bool(ws.sheet_properties.pageSetUpPr and ws.sheet_properties.pageSetUpPr.fitToPage),
        "width": str(ps.fitToWidth), "height": str(ps.fitToHeight)}
json.dump({"values": values, "styles": styles, "heights": heights, "page": page,
           "merged": sorted(str(m) for m in ws.merged_cells.ranges)}, sys.stdout, ensure_ascii=False)
)PY";

}  // namespace

// Looks only for the interpreter; a missing openpyxl shows later as a failed import in the dump's
// error.
QString pythonWithOpenpyxl()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                 : QStringLiteral("python3");
}

WorkbookDump dumpWorkbook(const QString& path)
{
    WorkbookDump dump;
    QProcess python;
    python.start(pythonWithOpenpyxl(), {QStringLiteral("-c"), QString::fromUtf8(dumpScript), path});
    // Waits at most 60 seconds. The first test also catches a Python that could not be started,
    // which writes nothing to standard error; errorString then tells why.
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        dump.error = QString::fromUtf8(python.readAllStandardError()) + python.errorString();
        return dump;
    }
    QJsonParseError parseError;
    const QJsonObject json = QJsonDocument::fromJson(python.readAllStandardOutput(), &parseError).object();
    if (parseError.error != QJsonParseError::NoError) {
        dump.error = parseError.errorString();
        return dump;
    }
    dump.values = json.value(QStringLiteral("values")).toObject();
    dump.styles = json.value(QStringLiteral("styles")).toObject();
    dump.heights = json.value(QStringLiteral("heights")).toObject();
    dump.page = json.value(QStringLiteral("page")).toObject();
    // The script sorts the ranges as text, so "K10:W10" comes before "K6:W6".
    for (const QJsonValue& range : json.value(QStringLiteral("merged")).toArray())
        dump.merged << range.toString();
    dump.ok = true;
    return dump;
}

}  // namespace qarnet::testing
