#!/usr/bin/env python3
"""Writes the seed workbooks of the workbook fuzzer into corpus/.

Stored (uncompressed) copies let the fuzzer reach the XML inside; the
deflated ones exercise the unpacking. Run with the generated template:
    make_seeds.py build/app/resource/输出表格.xlsx
"""
import os, sys, zipfile

here = os.path.dirname(os.path.abspath(__file__))
corpus = os.path.join(here, "corpus")
os.makedirs(corpus, exist_ok=True)

CT = ('<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
      '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
      '<Default Extension="xml" ContentType="application/xml"/>'
      '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
      '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
      '</Types>')
RELS = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
        '</Relationships>')
WB = ('<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>'
      '<sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>')
WBRELS = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
          '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>'
          '</Relationships>')
SHEET = ('<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
         'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
         '<sheetFormatPr defaultRowHeight="15"/><cols><col min="1" max="25" width="3.5" style="1" customWidth="1"/></cols>'
         '<sheetData><row r="6" spans="1:25" ht="20" customHeight="1"><c r="K6" s="2" t="s"><v>0</v></c></row>'
         '<row r="18" s="3" customFormat="1"><c r="G18" s="2"/><c s="2"/></row><row><c r="A19"><f>1+1</f><v>2</v></c></row>'
         '</sheetData><mergeCells count="1"><mergeCell ref="K6:W6"/></mergeCells>'
         '<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>'
         '<drawing r:id="rId9"/><legacyDrawing r:id="rId8"/></worksheet>')


def write(name, parts, method):
    with zipfile.ZipFile(os.path.join(corpus, name), "w", method) as z:
        for part, text in parts:
            z.writestr(part, text)


minimal = [("[Content_Types].xml", CT), ("_rels/.rels", RELS), ("xl/workbook.xml", WB),
           ("xl/_rels/workbook.xml.rels", WBRELS), ("xl/worksheets/sheet1.xml", SHEET)]
write("minimal_stored.xlsx", minimal, zipfile.ZIP_STORED)
write("minimal_deflated.xlsx", minimal, zipfile.ZIP_DEFLATED)
prefixed = [(p, t.replace("<worksheet xmlns=", "<x:worksheet xmlns:x=").replace("</worksheet>", "</x:worksheet>")
             .replace("<sheetData>", "<x:sheetData>").replace("</sheetData>", "</x:sheetData>")
             .replace("<row", "<x:row").replace("</row>", "</x:row>").replace("<c ", "<x:c ").replace("</c>", "</x:c>")
             if p.endswith("sheet1.xml") else t) for p, t in minimal]
write("prefixed_stored.xlsx", prefixed, zipfile.ZIP_STORED)
empty = [(p, t.replace(SHEET[SHEET.index("<sheetData>"):SHEET.index("</sheetData>") + 12], "<sheetData/>")
          if p.endswith("sheet1.xml") else t) for p, t in minimal]
write("empty_sheet_stored.xlsx", empty, zipfile.ZIP_STORED)

for source in sys.argv[1:]:
    base = os.path.splitext(os.path.basename(source))[0]
    if not base.isascii():
        base = "generated_template"
    with zipfile.ZipFile(source) as z:
        parts = [(i.filename, z.read(i.filename)) for i in z.infolist()]
    write(base + "_stored.xlsx", parts, zipfile.ZIP_STORED)
    with open(source, "rb") as f, open(os.path.join(corpus, base + ".xlsx"), "wb") as out:
        out.write(f.read())

# Worksheets alone ('<'), and the parts form ('#': worksheet, its
# relationships, a drawing, content types, separated by "--part--" lines).
SMALL = ('<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
         'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
         '<sheetFormatPr defaultRowHeight="18"/><cols><col min="1" max="25" width="4.3" customWidth="1"/></cols>'
         '<sheetData><row r="18"><c r="G18" s="1"/></row><row r="19" ht="22"><c r="T19" t="s"><v>0</v></c></row></sheetData>'
         '<mergeCells count="1"><mergeCell ref="T19:Y25"/></mergeCells><drawing r:id="rId1"/></worksheet>')
DRAWING_RELS = ('<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing" '
                'Target="../drawings/drawing1.xml"/></Relationships>')
DRAWING = ('<?xml version="1.0"?><xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing">'
           '<xdr:oneCellAnchor><xdr:pic><xdr:nvPicPr><xdr:cNvPr id="3" name="logo"/></xdr:nvPicPr></xdr:pic>'
           '</xdr:oneCellAnchor></xdr:wsDr>')
SEP = "\n--part--\n"
with open(os.path.join(corpus, "parts_with_drawing.txt"), "w") as f:
    f.write("#" + SMALL + SEP + DRAWING_RELS + SEP + DRAWING + SEP + CT)
with open(os.path.join(corpus, "parts_without_drawing.txt"), "w") as f:
    f.write("#" + SMALL.replace('<drawing r:id="rId1"/>', "") + SEP + SEP + SEP + CT)
for n, source in enumerate(sys.argv[1:]):
    with zipfile.ZipFile(source) as z:
        sheet = z.read("xl/worksheets/sheet1.xml")
    with open(os.path.join(corpus, "worksheet%d.xml" % (n + 1)), "wb") as f:
        f.write(sheet)

# The parts form with a fifth part, the photo, of each kind the sheet reads.
import struct
PHOTOS = {
    "png": b"\x89PNG\r\n\x1a\n" + struct.pack(">I", 13) + b"IHDR" + struct.pack(">II", 132, 170) + b"\x08\x02\x00\x00\x00",
    "gif": b"GIF89a" + struct.pack("<HH", 132, 170) + b"\x00\x00\x00;",
    "bmp": b"BM" + b"\x00" * 12 + struct.pack("<Iii", 40, 132, -170) + b"\x00" * 28,
    "jpeg": b"\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00"
            b"\xff\xc0\x00\x11\x08\x00\xaa\x00\x84\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xff\xd9",
}
for kind, photo in PHOTOS.items():
    with open(os.path.join(corpus, "parts_photo_%s.txt" % kind), "wb") as f:
        f.write(("#" + SMALL.replace('<drawing r:id="rId1"/>', "") + SEP + SEP + SEP + CT + SEP).encode() + photo)
