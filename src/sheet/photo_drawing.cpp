/*
 * Works out where a picture lies on a worksheet and builds the XML that places it there.
 * anchorInBox() turns cell sizes into pixels, fits and centres the picture, and gives the result
 * twice: as two cell corners and as a position and size on the whole sheet. pictureAnchorXml()
 * writes both into one anchor element, which goes into a new drawing part or, through
 * insertBeforeRootEnd(), into an existing one. The relationship functions supply the ids and
 * relative targets that link sheet, drawing and image.
 */
#include "photo_drawing.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

#include "cell_text.h"
#include "xlsx_package.h"

namespace qarnet {

namespace {

// 914400 EMU to the inch divided by 96 pixels.
constexpr qint64 kEmuPerPixel = 9525;  // at 96 pixels to the inch
constexpr double kMarginPixels = 3;

// A column of `width` characters in pixels, as spreadsheet programs round
// it for the usual font (7 pixels to a digit).
double columnPixels(double width)
{
    // A width of 10 gives (2560 + 18) / 256 * 7 = 70.49, cut to 70 pixels.
    const double digit = 7;
    return std::floor((256 * width + std::floor(128 / digit)) / 256 * digit);
}

double rowPixels(double points)
{
    // 72 points make 96 pixels, so a row of 15 points is 20 pixels high.
    return std::round(points * 96 / 72);
}

// `offset` pixels from the start of cell `first` (of sizes `size(i)`), as a
// cell and the offset inside it.
template <typename Size>
void locate(double offset, int first, int last, Size size, int* cell, qint64* inside)
{
    // Takes off whole cells until the rest lies inside one. With columns of 64 pixels from column
    // 20 on, offset 100 leaves 36 in column 21, given as cell 20 and 36 * 9525 = 342900. An edge
    // exactly on a boundary becomes offset 0 of the next cell, except at `last`, where the walk
    // stops and the min below holds the offset to the cell's size.
    int i = first;
    while (i < last && offset >= size(i)) {
        offset -= size(i);
        ++i;
    }
    *cell = i - 1;  // drawings count cells from 0
    *inside = qint64(std::llround(std::min(offset, size(i)) * kEmuPerPixel));
}

void appendNumber(QByteArray& out, qint64 n)
{
    out += QByteArray::number(n);
}

}  // namespace

PictureAnchor anchorInBox(const FillableWorksheet& sheet, const CellRange& wanted, int pixelWidth, int pixelHeight)
{
    // A box within what a worksheet can hold.
    constexpr int mostRows = 1048576;
    constexpr int mostColumns = 16384;
    CellRange box = wanted;
    // Each first corner is clamped before its last one, because it is the lower bound there and
    // std::clamp needs a low bound not above the high one. A reversed range shrinks to its first
    // row or column.
    box.firstRow = std::clamp(box.firstRow, 1, mostRows);
    box.lastRow = std::clamp(box.lastRow, box.firstRow, mostRows);
    box.firstColumn = std::clamp(box.firstColumn, 1, mostColumns);
    box.lastColumn = std::clamp(box.lastColumn, box.firstColumn, mostColumns);
    // Both are divisors in the scale below, so zero must not get through.
    pixelWidth = std::max(pixelWidth, 1);
    pixelHeight = std::max(pixelHeight, 1);
    auto columnSize = [&](int c) { return columnPixels(sheet.columnWidth(c)); };
    auto rowSize = [&](int r) { return rowPixels(sheet.rowHeight(r)); };
    double boxWidth = 0;
    double boxHeight = 0;
    for (int c = box.firstColumn; c <= box.lastColumn; ++c)
        boxWidth += columnSize(c);
    for (int r = box.firstRow; r <= box.lastRow; ++r)
        boxHeight += rowSize(r);
    const double roomWidth = std::max(1.0, boxWidth - 2 * kMarginPixels);
    const double roomHeight = std::max(1.0, boxHeight - 2 * kMarginPixels);
    // The smaller ratio keeps the picture inside on both axes. A 400 x 800 picture in a 206 x 206
    // box has 200 x 200 of room: the scale is min(0.5, 0.25) = 0.25, the size 100 x 200, left 53
    // and top 3.
    const double scale = std::min(roomWidth / pixelWidth, roomHeight / pixelHeight);
    const double width = std::max(1.0, std::floor(pixelWidth * scale));
    const double height = std::max(1.0, std::floor(pixelHeight * scale));
    const double left = std::floor((boxWidth - width) / 2);
    const double top = std::floor((boxHeight - height) / 2);

    PictureAnchor a;
    locate(left, box.firstColumn, box.lastColumn, columnSize, &a.fromColumn, &a.fromColumnOffset);
    locate(left + width, box.firstColumn, box.lastColumn, columnSize, &a.toColumn, &a.toColumnOffset);
    locate(top, box.firstRow, box.lastRow, rowSize, &a.fromRow, &a.fromRowOffset);
    locate(top + height, box.firstRow, box.lastRow, rowSize, &a.toRow, &a.toRowOffset);
    // `left` and `top` count from the corner of the box; the position on the sheet also needs the
    // sizes of all columns and rows before it.
    double x = left;
    double y = top;
    for (int c = 1; c < box.firstColumn; ++c)
        x += columnSize(c);
    for (int r = 1; r < box.firstRow; ++r)
        y += rowSize(r);
    // Widths and heights are bounded (see FillableWorksheet), so these fit.
    a.x = qint64(std::llround(x)) * kEmuPerPixel;
    a.y = qint64(std::llround(y)) * kEmuPerPixel;
    a.width = qint64(std::llround(width)) * kEmuPerPixel;
    a.height = qint64(std::llround(height)) * kEmuPerPixel;
    return a;
}

QByteArray pictureAnchorXml(const PictureAnchor& a, int pictureId, const QString& name, const QString& imageRelId)
{
    QByteArray x;
    x += "<xdr:twoCellAnchor xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" editAs=\"oneCell\">";
    // Both corners share this layout, and the schema fixes the order col, colOff, row, rowOff.
    auto corner = [&](const char* tag, int column, qint64 columnOffset, int row, qint64 rowOffset) {
        x += "<xdr:";
        x += tag;
        x += "><xdr:col>";
        appendNumber(x, column);
        x += "</xdr:col><xdr:colOff>";
        appendNumber(x, columnOffset);
        x += "</xdr:colOff><xdr:row>";
        appendNumber(x, row);
        x += "</xdr:row><xdr:rowOff>";
        appendNumber(x, rowOffset);
        x += "</xdr:rowOff></xdr:";
        x += tag;
        x += '>';
    };
    corner("from", a.fromColumn, a.fromColumnOffset, a.fromRow, a.fromRowOffset);
    corner("to", a.toColumn, a.toColumnOffset, a.toRow, a.toRowOffset);
    x += "<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"";
    appendNumber(x, pictureId);
    x += "\" name=\"";
    appendAttributeText(x, name);
    x += "\"/><xdr:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></xdr:cNvPicPr></xdr:nvPicPr>"
         "<xdr:blipFill><a:blip r:embed=\"";
    appendAttributeText(x, imageRelId);
    x += "\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr><a:xfrm><a:off x=\"";
    appendNumber(x, a.x);
    x += "\" y=\"";
    appendNumber(x, a.y);
    x += "\"/><a:ext cx=\"";
    appendNumber(x, a.width);
    x += "\" cy=\"";
    appendNumber(x, a.height);
    x += "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic>"
         "<xdr:clientData/></xdr:twoCellAnchor>";
    return x;
}

QByteArray drawingPartXml(const QByteArray& anchors)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
        + anchors + "</xdr:wsDr>";
}

QByteArray insertBeforeRootEnd(const QByteArray& xml, const QByteArray& element)
{
    qsizetype end = xml.size();
    while (end > 0 && (xml[end - 1] == ' ' || xml[end - 1] == '\n' || xml[end - 1] == '\r' || xml[end - 1] == '\t'))
        --end;
    if (end == 0 || xml[end - 1] != '>')
        return {};
    // The last end tag must run right up to the final '>'. A self-closed root without any end tag,
    // or a comment after the root, gives the empty result.
    const qsizetype close = xml.lastIndexOf("</", end - 1);
    if (close < 0 || xml.indexOf('>', close) != end - 1)
        return {};
    QByteArray result = xml;
    result.insert(close, element);
    return result;
}

QString freeRelationshipId(const QByteArray& relsXml)
{
    for (int n = 1;; ++n) {
        // The quotes are part of the search, so rId1 is not found inside rId10, and an id in
        // either quote style counts as used.
        const QByteArray id = "rId" + QByteArray::number(n);
        if (!relsXml.contains("\"" + id + "\"") && !relsXml.contains("'" + id + "'"))
            return QString::fromLatin1(id);
    }
}

QByteArray relationshipsXml(const QByteArray& relationship)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        + relationship + "</Relationships>";
}

QByteArray relationshipXml(const QString& id, const char* typeSuffix, const QString& target)
{
    // Declares its namespace itself, so it keeps its meaning inside a root that binds the
    // namespace to a prefix.
    QByteArray x = "<Relationship xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\" Id=\"";
    appendAttributeText(x, id);
    x += "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    x += typeSuffix;
    x += "\" Target=\"";
    appendAttributeText(x, target);
    x += "\"/>";
    return x;
}

QString relativeTarget(const QString& from, const QString& to)
{
    const QStringList fromFolder = folderOf(from).split(u'/', Qt::SkipEmptyParts);
    const QStringList toParts = to.split(u'/', Qt::SkipEmptyParts);
    qsizetype common = 0;
    // The last part of `to` is the file name and stays out of the comparison. From folder
    // xl/worksheets to xl/drawings/drawing1.xml only xl is shared, which leaves one ".." and then
    // drawings/drawing1.xml.
    while (common < fromFolder.size() && common + 1 < toParts.size() && fromFolder[common] == toParts[common])
        ++common;
    QStringList parts;
    for (qsizetype i = common; i < fromFolder.size(); ++i)
        parts << QStringLiteral("..");
    parts += toParts.mid(common);
    return parts.join(u'/');
}

}  // namespace qarnet
