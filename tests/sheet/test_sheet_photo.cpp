// The expert's photo on the sheet, as other programs see it: openpyxl finds
// one picture anchored inside the photo box, scaled keeping its aspect ratio,
// with the photo's own bytes; LibreOffice opens the sheet and prints it to
// PDF. Without a usable photo the box keeps the template's text.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "app_folder.h"
#include "scripted_prompter.h"
#include "sheet/expert_sheet.h"
#include "sheet_fixture.h"
#include "store/app_state.h"
#include "workbook_dump.h"

using namespace qarnet;
using namespace qarnet::testing;

namespace {

// Draws small pictures, stores one as an expert's photo in a fresh database, has the sheet written
// from that, and examines the result with other programs. A test makes its own AppFolder and
// ScriptedPrompter and hands both to writeSheet, which returns the path of the workbook, or an
// empty string when a step failed. That string has to be checked first, since picturesOf and
// LibreOffice need a real file. The messages gathered by the prompter then tell whether the photo
// was accepted, and what openpyxl or the PDF shows tells whether it arrived.
QByteArray picture(int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    // The top third gets a second colour, so the picture is not one flat area. The division is in
    // whole numbers: a height of 8 gives 2 such rows.
    for (int y = 0; y < height / 3; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor(220, 200, 20));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        qFatal("cannot make a %s picture", format);
    return bytes;
}

// The pictures of the first worksheet as openpyxl reads them.
QJsonArray picturesOf(const QString& path, QString* error)
{
    // The script prints one object per picture, and when there is none a single object holding
    // only "t19". An array of size 1 therefore does not prove that a picture exists; callers must
    // look for the key "bytes". The anchor's columns and rows are counted from 0.
    static const char* const script = R"PY(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
out = []
for img in ws._images:
    a = img.anchor
    entry = {"bytes": img._data().hex(), "t19": ws["T19"].value}
    if hasattr(a, "to"):  # a two-cell anchor, as the photo's
        entry.update({"from": [a._from.col, a._from.row], "to": [a.to.col, a.to.row],
                      "cx": a.pic.spPr.xfrm.ext.cx, "cy": a.pic.spPr.xfrm.ext.cy})
    out.append(entry)
if not out:
    out.append({"t19": ws["T19"].value})
json.dump(out, sys.stdout)
)PY";
    QProcess python;
    python.start(pythonWithOpenpyxl(), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    // waitForFinished is false when Python could not start as well as after 60 seconds, so the
    // exit code is looked at only for a process that ended.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        *error = QString::fromUtf8(python.readAllStandardError());
        return {};
    }
    // Output that is not JSON gives an empty array here, which differs from the one-object answer
    // for a sheet without pictures, so the size checks in the tests catch it.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for its
// namesake, which then runs once per row; writeSheet is kept out of the slots so that it is not
// taken for a test.
class TestSheetPhoto : public QObject {
    Q_OBJECT
private slots:
    void photoInItsBox_data();
    void photoInItsBox();
    void unusablePhotoKeepsTheBox_data();
    void unusablePhotoKeepsTheBox();
    void photoJoinsTheTemplatesDrawing();
    void libreOfficePrintsTheSheet();

private:
    QString writeSheet(AppFolder& folder, const QByteArray& photo, ScriptedPrompter* prompter);
};

// Inserts one expert and, if given, a photo row, then runs the export. A failed export leaves its
// reason in prompter->shown, which is why callers print those messages when the path comes back
// empty.
QString TestSheetPhoto::writeSheet(AppFolder& folder, const QByteArray& photo, ScriptedPrompter* prompter)
{
    AppState state(folder.path(), folder.sharePath());
    if (!state.db.open(state.databasePath()))
        return {};
    // The key of the new expert row is what ties the photo to the expert: it goes into A4800 of
    // the photo row and is also what the export is asked for.
    const qint64 key = insertRow(state.db, QStringLiteral("zja01"), {{"A0101", "周照"}});
    // This tests for null, not for empty: QByteArray() adds no photo row, while QByteArray("")
    // adds a row whose photo has 0 bytes. Using isEmpty here would merge two of the cases below
    // into one.
    if (!photo.isNull())
        insertRow(state.db, QStringLiteral("zja48"), {{"A4800", key}, {"A4804", photo}, {"A4827", photo.size()}});
    if (!outputExpertSheet(state, *prompter, key, QString()))
        return {};
    // The file name contains the name inserted above as A0101. Changing that name means changing
    // it here and in the PDF name that the LibreOffice test expects.
    return folder.filePath(QStringLiteral("专家信息/专家信息表（周照）.xlsx"));
}

// The rows cover a picture taller than wide (132 / 170, about 0.78), one four times as wide as
// high, and one of only 8 by 8 pixels, in two file formats.
void TestSheetPhoto::photoInItsBox_data()
{
    QTest::addColumn<QByteArray>("photo");
    QTest::addColumn<double>("aspect");  // width / height of the picture
    QTest::newRow("portrait JPEG") << picture(132, 170, "JPEG") << 132.0 / 170;
    QTest::newRow("landscape PNG") << picture(400, 100, "PNG") << 4.0;
    QTest::newRow("tiny square JPEG") << picture(8, 8, "JPEG") << 1.0;
}

void TestSheetPhoto::photoInItsBox()
{
    QFETCH(QByteArray, photo);
    QFETCH(double, aspect);
    AppFolder folder;
    ScriptedPrompter prompter;
    const QString sheet = writeSheet(folder, photo, &prompter);
    QVERIFY2(!sheet.isEmpty(), qPrintable(prompter.shown.join(u'\n')));
    QCOMPARE(prompter.shown.size(), 1);  // the success message only

    QString error;
    const QJsonArray pictures = picturesOf(sheet, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(pictures.size(), 1);
    const QJsonObject p = pictures.at(0).toObject();
    // Needed after the size check, because the script's answer for a sheet without pictures also
    // has one element.
    QVERIFY(p.contains(QStringLiteral("bytes")));
    // The box is T19:Y25: columns 19 to 24 and rows 18 to 24 counted from 0.
    const QJsonArray from = p.value(QStringLiteral("from")).toArray();
    const QJsonArray to = p.value(QStringLiteral("to")).toArray();
    QVERIFY2(from.at(0).toInt() >= 19 && to.at(0).toInt() <= 24, "columns outside the box");
    QVERIFY2(from.at(1).toInt() >= 18 && to.at(1).toInt() <= 24, "rows outside the box");
    // The two checks above bound only one side of either corner; this one rules out an anchor that
    // ends before it begins.
    QVERIFY(from.at(0).toInt() <= to.at(0).toInt() && from.at(1).toInt() <= to.at(1).toInt());
    const double cx = p.value(QStringLiteral("cx")).toDouble();
    const double cy = p.value(QStringLiteral("cy")).toDouble();
    // A missing size reads as 0 and stops here, before it is used as a divisor.
    QVERIFY(cx > 0 && cy > 0);
    // The tolerance is relative: for the aspect 4.0 anything between 3.4 and 4.6 passes. The unit
    // of cx and cy does not matter, as it cancels out in the quotient.
    QVERIFY2(qAbs(cx / cy - aspect) / aspect < 0.15, qPrintable(QString::number(cx / cy)));
    // The picture keeps its bytes, and its text gives way to it.
    QCOMPARE(QByteArray::fromHex(p.value(QStringLiteral("bytes")).toString().toLatin1()), photo);
    // An empty cell arrives as JSON null. A missing key would be undefined, for which isNull is
    // false, so the script must have reported the cell.
    QVERIFY(p.value(QStringLiteral("t19")).isNull());
}

// "messages" is how many texts the prompter must have shown: 1 when there is nothing to put in, 2
// when photo bytes exist but cannot be used.
void TestSheetPhoto::unusablePhotoKeepsTheBox_data()
{
    QTest::addColumn<QByteArray>("photo");  // null: no photo row
    QTest::addColumn<int>("messages");
    QTest::newRow("no photo") << QByteArray() << 1;
    QTest::newRow("empty photo") << QByteArray("") << 1;
    QTest::newRow("not a picture") << QByteArray("GIF8 not really a picture") << 2;
    // Only the start and end markers of a JPEG, so it begins like a real one but gives no width or
    // height to scale by.
    QTest::newRow("JPEG without a frame header") << QByteArray("\xFF\xD8\xFF\xD9", 4) << 2;
}

void TestSheetPhoto::unusablePhotoKeepsTheBox()
{
    QFETCH(QByteArray, photo);
    QFETCH(int, messages);
    AppFolder folder;
    ScriptedPrompter prompter;
    const QString sheet = writeSheet(folder, photo, &prompter);
    QVERIFY2(!sheet.isEmpty(), qPrintable(prompter.shown.join(u'\n')));
    QCOMPARE(prompter.shown.size(), messages);
    // The warning about the photo has to come first; the sheet is still written afterwards.
    if (messages > 1)
        QVERIFY2(prompter.shown.first().contains(QStringLiteral("没有放入照片")), qPrintable(prompter.shown.first()));
    QString error;
    const QJsonArray pictures = picturesOf(sheet, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(pictures.size(), 1);
    // The single element must be the script's answer for no pictures, which has the text of T19
    // but no bytes.
    QVERIFY(!pictures.at(0).toObject().contains(QStringLiteral("bytes")));
    QCOMPARE(pictures.at(0).toObject().value(QStringLiteral("t19")).toString(), QStringLiteral("照片"));
}

void TestSheetPhoto::photoJoinsTheTemplatesDrawing()
{
    // A template whose worksheet shows a picture of its own (a logo at A1,
    // put there by openpyxl): the photo joins that drawing, the logo stays.
    AppFolder folder;
    const QString templatePath = QDir(folder.sharePath()).filePath(QStringLiteral("resource/输出表格.xlsx"));
    QTemporaryDir work;
    const QString logo = work.filePath(QStringLiteral("logo.png"));
    QFile logoFile(logo);
    QVERIFY(logoFile.open(QIODevice::WriteOnly));
    logoFile.write(picture(40, 20, "PNG"));
    // Closed before Python starts, so that the whole picture is on disk when openpyxl reads it.
    logoFile.close();
    static const char* const addLogo = R"PY(
import sys, openpyxl
from openpyxl.drawing.image import Image
wb = openpyxl.load_workbook(sys.argv[1])
wb.worksheets[0].add_image(Image(sys.argv[2]), "A1")
wb.save(sys.argv[1])
)PY";
    // openpyxl saves over the template it has loaded, so the owner needs write permission on it.
    QVERIFY(QFile::setPermissions(templatePath, QFile::ReadOwner | QFile::WriteOwner));
    QProcess python;
    python.start(pythonWithOpenpyxl(), {QStringLiteral("-c"), QString::fromUtf8(addLogo), templatePath, logo});
    QVERIFY(python.waitForFinished(60000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());

    const QByteArray photo = picture(132, 170, "JPEG");
    ScriptedPrompter prompter;
    const QString sheet = writeSheet(folder, photo, &prompter);
    QVERIFY2(!sheet.isEmpty(), qPrintable(prompter.shown.join(u'\n')));
    QCOMPARE(prompter.shown.size(), 1);
    QString error;
    const QJsonArray pictures = picturesOf(sheet, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Both are real pictures: the script adds its object without bytes only when it found none.
    QCOMPARE(pictures.size(), 2);
    // The bytes are collected first and then searched, so the test does not depend on which
    // picture openpyxl lists first.
    QList<QByteArray> bytes;
    for (const QJsonValue& p : pictures)
        bytes << QByteArray::fromHex(p.toObject().value(QStringLiteral("bytes")).toString().toLatin1());
    QVERIFY(bytes.contains(photo));
    // Relies on picture() giving the same bytes for the same arguments, as the logo is drawn a
    // second time for the comparison.
    QVERIFY(bytes.contains(picture(40, 20, "PNG")));
}

void TestSheetPhoto::libreOfficePrintsTheSheet()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    AppFolder folder;
    ScriptedPrompter prompter;
    const QString sheet = writeSheet(folder, picture(132, 170, "JPEG"), &prompter);
    QVERIFY2(!sheet.isEmpty(), qPrintable(prompter.shown.join(u'\n')));
    QTemporaryDir out;
    QProcess office;
    // A profile of its own, so that no other LibreOffice run is disturbed.
    office.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + out.filePath(QStringLiteral("profile")),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                           QStringLiteral("--outdir"), out.path(), sheet});
    // Starting with a new profile takes time, hence three minutes instead of the one allowed for
    // Python.
    QVERIFY(office.waitForFinished(180000));
    const QString output = QString::fromUtf8(office.readAllStandardOutput() + office.readAllStandardError());
    QCOMPARE(office.exitCode(), 0);
    // The text is searched as well as the exit code, because a conversion can fail with a message
    // and still end with 0.
    QVERIFY2(!output.contains(QStringLiteral("Error"), Qt::CaseInsensitive), qPrintable(output));
    QFile pdf(out.filePath(QStringLiteral("专家信息表（周照）.pdf")));
    QVERIFY2(pdf.open(QIODevice::ReadOnly), qPrintable(output));
    const QByteArray printed = pdf.readAll();
    QVERIFY(printed.startsWith("%PDF"));
    // PDF writers differ in the space between the two names. The search works on the raw file
    // because an image's dictionary belongs to a stream object and is not packed away with others.
    QVERIFY2(printed.contains("/Subtype/Image") || printed.contains("/Subtype /Image"), "the photo is not printed");
}

// Runs without a GUI application, so no display is needed; QImage works without one.
QTEST_GUILESS_MAIN(TestSheetPhoto)
#include "test_sheet_photo.moc"
