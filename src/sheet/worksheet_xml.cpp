#include "worksheet_xml.h"

#include <QByteArrayView>
#include <QLocale>
#include <QRegularExpression>
#include <QtNumeric>

#include <algorithm>
#include <vector>

namespace qarnet {

namespace {

// The markup of a worksheet is ASCII; texts inside it are UTF-8, whose
// bytes never look like markup. A small scanner over the bytes therefore
// finds every tag, and leaves everything it does not change untouched.
enum class TagKind { Start, End, Empty, Other };

struct Tag {
    qsizetype begin = 0;
    qsizetype end = 0;  // one past the closing '>'
    TagKind kind = TagKind::Other;
    QByteArray name;    // qualified name, e.g. "row" or "x:row"
};

struct Attribute {
    QByteArray name;
    QByteArray value;  // as written, entities not resolved
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

QByteArray localName(const QByteArray& qualified)
{
    const qsizetype colon = qualified.indexOf(':');
    return colon < 0 ? qualified : qualified.mid(colon + 1);
}

QByteArray prefixOf(const QByteArray& qualified)
{
    const qsizetype colon = qualified.indexOf(':');
    return colon < 0 ? QByteArray() : qualified.left(colon + 1);
}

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
        for (const auto& [open, close] : {std::pair{"<!--", "-->"}, std::pair{"<![CDATA[", "]]>"},
                                           std::pair{"<?", "?>"}, std::pair{"<!", ">"}}) {
            if (rest.startsWith(open)) {
                const qsizetype close_at = x.indexOf(close, lt + qstrlen(open));
                if (close_at < 0)
                    return fail();
                tag->end = close_at + qstrlen(close);
                tag->kind = TagKind::Other;
                tag->name.clear();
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
        tag->name = x.mid(nameStart, i - nameStart);
        char quote = 0;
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

    QList<Attribute> attributes(const Tag& tag) const
    {
        QList<Attribute> result;
        qsizetype i = tag.begin + 1 + tag.name.size();
        const qsizetype limit = tag.end - (tag.kind == TagKind::Empty ? 2 : 1);
        while (i < limit) {
            while (i < limit && isSpace(x[i]))
                ++i;
            const qsizetype nameStart = i;
            while (i < limit && x[i] != '=' && !isSpace(x[i]))
                ++i;
            Attribute attribute{x.mid(nameStart, i - nameStart), {}};
            while (i < limit && (isSpace(x[i]) || x[i] == '='))
                ++i;
            if (i >= limit)
                break;
            const char quote = x[i];
            const qsizetype valueStart = ++i;
            while (i < limit && x[i] != quote)
                ++i;
            attribute.value = x.mid(valueStart, i - valueStart);
            ++i;
            if (!attribute.name.isEmpty())
                result << attribute;
        }
        return result;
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

QByteArray valueOf(const QList<Attribute>& attributes, const char* name)
{
    for (const Attribute& a : attributes) {
        if (a.name == name)
            return a.value;
    }
    return {};
}

struct CellXml {
    int column = 0;
    QByteArray style;
    QByteArray xml;
};

struct RowXml {
    int number = 0;
    QByteArray name;  // qualified name of the row element
    QList<Attribute> attributes;
    std::vector<CellXml> cells;
    QByteArray otherChildren;
    QByteArray xml;  // the row as read, written back when unchanged
    bool changed = false;
};

struct ColumnStyle {
    int first = 0;
    int last = 0;
    QByteArray style;
};

// Removes what XML 1.0 cannot hold and protects the "_xHHHH_" escapes that
// spreadsheet programs decode, so that the cell shows the text as given.
QByteArray escapedCellText(QString text)
{
    static const QRegularExpression escapeLike(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QString clean;
    clean.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n') || u == 0xFFFE || u == 0xFFFF)
            continue;
        clean += c;
    }
    constexpr qsizetype maximumCellText = 32767;  // what a cell may hold
    if (clean.size() > maximumCellText)
        clean.truncate(maximumCellText);
    clean.replace(escapeLike, QStringLiteral("_x005F_\\1"));
    clean = clean.toHtmlEscaped();  // & < > "
    return clean.toUtf8();
}

QByteArray cellXml(const QByteArray& prefix, int row, int column, const QByteArray& style, const SheetValue& value)
{
    QByteArray xml = '<' + prefix + "c r=\"" + columnLetters(column).toLatin1() + QByteArray::number(row) + '"';
    if (!style.isEmpty())
        xml += " s=\"" + style + '"';
    const bool finiteNumber = value.kind == SheetValue::Kind::Number && qIsFinite(value.number);
    if (finiteNumber) {
        xml += "><" + prefix + "v>"
            + QString::number(value.number, 'g', QLocale::FloatingPointShortest).toLatin1() + "</" + prefix
            + "v></" + prefix + "c>";
    } else if (value.kind == SheetValue::Kind::Text && !value.text.isEmpty()) {
        xml += " t=\"inlineStr\"><" + prefix + "is><" + prefix + "t xml:space=\"preserve\">"
            + escapedCellText(value.text) + "</" + prefix + "t></" + prefix + "is></" + prefix + "c>";
    } else {
        xml += "/>";
    }
    return xml;
}

QByteArray rowXml(const RowXml& row)
{
    if (!row.changed)
        return row.xml;
    QByteArray xml = '<' + row.name;
    for (const Attribute& a : row.attributes) {
        // The span of used columns is only a hint, and wrong once cells were added.
        if (a.name == "spans")
            continue;
        const char quote = a.value.contains('"') ? '\'' : '"';
        xml += ' ' + a.name + '=' + quote + a.value + quote;
    }
    xml += '>';
    for (const CellXml& cell : row.cells)
        xml += cell.xml;
    xml += row.otherChildren + "</" + row.name + '>';
    return xml;
}

QString brokenSheet()
{
    return QStringLiteral("工作表的内容不完整或格式不正确");
}

}  // namespace

bool setWorksheetCells(const QByteArray& x, const SheetCells& cells, QByteArray* result, QString* error)
{
    Scanner scanner(x);
    Tag tag;
    std::vector<ColumnStyle> columnStyles;
    qsizetype pos = 0;
    bool found = false;
    while (scanner.next(pos, &tag)) {
        pos = tag.end;
        if (tag.kind != TagKind::Start && tag.kind != TagKind::Empty)
            continue;
        const QByteArray name = localName(tag.name);
        if (name == "col") {
            const QList<Attribute> a = scanner.attributes(tag);
            columnStyles.push_back({valueOf(a, "min").toInt(), valueOf(a, "max").toInt(), valueOf(a, "style")});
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
    const QByteArray prefix = prefixOf(sheetData.name);

    // The rows as read.
    std::vector<RowXml> rows;
    QByteArray otherContent;  // anything but rows (not expected; kept after them)
    qsizetype contentEnd = sheetData.end;
    if (sheetData.kind == TagKind::Start) {
        bool closed = false;
        int lastRow = 0;
        for (pos = sheetData.end; scanner.next(pos, &tag);) {
            if (tag.kind == TagKind::End) {
                contentEnd = tag.begin;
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
                otherContent += x.mid(tag.begin, end - tag.begin);
                pos = end;
                continue;
            }
            RowXml row;
            row.name = tag.name;
            row.attributes = scanner.attributes(tag);
            const QByteArray number = valueOf(row.attributes, "r");
            row.number = number.isEmpty() ? lastRow + 1 : number.toInt();
            lastRow = row.number;
            row.xml = x.mid(tag.begin, end - tag.begin);
            if (tag.kind == TagKind::Start) {
                int lastColumn = 0;
                Tag child;
                for (qsizetype at = tag.end; scanner.next(at, &child) && child.kind != TagKind::End;) {
                    qsizetype childEnd = 0;
                    if (!scanner.elementEnd(child, &childEnd))
                        break;
                    if (child.kind != TagKind::Other && localName(child.name) == "c") {
                        const QList<Attribute> a = scanner.attributes(child);
                        const QByteArray address = valueOf(a, "r");
                        const auto cell = parseCellAddress(QString::fromLatin1(address));
                        CellXml c;
                        c.column = address.isEmpty() ? lastColumn + 1 : (cell ? cell->second : 0);
                        if (c.column == 0) {
                            *error = brokenSheet();
                            return false;
                        }
                        lastColumn = c.column;
                        c.style = valueOf(a, "s");
                        c.xml = x.mid(child.begin, childEnd - child.begin);
                        row.cells.push_back(c);
                    } else if (child.kind != TagKind::Other) {
                        row.otherChildren += x.mid(child.begin, childEnd - child.begin);
                    }
                    at = childEnd;
                }
            }
            if (scanner.broken || row.number < 1) {
                *error = brokenSheet();
                return false;
            }
            rows.push_back(std::move(row));
            pos = end;
        }
        if (!closed || scanner.broken) {
            *error = brokenSheet();
            return false;
        }
    }

    auto styleOfNewCell = [&](const RowXml& row, int column) -> QByteArray {
        const QByteArray customFormat = valueOf(row.attributes, "customFormat");
        if (customFormat == "1" || customFormat == "true")
            return valueOf(row.attributes, "s");
        for (const ColumnStyle& c : columnStyles) {
            if (column >= c.first && column <= c.last)
                return c.style;
        }
        return {};
    };

    for (const auto& [where, value] : cells.all()) {
        const auto [rowNumber, column] = where;
        auto rowAt = std::find_if(rows.begin(), rows.end(), [&](const RowXml& r) { return r.number >= rowNumber; });
        if (rowAt == rows.end() || rowAt->number != rowNumber) {
            RowXml added;
            added.number = rowNumber;
            added.name = prefix + "row";
            added.attributes = {{"r", QByteArray::number(rowNumber)}};
            rowAt = rows.insert(rowAt, std::move(added));
        }
        RowXml& row = *rowAt;
        auto cellAt = std::find_if(row.cells.begin(), row.cells.end(),
                                   [&](const CellXml& c) { return c.column >= column; });
        const QByteArray cellPrefix = prefixOf(row.name);
        if (cellAt != row.cells.end() && cellAt->column == column) {
            cellAt->xml = cellXml(cellPrefix, rowNumber, column, cellAt->style, value);
        } else {
            CellXml c{column, styleOfNewCell(row, column), {}};
            c.xml = cellXml(cellPrefix, rowNumber, column, c.style, value);
            row.cells.insert(cellAt, std::move(c));
        }
        row.changed = true;
    }

    QByteArray out;
    out.reserve(x.size() + cells.all().size() * 96);
    out += x.left(sheetData.begin);
    if (sheetData.kind == TagKind::Start)
        out += x.mid(sheetData.begin, sheetData.end - sheetData.begin);
    else
        out += '<' + sheetData.name + '>';
    for (const RowXml& row : rows)
        out += rowXml(row);
    out += otherContent;
    if (sheetData.kind == TagKind::Start)
        out += x.mid(contentEnd);
    else
        out += "</" + sheetData.name + '>' + x.mid(sheetData.end);
    *result = out;
    return true;
}

}  // namespace qarnet
