// Setting cells in worksheet XML: the written cells, and every byte around
// them left as it was.
#include <QTest>

#include "sheet/photo_drawing.h"
#include "sheet/worksheet_xml.h"

using namespace qarnet;

namespace {

// Runs small worksheets through setWorksheetCells and compares the output byte for byte, then
// checks the cell address functions and the placing of a picture in a merged box. For most cell
// cases sheet() puts the same head and tail around both the input and the expected sheet data, so
// a changed byte outside the sheet data fails the comparison too. The column style 7 declared here
// for columns 3 and 4 also serves a case of its own. The picture test builds its worksheet itself
// and passes it through FillableWorksheet and anchorInBox.
const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                        "<cols><col min=\"3\" max=\"4\" width=\"9\" style=\"7\" customWidth=\"1\"/></cols>";
// Stands behind the sheet data, so that the tests notice if something after the rows gets lost or
// altered.
const QByteArray tail = "<mergeCells count=\"1\"><mergeCell ref=\"B2:D2\"/></mergeCells></worksheet>";

QByteArray sheet(const QByteArray& sheetData)
{
    return head + sheetData + tail;
}

// Lets a table row list its cells as pairs of address and value. Addresses are read as Latin-1,
// which is enough for letters and digits, while texts come through text() as UTF-8.
SheetCells cells(std::initializer_list<std::pair<const char*, SheetValue>> list)
{
    SheetCells result;
    for (const auto& [address, value] : list)
        result.set(QString::fromLatin1(address), value);
    return result;
}

SheetValue text(const char* utf8)
{
    return SheetValue::ofText(QString::fromUtf8(utf8));
}

}  // namespace

class TestWorksheetXml : public QObject {
    Q_OBJECT
private slots:
    void setsCells_data();
    void setsCells();
    void prefixedNamespaceKeepsItsPrefix();
    void brokenSheetIsRefused_data();
    void brokenSheetIsRefused();
    void cellAddresses();
    void pictureStaysInItsBox_data();
    void pictureStaysInItsBox();
};

// A row gives the sheet data before, the cells to set and the sheet data after. New texts are
// expected as inline strings in the cell itself, so no shared string table has to change.
void TestWorksheetXml::setsCells_data()
{
    QTest::addColumn<QByteArray>("sheetData");
    QTest::addColumn<SheetCells>("cells");
    QTest::addColumn<QByteArray>("expected");

    // B2 pointed to shared string 0; the new text replaces type and value and keeps style 3. The
    // spans attribute of the row disappears, while its height and the neighbour C2 stay.
    QTest::newRow("shared string replaced, style kept")
        << QByteArray("<sheetData><row r=\"2\" spans=\"2:4\" ht=\"20\" customHeight=\"1\">"
                      "<c r=\"B2\" s=\"3\" t=\"s\"><v>0</v></c><c r=\"C2\" s=\"3\"/></row></sheetData>")
        << cells({{"B2", text("张三")}})
        << QByteArray("<sheetData><row r=\"2\" ht=\"20\" customHeight=\"1\">"
                      "<c r=\"B2\" s=\"3\" t=\"inlineStr\"><is><t xml:space=\"preserve\">张三</t></is></c>"
                      "<c r=\"C2\" s=\"3\"/></row></sheetData>");
    // Row 1 is not written to and keeps even its spans. The line break between the rows is not
    // expected back. B3 goes in behind A3, whose formula and stored result remain, and gets no
    // style because neither its row nor column B has one.
    QTest::newRow("untouched rows stay byte for byte")
        << QByteArray("<sheetData><row r=\"1\" spans=\"1:2\"><c r=\"A1\" t=\"s\"><v>4</v></c></row>\n"
                      "<row r=\"3\"><c r=\"A3\"><f>1+1</f><v>2</v></c></row></sheetData>")
        << cells({{"B3", SheetValue::ofNumber(12.5)}})
        << QByteArray("<sheetData><row r=\"1\" spans=\"1:2\"><c r=\"A1\" t=\"s\"><v>4</v></c></row>"
                      "<row r=\"3\"><c r=\"A3\"><f>1+1</f><v>2</v></c><c r=\"B3\"><v>12.5</v></c></row></sheetData>");
    // A5 takes 9 from its row. Row 6 has no style, so C6 takes 7 from the declaration for columns
    // 3 to 4 in head, and F6, which is outside that range, gets no style attribute. The new cells
    // also have to land in column order around E5 and E6.
    QTest::newRow("missing cell takes the row's style, then the column's")
        << QByteArray("<sheetData><row r=\"5\" s=\"9\" customFormat=\"1\"><c r=\"E5\" s=\"2\"/></row>"
                      "<row r=\"6\"><c r=\"E6\" s=\"2\"/></row></sheetData>")
        << cells({{"A5", text("a")}, {"C6", text("c")}, {"F6", text("f")}})
        << QByteArray("<sheetData><row r=\"5\" s=\"9\" customFormat=\"1\">"
                      "<c r=\"A5\" s=\"9\" t=\"inlineStr\"><is><t xml:space=\"preserve\">a</t></is></c><c r=\"E5\" s=\"2\"/></row>"
                      "<row r=\"6\"><c r=\"C6\" s=\"7\" t=\"inlineStr\"><is><t xml:space=\"preserve\">c</t></is></c>"
                      "<c r=\"E6\" s=\"2\"/><c r=\"F6\" t=\"inlineStr\"><is><t xml:space=\"preserve\">f</t></is></c></row></sheetData>");
    // The new rows go before, between and after the existing ones: 1, 2, 5, 9, 12. Rows must
    // ascend in a worksheet, so appending all of them at the end would be wrong.
    QTest::newRow("missing rows added in order")
        << QByteArray("<sheetData><row r=\"2\"><c r=\"A2\"/></row><row r=\"9\"><c r=\"A9\"/></row></sheetData>")
        << cells({{"B1", text("1")}, {"B5", text("5")}, {"B12", text("12")}})
        << QByteArray("<sheetData><row r=\"1\"><c r=\"B1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">1</t></is></c></row>"
                      "<row r=\"2\"><c r=\"A2\"/></row>"
                      "<row r=\"5\"><c r=\"B5\" t=\"inlineStr\"><is><t xml:space=\"preserve\">5</t></is></c></row>"
                      "<row r=\"9\"><c r=\"A9\"/></row>"
                      "<row r=\"12\"><c r=\"B12\" t=\"inlineStr\"><is><t xml:space=\"preserve\">12</t></is></c></row></sheetData>");
    // The element closes itself here, so it has to be opened up before a row can go in.
    QTest::newRow("empty sheet data")
        << QByteArray("<sheetData/>") << cells({{"A1", text("x")}})
        << QByteArray("<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">x</t></is></c></row></sheetData>");
    // The content and the type attribute go, the cell and its style 4 stay, so the borders remain.
    QTest::newRow("blank empties a cell and keeps its box")
        << QByteArray("<sheetData><row r=\"1\"><c r=\"A1\" s=\"4\" t=\"inlineStr\"><is><t>old</t></is></c></row></sheetData>")
        << cells({{"A1", SheetValue::blank()}})
        << QByteArray("<sheetData><row r=\"1\"><c r=\"A1\" s=\"4\"/></row></sheetData>");
    // The control character and the carriage return are dropped, the line feed stays. Spreadsheet
    // programs read _x0041_ as the letter A, so its first underscore is written as _x005F_ to keep
    // the text literal. The leading space survives through xml:space.
    QTest::newRow("markup characters, leading space, control characters, escape-like text")
        << QByteArray("<sheetData/>") << cells({{"G18", text(" a<b>&c\"\x01\r\nd_x0041_")}})
        << QByteArray("<sheetData><row r=\"18\"><c r=\"G18\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                      " a&lt;b&gt;&amp;c&quot;\nd_x005F_x0041_</t></is></c></row></sheetData>");
    // Without r attributes the position counts: the second cell of the first row is B1, the only
    // cell of the second row is A2. A cell that is written gets its address, while the rows and
    // the untouched cell remain without.
    QTest::newRow("rows and cells without addresses count on")
        << QByteArray("<sheetData><row><c s=\"1\"/><c s=\"2\"/></row><row><c/></row></sheetData>")
        << cells({{"B1", text("b")}, {"A2", SheetValue::ofNumber(-3)}})
        << QByteArray("<sheetData><row><c s=\"1\"/><c r=\"B1\" s=\"2\" t=\"inlineStr\"><is><t xml:space=\"preserve\">b</t></is></c></row>"
                      "<row><c r=\"A2\"><v>-3</v></c></row></sheetData>");
}

// The fetched variable hides the helper cells() inside this function; sheet() can still be called.
void TestWorksheetXml::setsCells()
{
    QFETCH(QByteArray, sheetData);
    QFETCH(SheetCells, cells);
    QFETCH(QByteArray, expected);
    QByteArray result;
    QString error;
    QVERIFY2(setWorksheetCells(sheet(sheetData), cells, &result, &error), qPrintable(error));
    QCOMPARE(result, sheet(expected));
}

// The elements that are newly made, such as x:is, x:t, x:v and a whole x:row, need the prefix too,
// because without it they would be outside the worksheet's namespace and readers would pass over
// them.
void TestWorksheetXml::prefixedNamespaceKeepsItsPrefix()
{
    const QByteArray xml = "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                           "<x:sheetData><x:row r=\"1\"><x:c r=\"A1\" s=\"1\"/></x:row></x:sheetData></x:worksheet>";
    QByteArray result;
    QString error;
    QVERIFY(setWorksheetCells(xml, cells({{"A1", text("v")}, {"A2", SheetValue::ofNumber(2)}}), &result, &error));
    QCOMPARE(result, QByteArray("<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                "<x:sheetData><x:row r=\"1\"><x:c r=\"A1\" s=\"1\" t=\"inlineStr\"><x:is>"
                                "<x:t xml:space=\"preserve\">v</x:t></x:is></x:c></x:row>"
                                "<x:row r=\"2\"><x:c r=\"A2\"><x:v>2</x:v></x:c></x:row></x:sheetData></x:worksheet>"));
}

// Complete documents that are used without head and tail, since the damage is partly in the frame
// itself: no sheetData at all, an end in the middle of the rows or inside a tag, and bytes that
// are no XML.
void TestWorksheetXml::brokenSheetIsRefused_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("no sheet data") << QByteArray("<worksheet><dimension ref=\"A1\"/></worksheet>");
    QTest::newRow("cut off in a row") << QByteArray("<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v>");
    QTest::newRow("tag never closes") << QByteArray("<worksheet><sheetData><row r=\"1\"");
    QTest::newRow("cell address not a cell") << QByteArray("<worksheet><sheetData><row r=\"1\"><c r=\"1A\"/></row></sheetData></worksheet>");
    QTest::newRow("not XML") << QByteArray("PK\x03\x04 garbage");
}

void TestWorksheetXml::brokenSheetIsRefused()
{
    QFETCH(QByteArray, xml);
    QByteArray result;
    QString error;
    // The cell to set is an ordinary one, so the refusal can only come from the document.
    QVERIFY(!setWorksheetCells(xml, cells({{"A1", text("v")}}), &result, &error));
    // Only the presence of a message is checked, so its wording may change freely.
    QVERIFY(!error.isEmpty());
}

// Letters count like a number system without a zero: A is 1, Z would be 26, and AA is 1 * 26 + 1 =
// 27. Y with 25 is the last column of the photo box.
void TestWorksheetXml::cellAddresses()
{
    QCOMPARE(columnNumber(u"A"), 1);
    QCOMPARE(columnNumber(u"Y"), 25);
    QCOMPARE(columnNumber(u"AA"), 27);
    QCOMPARE(columnLetters(27), QStringLiteral("AA"));
    QCOMPARE(columnLetters(25), QStringLiteral("Y"));
    // The pair is row first, then column: 135 and 11 for K135, the reverse of how the address is
    // written.
    QCOMPARE(parseCellAddress(u"K135"), std::make_optional(std::make_pair(135, 11)));
    // No row, the parts in the wrong order, and row 0, which does not exist because rows count
    // from 1.
    QVERIFY(!parseCellAddress(u"K"));
    QVERIFY(!parseCellAddress(u"6K"));
    QVERIFY(!parseCellAddress(u"K0"));
}

// Pairs a sheet format and a box with a picture size. The usual format gives columns A to Y one
// width and leaves the row heights to the default.
void TestWorksheetXml::pictureStaysInItsBox_data()
{
    QTest::addColumn<QByteArray>("format");  // sheetFormatPr and cols
    QTest::addColumn<QByteArray>("box");     // the merged range that holds T19
    QTest::addColumn<int>("width");          // the picture's pixels
    QTest::addColumn<int>("height");
    const QByteArray usual = "<sheetFormatPr defaultRowHeight=\"22\"/><cols><col min=\"1\" max=\"25\" width=\"4.3\"/></cols>";
    QTest::newRow("portrait photo") << usual << QByteArray("T19:Y25") << 132 << 170;
    QTest::newRow("wide photo") << usual << QByteArray("T19:Y25") << 400 << 100;
    // The smallest possible picture: scaled or rounded, it must not end up with a width or height
    // of 0.
    QTest::newRow("one pixel") << usual << QByteArray("T19:Y25") << 1 << 1;
    // Found by the fuzzer: sizes beyond what a worksheet allows once
    // overflowed the picture's position.
    QTest::newRow("row height of 10^95 points")
        << QByteArray("<sheetFormatPr defaultRowHeight=\"4" + QByteArray(95, '4') + "\"/>") << QByteArray("T19:Y25") << 132 << 170;
    QTest::newRow("column width of 10^300") << QByteArray("<cols><col min=\"1\" max=\"25\" width=\"1e300\"/></cols>")
                                             << QByteArray("T19:Y25") << 132 << 170;
    // 1048576 is the last row of a worksheet, so the box is legal but extremely tall.
    QTest::newRow("box down to the last row") << usual << QByteArray("T19:Y1048576") << 132 << 170;
    // ZZZ is column 26 * 676 + 26 * 26 + 26 = 18278, past the last one, 16384. The row is the
    // largest 32-bit int, so adding 1 to it would overflow.
    QTest::newRow("box beyond the last row and column") << usual << QByteArray("T1:ZZZ2147483647") << 132 << 170;
}

void TestWorksheetXml::pictureStaysInItsBox()
{
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, box);
    QFETCH(int, width);
    QFETCH(int, height);
    // Row 20 has a height of its own, 30 instead of the default, so the rows of the box are not
    // all equal.
    const QByteArray xml = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + format
        + "<sheetData><row r=\"20\" ht=\"30\"/></sheetData><mergeCells count=\"1\"><mergeCell ref=\"" + box
        + "\"/></mergeCells></worksheet>";
    FillableWorksheet sheet;
    QString error;
    QVERIFY2(sheet.parse(xml, &error), qPrintable(error));
    // Row 19, column 20 is T19, the corner of the usual box. The range is found through a cell
    // inside it, which also works for the box that begins at T1.
    const CellRange range = sheet.mergedRangeAt(19, 20);
    QCOMPARE(range.firstColumn, 20);
    const PictureAnchor a = anchorInBox(sheet, range, width, height);
    // A box may reach past the worksheet, so the limits expected below are cut to its last row
    // and, in the next line, its last column.
    const int lastRow = std::min(range.lastRow, 1048576);
    const int lastColumn = std::min(range.lastColumn, 16384);
    // The range counts from 1 and the anchor from 0, hence the - 1: for T19:Y25 columns 19 to 24
    // and rows 18 to 24 are allowed.
    QVERIFY(a.fromColumn >= range.firstColumn - 1 && a.toColumn <= lastColumn - 1 && a.fromColumn <= a.toColumn);
    QVERIFY(a.fromRow >= range.firstRow - 1 && a.toRow <= lastRow - 1 && a.fromRow <= a.toRow);
    // A negative offset or position is what an overflow would typically leave behind.
    for (qint64 v : {a.fromColumnOffset, a.toColumnOffset, a.fromRowOffset, a.toRowOffset, a.x, a.y})
        QVERIFY(v >= 0);
    QVERIFY(a.width > 0 && a.height > 0);
    // Very small pictures are left out, since rounding to whole units can shift their ratio by
    // more than 15 percent. The 132 by 170 photo has 0.776, so about 0.66 to 0.89 passes.
    if (width >= 10 && height >= 10) {  // the aspect ratio kept, to the pixel
        const double aspect = double(width) / height;
        QVERIFY2(qAbs(double(a.width) / a.height - aspect) / aspect < 0.15,
                 qPrintable(QString::number(double(a.width) / a.height)));
    }
}

QTEST_GUILESS_MAIN(TestWorksheetXml)
#include "test_worksheet_xml.moc"
