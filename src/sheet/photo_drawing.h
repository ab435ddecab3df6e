#pragma once
// The parts of an .xlsx package that put a picture on a worksheet: a drawing
// whose one picture is anchored to the cells of a box (from its first cell
// to its last), scaled into the box keeping its aspect ratio and centred in
// it, and the entries that make the drawing and the picture known.
#include <QByteArray>
#include <QString>

#include "worksheet_xml.h"

namespace qarnet {

// Where the picture lies: cells counted from 0 as drawings count them,
// offsets and sizes in EMU (914400 to the inch).
struct PictureAnchor {
    int fromColumn = 0, fromRow = 0, toColumn = 0, toRow = 0;
    qint64 fromColumnOffset = 0, fromRowOffset = 0, toColumnOffset = 0, toRowOffset = 0;
    qint64 x = 0, y = 0, width = 0, height = 0;  // on the whole worksheet
};

// The picture of `pixelWidth` x `pixelHeight` scaled into `box` of `sheet`
// (its column widths and row heights as the worksheet gives them), a small
// margin left free on every side.
PictureAnchor anchorInBox(const FillableWorksheet& sheet, const CellRange& box, int pixelWidth, int pixelHeight);

// One picture anchor element, its namespaces declared on itself so that it
// fits any drawing part. `pictureId` is unique in the drawing; `imageRelId`
// names the picture in the drawing's relationships.
QByteArray pictureAnchorXml(const PictureAnchor& anchor, int pictureId, const QString& name,
                            const QString& imageRelId);
// A drawing part holding `anchors` (pictureAnchorXml elements).
QByteArray drawingPartXml(const QByteArray& anchors);

// `xml` (a relationships part, content types, a drawing) with `element`
// put before the end tag of its root element, or the empty text when it
// has none.
QByteArray insertBeforeRootEnd(const QByteArray& xml, const QByteArray& element);
// The first "rIdN" that `relsXml` does not use.
QString freeRelationshipId(const QByteArray& relsXml);
// A relationships part with the one relationship given.
QByteArray relationshipsXml(const QByteArray& relationship);
QByteArray relationshipXml(const QString& id, const char* typeSuffix, const QString& target);
// `to` as a relationship target from the part `from` ("xl/worksheets/sheet1.xml",
// "xl/drawings/drawing1.xml" -> "../drawings/drawing1.xml").
QString relativeTarget(const QString& from, const QString& to);

}  // namespace qarnet
