// A table of texts written as a new workbook, as another program reads it:
// header and rows in their cells, texts exactly as given, the worksheet's
// name made acceptable, and a file that cannot be written reported.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "sheet/table_workbook.h"
#include "workbook_dump.h"

using namespace qarnet;
using namespace qarnet::testing;

namespace {

// Sheet name and every row, as openpyxl reads them (None as "").
struct ReadBack {
    bool ok = false;
    QString error;
    QString sheetName;
    QList<QStringList> rows;
    bool headerBold = false;
};

ReadBack readBack(const QString& path)
{
    static const char* const script = R"PY(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
rows = [["" if v is None else str(v) for v in row] for row in ws.iter_rows(values_only=True)]
json.dump({"name": ws.title, "rows": rows, "bold": bool(ws["A1"].font.b)}, sys.stdout, ensure_ascii=False)
)PY";
    ReadBack result;
    QProcess python;
    python.start(pythonWithOpenpyxl(), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        result.error = QString::fromUtf8(python.readAllStandardError());
        return result;
    }
    const QJsonObject json = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    result.sheetName = json.value(QStringLiteral("name")).toString();
    result.headerBold = json.value(QStringLiteral("bold")).toBool();
    for (const QJsonValue& row : json.value(QStringLiteral("rows")).toArray()) {
        QStringList texts;
        for (const QJsonValue& v : row.toArray())
            texts << v.toString();
        result.rows << texts;
    }
    result.ok = true;
    return result;
}

}  // namespace

class TestTableWorkbook : public QObject {
    Q_OBJECT
private slots:
    void rowsReadBackAsWritten_data();
    void rowsReadBackAsWritten();
    void unwritableFileIsReported();
};

void TestTableWorkbook::rowsReadBackAsWritten_data()
{
    QTest::addColumn<QString>("sheetName");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("expectedName");

    QTest::newRow("findings")
        << QStringLiteral("检查结果")
        << QList<QStringList>{{"专家", "单位", "问题"}, {"张三", "省教育厅", "身份证号码不对"}, {"李四", "", "出生日期在将来"}}
        << QStringLiteral("检查结果");
    // Texts a spreadsheet program could take for markup, formulas or
    // numbers stay texts; a character beyond the BMP stays one.
    QTest::newRow("texts kept as given")
        << QStringLiteral("a/b:c*?[d]")
        << QList<QStringList>{{"值"}, {"=1+1"}, {"007"}, {"a<b>&\"c'"}, {"a_b_"},
                              {QStringLiteral("𠀋字")}, {"两行\n文字"}}
        << QStringLiteral("a_b_c___d_");
    QTest::newRow("long sheet name, ragged rows")
        << QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三")
        << QList<QStringList>{{"a", "b", "c"}, {"1"}, {"", "", "3"}}
        << QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一");
}

void TestTableWorkbook::rowsReadBackAsWritten()
{
    QFETCH(QString, sheetName);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, expectedName);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("结果.xlsx"));
    QString error;
    QVERIFY2(writeTableWorkbook(path, sheetName, rows, &error), qPrintable(error));
    const ReadBack back = readBack(path);
    QVERIFY2(back.ok, qPrintable(back.error));
    QCOMPARE(back.sheetName, expectedName);
    QVERIFY(back.headerBold);
    // openpyxl pads every row to the widest one.
    QList<QStringList> padded = rows;
    qsizetype width = 0;
    for (const QStringList& row : rows)
        width = std::max(width, row.size());
    for (QStringList& row : padded) {
        while (row.size() < width)
            row << QString();
    }
    QCOMPARE(back.rows, padded);
}

void TestTableWorkbook::unwritableFileIsReported()
{
    QTemporaryDir dir;
    // A folder stands where the file should go.
    const QString path = dir.filePath(QStringLiteral("结果.xlsx"));
    QVERIFY(QDir().mkpath(path));
    QString error;
    QVERIFY(!writeTableWorkbook(path, QStringLiteral("表"), {{"a"}}, &error));
    QVERIFY2(error.startsWith(QStringLiteral("无法写入文件“") + QDir::toNativeSeparators(path) + QStringLiteral("”（")),
             qPrintable(error));
    QVERIFY(!error.contains(QStringLiteral("Unknown error")));
}

QTEST_GUILESS_MAIN(TestTableWorkbook)
#include "test_table_workbook.moc"
