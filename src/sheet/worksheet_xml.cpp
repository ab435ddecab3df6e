/*
 * Sets cells in a worksheet's XML while copying the rest as byte ranges instead of rebuilding a
 * document tree. FillableWorksheet::parse runs the Scanner over the text once and records offsets
 * of rows and cells, along with styles, sizes, merged ranges and the place for a drawing. After
 * that, fill can run many times: it walks the recorded rows and the new cells side by side, which
 * relies on both being in ascending order, and then writes the tail. The offsets count from the
 * start of m_xml, so that text must stay unchanged after parse. setWorksheetCells does both steps
 * for a single use.
 */
#include "worksheet_xml.h"

#include <QLocale>
#include <QtNumeric>

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <utility>

#include "cell_text.h"

namespace qarnet {

namespace {

// The markup of a worksheet is ASCII; texts inside it are UTF-8, whose
// bytes never look like markup. A small scanner over the bytes therefore
// finds every tag, and leaves everything it does not change untouched.
enum class TagKind { Start, End, Empty, Other };

// `name` is a view into the scanned text, so a tag is valid no longer than that text.
struct Tag {
    qsizetype begin = 0;
    qsizetype end = 0;  // one past the closing '>'
    TagKind kind = TagKind::Other;
    QByteArrayView name;  // qualified name, e.g. "row" or "x:row"
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

QByteArrayView localName(QByteArrayView qualified)
{
    const qsizetype colon = qualified.indexOf(':');
    return colon < 0 ? qualified : qualified.sliced(colon + 1);
}

// Keeps the colon, so that the result can be put straight before a name: "x:row" gives "x:", and
// "row" gives an empty view.
QByteArrayView prefixOf(QByteArrayView qualified)
{
    const qsizetype colon = qualified.indexOf(':');
    return colon < 0 ? QByteArrayView() : qualified.first(colon + 1);
}

// Holds a reference to the text, which must outlive it, and no position: callers pass one in and
// go on from the tag's end. `broken` stays set once a scan has failed, so it can be tested after
// several calls.
class Scanner {
public:
    explicit Scanner(const QByteArray& xml) : x(xml) {}

    // The next tag at or after `from`; false at the end of the text or when
    // a tag never closes (then `broken` is set).
    bool next(qsizetype from, Tag* tag)
    {
        const qsizetype lt = x.indexOf('<', from);
        if (lt < 0)
            return false;
        tag->begin = lt;
        const QByteArrayView rest = QByteArrayView(x).sliced(lt);
        // The plain "<!" comes last because comments and CDATA begin with it too. These pieces are
        // skipped whole, as a '<' or '>' inside them is no tag.
        for (const auto& [open, close] : {std::pair{"<!--", "-->"}, std::pair{"<![CDATA[", "]]>"},
                                           std::pair{"<?", "?>"}, std::pair{"<!", ">"}}) {
            if (rest.startsWith(open)) {
                // The search starts after the opening text, so the dashes that open a comment
                // cannot also close it.
                const qsizetype closeAt = x.indexOf(close, lt + qsizetype(qstrlen(open)));
                if (closeAt < 0)
                    return fail();
                tag->end = closeAt + qsizetype(qstrlen(close));
                tag->kind = TagKind::Other;
                tag->name = {};
                return true;
            }
        }
        qsizetype i = lt + 1;
        const bool closing = i < x.size() && x[i] == '/';
        if (closing)
            ++i;
        const qsizetype nameStart = i;
        while (i < x.size() && !isSpace(x[i]) && x[i] != '>' && x[i] != '/')
            ++i;
        if (i == nameStart)
            return fail();
        tag->name = QByteArrayView(x).sliced(nameStart, i - nameStart);
        char quote = 0;
        // A '>' inside a quoted value does not end the tag, and a quote of the other kind inside
        // it is plain text.
        for (; i < x.size(); ++i) {
            const char c = x[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        if (i >= x.size())
            return fail();
        tag->end = i + 1;
        tag->kind = closing ? TagKind::End : (x[i - 1] == '/' ? TagKind::Empty : TagKind::Start);
        return true;
    }

    // One past the end of the element that `start` opens.
    bool elementEnd(const Tag& start, qsizetype* end)
    {
        if (start.kind != TagKind::Start) {
            *end = start.end;
            return true;
        }
        // Counts nesting without comparing names: for a row holding one cell with a value, depth
        // goes 1, 2, 3 and back to 0 at the row's end tag. Empty tags leave it as it is.
        int depth = 1;
        Tag tag;
        for (qsizetype pos = start.end; next(pos, &tag); pos = tag.end) {
            if (tag.kind == TagKind::Start)
                ++depth;
            else if (tag.kind == TagKind::End && --depth == 0) {
                *end = tag.end;
                return true;
            }
        }
        return fail();
    }

    // Calls `visit(name, value)` for each attribute of `tag`, values as
    // written (entities not resolved), until it returns false.
    template <typename Visit>
    void attributes(const Tag& tag, Visit visit) const
    {
        // Starts just after the name, so `tag` must be a start or empty tag. The limit leaves out
        // the closing '>' or '/>', which keeps the slash from being read as an attribute.
        qsizetype i = tag.begin + 1 + tag.name.size();
        const qsizetype limit = tag.end - (tag.kind == TagKind::Empty ? 2 : 1);
        while (i < limit) {
            while (i < limit && isSpace(x[i]))
                ++i;
            const qsizetype nameStart = i;
            while (i < limit && x[i] != '=' && !isSpace(x[i]))
                ++i;
            const QByteArrayView name = QByteArrayView(x).sliced(nameStart, i - nameStart);
            while (i < limit && (isSpace(x[i]) || x[i] == '='))
                ++i;
            if (i >= limit)
                break;
            const char quote = x[i];
            const qsizetype valueStart = ++i;
            while (i < limit && x[i] != quote)
                ++i;
            const QByteArrayView value = QByteArrayView(x).sliced(valueStart, i - valueStart);
            ++i;
            if (!name.isEmpty() && !visit(name, value))
                return;
        }
    }

    // Compares the name as written, prefix included. A missing attribute and an empty one both
    // give an empty view.
    QByteArrayView attribute(const Tag& tag, QByteArrayView wanted) const
    {
        QByteArrayView found;
        attributes(tag, [&](QByteArrayView name, QByteArrayView value) {
            if (name != wanted)
                return true;
            found = value;
            return false;
        });
        return found;
    }

    bool broken = false;

private:
    bool fail()
    {
        broken = true;
        return false;
    }
    const QByteArray& x;
};

// Gives 0 for a missing or malformed number. Rows and columns count from 1, so 0 matches none of
// them.
int toInt(QByteArrayView text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

// Negative, infinite and malformed numbers count as not given. Callers that must tell this from a
// real size pass -1 as `otherwise`.
double toDouble(QByteArrayView text, double otherwise)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && qIsFinite(value) && value >= 0 ? value : otherwise;
}

// What spreadsheet programs allow: a column of at most 255 characters, a
// row of at most 409 points.
constexpr double kMostColumnWidth = 255;
constexpr double kMostRowHeight = 409.5;

void appendNumber(QByteArray& out, int n)
{
    // The longest int, -2147483648, takes 11 characters.
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end - digits);
}

QString brokenSheet()
{
    return QStringLiteral("工作表的内容不完整或格式不正确");
}

// The elements a worksheet may hold after its drawing, in their order.
bool followsDrawing(QByteArrayView name)
{
    for (const char* later : {"legacyDrawing", "legacyDrawingHF", "drawingHF", "picture", "oleObjects", "controls",
                              "webPublishItems", "tableParts", "extLst"}) {
        if (name == later)
            return true;
    }
    return false;
}

const QByteArrayView kRelationshipsNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

}  // namespace

// Goes through the text in three stages: the head up to sheetData, the rows, and what follows
// them. Each stage starts where the one before stopped. On failure the object is left partly built
// and must not be filled.
bool FillableWorksheet::parse(const QByteArray& x, QString* error)
{
    *this = FillableWorksheet();
    m_xml = x;
    Scanner scanner(m_xml);
    Tag tag;
    qsizetype pos = 0;
    bool found = false;
    bool rootSeen = false;
    while (scanner.next(pos, &tag)) {
        pos = tag.end;
        if (tag.kind != TagKind::Start && tag.kind != TagKind::Empty)
            continue;
        const QByteArrayView name = localName(tag.name);
        if (!rootSeen) {
            rootSeen = true;
            scanner.attributes(tag, [&](QByteArrayView attribute, QByteArrayView value) {
                // "xmlns:" is 6 characters long, so xmlns:r gives the prefix "r:", colon included.
                if (attribute.startsWith("xmlns:") && value == kRelationshipsNamespace)
                    m_relPrefix = attribute.sliced(6).toByteArray() + ':';
                return true;
            });
        }
        if (name == "col") {
            ColumnFormat format;
            // A col element covers the columns from min to max, both included. One without them
            // gets 0 to 0 and so matches no column. A width of -1 means none was given.
            format.first = toInt(scanner.attribute(tag, "min"));
            format.last = toInt(scanner.attribute(tag, "max"));
            format.style = scanner.attribute(tag, "style").toByteArray();
            format.width = std::min(toDouble(scanner.attribute(tag, "width"), -1), kMostColumnWidth);
            m_columns.push_back(std::move(format));
        } else if (name == "sheetFormatPr") {
            m_defaultHeight =
                std::min(toDouble(scanner.attribute(tag, "defaultRowHeight"), m_defaultHeight), kMostRowHeight);
            // A base width of 8 characters gives a default of 8 + 5/7, about 8.71. An explicit
            // defaultColWidth is read afterwards so that it wins; without one, the value just
            // computed stays.
            const double base = toDouble(scanner.attribute(tag, "baseColWidth"), -1);
            if (base >= 0)
                m_defaultWidth = std::min(base + 5.0 / 7.0, kMostColumnWidth);
            m_defaultWidth =
                std::min(toDouble(scanner.attribute(tag, "defaultColWidth"), m_defaultWidth), kMostColumnWidth);
        } else if (name == "sheetData") {
            found = true;
            break;
        }
    }
    if (!found) {
        *error = scanner.broken ? brokenSheet() : QStringLiteral("工作表中没有单元格数据部分");
        return false;
    }
    const Tag sheetData = tag;
    // New rows and cells take the prefix of sheetData, which puts them in the same namespace.
    m_prefix = prefixOf(sheetData.name).toByteArray();
    m_rowsBegin = sheetData.end;

    qsizetype afterData = sheetData.end;
    // An empty sheetData tag has no room for rows, so it is cut out: the head ends before it, the
    // tail starts after it, and fill writes an opening and a closing tag in its place. Otherwise
    // both texts stay empty, since the head and the tail already contain the tags.
    if (sheetData.kind == TagKind::Empty) {
        m_openData = '<' + sheetData.name.toByteArray() + '>';
        m_closeData = "</" + sheetData.name.toByteArray() + '>';
        m_rowsBegin = sheetData.begin;
        m_tailBegin = sheetData.end;
    } else {
        bool closed = false;
        int lastRow = 0;
        for (pos = sheetData.end; scanner.next(pos, &tag);) {
            // Children are skipped whole below, so an end tag met here is that of sheetData
            // itself.
            if (tag.kind == TagKind::End) {
                m_tailBegin = tag.begin;
                afterData = tag.end;
                closed = true;
                break;
            }
            qsizetype end = 0;
            if (!scanner.elementEnd(tag, &end))
                break;
            if (tag.kind == TagKind::Other) {
                pos = end;
                continue;
            }
            if (localName(tag.name) != "row") {
                // Content that is not a row is gathered and written after the last row.
                m_otherContent += QByteArrayView(m_xml).sliced(tag.begin, end - tag.begin);
                pos = end;
                continue;
            }
            Row row;
            row.name = tag.name.toByteArray();
            row.begin = tag.begin;
            row.end = end;
            const QByteArrayView number = scanner.attribute(tag, "r");
            // A row without a number follows the one before it: after row 5 it is row 6, and the
            // first is row 1. A malformed number becomes 0 and is refused below.
            row.number = number.isEmpty() ? lastRow + 1 : toInt(number);
            lastRow = row.number;
            // The start tag as written when the row changes: the span of used
            // columns is only a hint, and wrong once cells were added.
            row.changedStart = '<' + row.name;
            // The row's style applies to new cells when customFormat is set; the s attribute alone
            // is not enough.
            bool formatsCells = false;
            QByteArrayView rowStyle;
            scanner.attributes(tag, [&](QByteArrayView attribute, QByteArrayView value) {
                if (attribute == "customFormat")
                    formatsCells = value == "1" || value == "true";
                else if (attribute == "s")
                    rowStyle = value;
                else if (attribute == "ht")
                    row.height = std::min(toDouble(value, -1), kMostRowHeight);
                if (attribute != "spans") {
                    // Values are copied with their entities unresolved, so they need no new
                    // escaping. One that contains a double quote must have been written in single
                    // quotes, and keeps them.
                    const char quote = value.contains('"') ? '\'' : '"';
                    row.changedStart += ' ' + attribute.toByteArray() + '=' + quote + value.toByteArray() + quote;
                }
                return true;
            });
            // An empty row tag becomes a start tag here, because fill adds the end tag itself.
            row.changedStart += '>';
            if (formatsCells)
                row.newCellStyle = rowStyle.toByteArray();
            // The cells of all rows share one list. A row keeps an index into it, since pointers
            // would not survive the list growing.
            row.firstCell = qsizetype(m_cells.size());
            if (tag.kind == TagKind::Start) {
                int lastColumn = 0;
                Tag child;
                for (qsizetype at = tag.end; scanner.next(at, &child) && child.kind != TagKind::End;) {
                    qsizetype childEnd = 0;
                    if (!scanner.elementEnd(child, &childEnd))
                        break;
                    if (child.kind != TagKind::Other && localName(child.name) == "c") {
                        const QByteArrayView address = scanner.attribute(child, "r");
                        const auto cell = parseCellAddress(QString::fromLatin1(address));
                        Cell c;
                        // A cell without an address stands right of the one before it. An address
                        // that cannot be read gives 0, which refuses the sheet, as its place in
                        // the row would be unknown.
                        c.column = address.isEmpty() ? lastColumn + 1 : (cell ? cell->second : 0);
                        if (c.column == 0) {
                            *error = brokenSheet();
                            return false;
                        }
                        lastColumn = c.column;
                        c.style = scanner.attribute(child, "s").toByteArray();
                        c.begin = child.begin;
                        c.end = childEnd;
                        m_cells.push_back(std::move(c));
                    } else if (child.kind != TagKind::Other) {
                        // Kept apart from the cells, because in a changed row they must come after
                        // the last cell, new ones included.
                        row.otherChildren += QByteArrayView(m_xml).sliced(child.begin, childEnd - child.begin);
                    }
                    at = childEnd;
                }
            }
            if (scanner.broken || row.number < 1) {
                *error = brokenSheet();
                return false;
            }
            row.cellCount = qsizetype(m_cells.size()) - row.firstCell;
            if (row.height >= 0)
                m_heights.emplace_back(row.number, row.height);
            m_rows.push_back(std::move(row));
            pos = end;
        }
        if (!closed || scanner.broken) {
            *error = brokenSheet();
            return false;
        }
    }

    // Where a drawing element goes: before the first element that must
    // follow it, else before the worksheet's end.
    m_drawingAt = -1;
    // Depth 0 means a direct child of the worksheet. After mergeCells opens, it is 1 for the
    // mergeCell tags and returns to 0 at the closing tag; the worksheet's own end tag takes it to
    // -1 and ends the search.
    int depth = 0;
    bool inMerges = false;
    for (pos = afterData; scanner.next(pos, &tag); pos = tag.end) {
        if (tag.kind == TagKind::End) {
            if (--depth < 0) {
                m_drawingAt = tag.begin;
                break;
            }
            inMerges = inMerges && depth > 0;
            continue;
        }
        if (tag.kind == TagKind::Other)
            continue;
        const QByteArrayView name = localName(tag.name);
        if (depth > 0) {
            if (inMerges && depth == 1 && name == "mergeCell") {
                if (const auto range = parseCellRange(QString::fromLatin1(scanner.attribute(tag, "ref"))))
                    m_merges.push_back(*range);
            }
            depth += tag.kind == TagKind::Start ? 1 : 0;
            continue;
        }
        if (name == "mergeCells") {
            inMerges = tag.kind == TagKind::Start;
        } else if (name == "drawing") {
            scanner.attributes(tag, [&](QByteArrayView attribute, QByteArrayView value) {
                // The prefix differs from file to file, so whatever stands before ":id" is
                // accepted.
                if (!attribute.endsWith(":id"))
                    return true;
                m_drawingId = QString::fromUtf8(value);
                return false;
            });
        } else if (followsDrawing(name)) {
            m_drawingAt = tag.begin;
            // Stopping here loses nothing that is needed: in a worksheet's fixed order, mergeCells
            // and drawing come before these elements.
            break;
        }
        depth += tag.kind == TagKind::Start ? 1 : 0;
    }
    if (m_drawingAt < 0)
        m_drawingAt = m_xml.size();  // no end tag found: a drawing goes last
    // The first height given for a row counts.
    std::stable_sort(m_heights.begin(), m_heights.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return true;
}

// The row's style goes before the column's. An empty result means that the new cell gets no s
// attribute.
QByteArray FillableWorksheet::styleOfNewCell(const Row* row, int column) const
{
    if (row && !row->newCellStyle.isEmpty())
        return row->newCellStyle;
    for (const ColumnFormat& c : m_columns) {
        if (column >= c.first && column <= c.last)
            return c.style;
    }
    return {};
}

// Writes the cell anew from its address, style and value, so a formula or type that the old cell
// had is gone. An empty text or a number that is not finite leaves an empty cell that keeps its
// style.
void FillableWorksheet::appendCell(QByteArray& out, int row, int column, QByteArrayView style,
                                   const SheetValue& value) const
{
    char letters[8];
    int n = 0;
    // Letters come out last first and are written in reverse. For column 28, 27 % 26 is 1 and
    // gives B, then c is 27 / 26 = 1 and gives A, which makes AB. There is no zero digit, hence
    // the c - 1.
    for (int c = column; c > 0 && n < 8; c = (c - 1) / 26)
        letters[n++] = char('A' + (c - 1) % 26);
    out += '<';
    out += m_prefix;
    out += "c r=\"";
    while (n > 0)
        out += letters[--n];
    appendNumber(out, row);
    out += '"';
    if (!style.isEmpty()) {
        out += " s=\"";
        out += style;
        out += '"';
    }
    if (value.kind == SheetValue::Kind::Number && qIsFinite(value.number)) {
        out += "><";
        out += m_prefix;
        out += "v>";
        // The shortest form that reads back as the same double, with a point as decimal sign
        // whatever the user's locale.
        out += QString::number(value.number, 'g', QLocale::FloatingPointShortest).toLatin1();
        out += "</";
        out += m_prefix;
        out += "v></";
        out += m_prefix;
        out += "c>";
    } else if (value.kind == SheetValue::Kind::Text && !value.text.isEmpty()) {
        // The text stands in the cell itself, so the shared strings part needs no change.
        // xml:space keeps spaces at its ends.
        out += " t=\"inlineStr\"><";
        out += m_prefix;
        out += "is><";
        out += m_prefix;
        out += "t xml:space=\"preserve\">";
        appendCellText(out, value.text);
        out += "</";
        out += m_prefix;
        out += "t></";
        out += m_prefix;
        out += "is></";
        out += m_prefix;
        out += "c>";
    } else {
        out += "/>";
    }
}

// Writes the head, the rows, and the tail. Nothing in the object changes, so each call starts from
// the template again and not from the result of the last one.
void FillableWorksheet::fill(const SheetCells& cells, QByteArray* result, QByteArrayView drawing) const
{
    QByteArray& out = *result;
    out.clear();
    // An estimate to avoid repeated growth; a longer result still fits, as the array grows.
    out.reserve(m_xml.size() + qsizetype(cells.all().size()) * 96 + drawing.size() + 64);
    const QByteArrayView x(m_xml);
    out += x.first(m_rowsBegin);
    out += m_openData;

    // Shared by the two helpers below and moved forward by writeRowCells alone, so each new cell
    // is written once.
    auto next = cells.all().begin();
    const auto last = cells.all().end();
    // The cells of row `number`, merged with the row's own cells in column order.
    auto writeRowCells = [&](int number, const Row* row) {
        // For a new row both pointers are null and therefore equal, which makes the loops over old
        // cells do nothing.
        const Cell* cell = row ? m_cells.data() + row->firstCell : nullptr;
        const Cell* cellsEnd = row ? cell + row->cellCount : nullptr;
        for (; next != last && next->first.first == number; ++next) {
            const int column = next->first.second;
            // With A and C in the row and new values for B and C, A is copied, B is added with the
            // row's or column's style, and C is replaced but keeps its own style.
            for (; cell != cellsEnd && cell->column < column; ++cell)
                out += x.sliced(cell->begin, cell->end - cell->begin);
            if (cell != cellsEnd && cell->column == column) {
                appendCell(out, number, column, cell->style, next->second);
                ++cell;
            } else {
                appendCell(out, number, column, styleOfNewCell(row, column), next->second);
            }
        }
        for (; cell != cellsEnd; ++cell)
            out += x.sliced(cell->begin, cell->end - cell->begin);
    };
    // `number` is taken by value: callers pass the row of `next`, which moves on while the cells
    // are written.
    auto writeNewRow = [&](int number) {
        out += '<';
        out += m_prefix;
        out += "row r=\"";
        appendNumber(out, number);
        out += "\">";
        writeRowCells(number, nullptr);
        out += "</";
        out += m_prefix;
        out += "row>";
    };

    for (const Row& row : m_rows) {
        // With rows 2 and 5 in the template and new cells in rows 3 and 5, row 2 is copied as it
        // is, row 3 is inserted, and row 5 is rebuilt.
        while (next != last && next->first.first < row.number)
            writeNewRow(next->first.first);
        if (next == last || next->first.first != row.number) {
            out += x.sliced(row.begin, row.end - row.begin);
            continue;
        }
        out += row.changedStart;
        writeRowCells(row.number, &row);
        out += row.otherChildren;
        out += "</";
        out += row.name;
        out += '>';
    }
    // What is left lies below the template's last row.
    while (next != last)
        writeNewRow(next->first.first);
    out += m_otherContent;
    out += m_closeData;
    if (drawing.isEmpty() || m_drawingAt < m_tailBegin) {
        out += x.sliced(m_tailBegin);
    } else {
        out += x.sliced(m_tailBegin, m_drawingAt - m_tailBegin);
        out += drawing;
        out += x.sliced(m_drawingAt);
    }
}

double FillableWorksheet::columnWidth(int column) const
{
    // A col element without a width is passed over, so a later one or the default decides.
    for (const ColumnFormat& c : m_columns) {
        if (column >= c.first && column <= c.last && c.width >= 0)
            return c.width;
    }
    return m_defaultWidth;
}

CellRange FillableWorksheet::mergedRangeAt(int row, int column) const
{
    for (const CellRange& range : m_merges) {
        if (range.contains(row, column))
            return range;
    }
    // A cell outside the merged ranges is a box of its own.
    return CellRange{row, column, row, column};
}

double FillableWorksheet::rowHeight(int row) const
{
    // The binary search needs m_heights sorted by row, as parse leaves it. It stops at the first
    // entry of a row, which the stable sort keeps as the first in the file.
    const auto at = std::lower_bound(m_heights.begin(), m_heights.end(), row,
                                     [](const std::pair<int, double>& h, int r) { return h.first < r; });
    return at != m_heights.end() && at->first == row ? at->second : m_defaultHeight;
}

// Parses anew on each call, so for many sheets from one template a kept FillableWorksheet is
// cheaper. When parsing fails, `result` is left as it was.
bool setWorksheetCells(const QByteArray& worksheetXml, const SheetCells& cells, QByteArray* result, QString* error)
{
    FillableWorksheet sheet;
    if (!sheet.parse(worksheetXml, error))
        return false;
    sheet.fill(cells, result);
    return true;
}

}  // namespace qarnet
