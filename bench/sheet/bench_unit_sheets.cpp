// Writes the sheets of one submitting unit, as the unit command does (the
// template read once), for a unit of 1,000 experts (or the sizes given), each
// expert with a full record, and prints the time per sheet and in all, then
// the time of each step of a sheet. With --openpyxl, openpyxl fills the same
// cells into the same template, read once, side by side (openpyxl_fill.py).
//
// With --photos every expert has a 20 KB photo, placed on the sheet.
//
// Usage: bench_unit_sheets [--keep FOLDER] [--openpyxl] [--photos] [SIZE...]
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>

#include <cstdio>

#include "sheet/expert_sheet.h"
#include "sheet/expert_sheet_content.h"
#include "sheet/sheet_cells.h"
#include "sheet/workbook_template.h"
#include "sheet/sheet_paths.h"
#include "store/app_state.h"
#include "store/database.h"
#include "ui/prompter.h"

using namespace qarnet;

namespace {

// Measures how long a unit's expert sheets take to write, on a temporary copy of the delivered
// database that is filled anew for each size. main reads the options, adds the sample experts in
// one transaction and collects their keys. That list drives the timed call of
// outputSheetsIntoFolder, a second pass that times reading, filling and writing apart, and, when
// asked, a Python run fed with the same cells as JSON. The prompter answers without showing a
// dialog, so the run doesn't wait for a person.
class CountingPrompter : public Prompter {
public:
    void information(const QString&) override { ++messages; }
    bool question(const QString&) override { return true; }
    QString openFile(const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    int messages = 0;
};

// A data folder holding a copy of the delivered database; the template is
// read from the build's share folder.
bool copyApplicationFolder(const QString& to)
{
    const QString database = QDir(to).filePath(QStringLiteral("data/zjcj.db"));
    QDir(to).mkpath(QStringLiteral("data"));
    // QFile::copy carries over the permissions of its source, which may be read-only; the owner's
    // write right is set so that experts can be added. A failed copy skips this step and gives
    // false.
    return QFile::copy(QStringLiteral(QARNET_SHARE_DIR "/zjcj.db"), database)
        && QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
}

// Binds the values to the question marks in order. A failure ends the process, so addExpert needs
// no checks of its own and never returns an expert with missing rows.
void insert(Database& db, const QString& sql, const QVariantList& values)
{
    if (!db.exec(sql, values))
        qFatal("%s: %s", qPrintable(sql), qPrintable(db.lastError()));
}

// One expert with every table filled about as far as the sheet has room.
// A 20 KB picture whose header gives its size (132 x 170), as a photo.
QByteArray photoBytes()
{
    // The length is given because the literal holds zero bytes; without it QByteArray would stop
    // at the first of them.
    QByteArray jpeg("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\xAA\x00\x84\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 21);
    // Filler brings the total to 20 KB: 21 bytes of header, 20480 - 21 - 2 = 20457 of filler and 2
    // closing bytes. addExpert stores the same 20480 beside the photo, so both have to change
    // together.
    jpeg += QByteArray(20 * 1024 - jpeg.size() - 2, '\x55');
    return jpeg + "\xFF\xD9";
}

// Adds one row to zja01 and then the rows that carry its key, which is returned. Apart from the
// name built from n, the experts of a unit hold the same values, so their sheets need about the
// same work. The caller commits.
qint64 addExpert(Database& db, int n, const QString& unit, bool photo)
{
    insert(db,
           QStringLiteral("insert into zja01 (A0101, A0157, A01F99, A01F14, A0184, A0104, A0107, A0111, A0112, "
                          "A0117, A0141A, A0159, A0159A, A0159B, A01F25, A01F06) values "
                          "(?, '北京大学', ?, '20240315', '11010119800101123X', '1', '19800101', '110000', "
                          "'朝阳区', '01', '01', '是', '200509', '清华大学', '量子计算', '篮球')"),
           {QStringLiteral("专家%1").arg(n), unit});
    // Has to be read before any other insert: last_insert_rowid gives the row added last on this
    // connection, and the rows below would replace it.
    const qint64 key = db.scalar(QStringLiteral("select last_insert_rowid()")).value().toLongLong();
    for (int i = 0; i < 4; ++i) {
        insert(db, QStringLiteral("insert into zja08 (a0800, a0801, a0804, a0807, a0814, a0837, a08f01) values "
                                  "(?, '10', '198009', '198407', '北京大学物理系', '1', ?)"),
               {key, i == 0 ? "1" : "0"});
        insert(db, QStringLiteral("insert into zja11 (a1100, a1107, a1111, a1114, a1131) values "
                                  "(?, '2010', '2011', '中组部', '进修')"),
               {key});
    }
    for (int i = 0; i < 5; ++i) {
        insert(db, QStringLiteral("insert into zja06 (a0600, a0613, a0604, a0611, a0612) values (?, '教授', '200001', '北京大学', '1')"), {key});
        insert(db, QStringLiteral("insert into zja02 (a0200, a0217, a02f04, a0201b) values (?, '系主任', '201001', '物理系')"), {key});
        insert(db, QStringLiteral("insert into zjzj04 (zjzj0400, zjzj0402, zjzj0404, zjzj0409) values (?, '中国物理学会', '理事', '2015')"), {key});
    }
    for (int i = 0; i < 10; ++i) {
        insert(db, QStringLiteral("insert into zja14 (a1400, a1404, a14f01, a1411, a1407) values (?, '国家自然科学奖', '10', '国务院', '200312')"), {key});
        insert(db, QStringLiteral("insert into tbl_cdkyxm (a0100, xmmc, xmbh, xmly, kssj, jzsj, jf, px) values "
                                  "(?, '量子材料的研究', 'NSFC-01', '国家自然科学基金', '201001', '20121231', 120.5, '1')"),
               {key});
        insert(db, QStringLiteral("insert into tbl_cj (a0100, cjmc, rddw, rdsj, yxsl, px) values (?, '论文', 'Nature', '2019', 'SCI', '1')"), {key});
    }
    for (int i = 0; i < 6; ++i) {
        insert(db, QStringLiteral("insert into zjzj03 (zjzj0300, zjzj0301, zjzj0302, zjzj0303) values (?, '01', '12', '01')"), {key});
        insert(db, QStringLiteral("insert into tbl_xshy (a0100, hymc, zbdw, jbdd, jbsj) values (?, '国际物理大会', 'IUPAP', '日内瓦', '20180905')"), {key});
        insert(db, QStringLiteral("insert into zja36 (a3600, a36f01, a3601, a3604, a3607, a3627, a3611) values (?, ?, '家人', '01', '19550101', '01', '退休')"),
               {key, QString::number(i + 1)});
    }
    insert(db, QStringLiteral("insert into zjzj01 (zjzj0100, zjzj0102, zjzj0103) values (?, '20111201', '11')"), {key});
    insert(db, QStringLiteral("insert into zjzj02 (zjzj0200, zjzj0201, zjzj0202) values (?, ?, '凝聚态物理')"),
           {key, QString(QStringLiteral("长期从事凝聚态物理研究，取得系统性创新成果。")).repeated(30)});
    insert(db, QStringLiteral("insert into zja37 (a3700, a3711, a3714, a37f01, a37f02, a3707a, a3707b, a3727) values "
                              "(?, '北京市海淀区颐和园路5号', '100871', '北京大学', '100871', '010-62751234', '13800138000', 'a@pku.edu.cn')"),
           {key});
    if (photo)
        insert(db, QStringLiteral("insert into zja48 (A4800, A4804, A4827) values (?, ?, 20480)"), {key, photoBytes()});
    return key;
}


// The cells of every expert's sheet as JSON, for the openpyxl reference:
// [{"K6": "张三", "T101": 120.5, "G43": null, ...}, ...].
bool writeCellsJson(Database& db, const QList<qint64>& keys, const QString& path)
{
    QJsonArray sheets;
    for (qint64 key : keys) {
        ExpertSheetContent content;
        QString error;
        if (!readExpertSheet(db, key, &content, &error))
            return false;
        QJsonObject cells;
        for (const auto& [where, value] : content.cells.all()) {
            // The key of a cell is (row, column), while an address puts the column letters first,
            // hence second before first.
            const QString address = columnLetters(where.second) + QString::number(where.first);
            // Numbers stay JSON numbers, so the reader can tell them from text. A cell that is
            // neither becomes null, which keeps its address in the object.
            if (value.kind == SheetValue::Kind::Text)
                cells.insert(address, value.text);
            else if (value.kind == SheetValue::Kind::Number)
                cells.insert(address, value.number);
            else
                cells.insert(address, QJsonValue::Null);
        }
        sheets.append(cells);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(sheets).toJson(QJsonDocument::Compact)) > 0;
}

// The time of each step of one sheet, summed over the unit: reading the
// record, filling the template in memory, writing the file.
void measureSteps(AppState& state, const QList<qint64>& keys, const QString& folder, QTextStream& out)
{
    QDir().mkpath(folder);
    // Loaded once, outside the loop, and reported apart, so that the per-sheet figures hold only
    // work repeated for each expert.
    WorkbookTemplate workbook;
    QString error;
    QElapsedTimer timer;
    timer.start();
    if (!workbook.load(state.resourcePath(QStringLiteral("输出表格.xlsx")), &error))
        qFatal("%s", qPrintable(error));
    const double load = timer.nsecsElapsed() / 1e6;
    qint64 read = 0, fill = 0, write = 0, bytes = 0;
    ExpertSheetReader reader(state.db);
    Transaction reading(state.db);
    for (qint64 key : keys) {
        // Each step restarts the clock and adds its nanoseconds to its own sum; work between two
        // steps, such as adding up the bytes, isn't counted.
        timer.restart();
        ExpertSheetContent content;
        if (!reader.read(key, &content, &error))
            qFatal("%s", qPrintable(error));
        read += timer.nsecsElapsed();
        timer.restart();
        QByteArray zip;
        const SheetPhoto photo{content.photo, kPhotoRow, kPhotoColumn};
        // The SheetPhoto is built even for an expert without a photo; the null pointer then keeps
        // the empty one from reaching fill.
        if (!workbook.fill(content.cells, content.photo.isEmpty() ? nullptr : &photo, &zip, &error))
            qFatal("%s", qPrintable(error));
        fill += timer.nsecsElapsed();
        bytes += zip.size();
        timer.restart();
        // Each sheet replaces the one before under the same name. QSaveFile writes a temporary
        // file and renames it on commit, so the figure includes the rename; comparing sizes
        // catches a short write.
        QSaveFile file(QDir(folder).filePath(QStringLiteral("step.xlsx")));
        if (!file.open(QIODevice::WriteOnly) || file.write(zip) != zip.size() || !file.commit())
            qFatal("cannot write");
        write += timer.nsecsElapsed();
    }
    // A double, so that the averages keep their fractions: 3,250,000,000 ns over 1000 sheets print
    // as 3.25 ms.
    const double n = keys.size();
    out << "  steps: template read and parsed once " << QString::number(load, 'f', 2) << " ms; per sheet: read "
        << QString::number(read / 1e6 / n, 'f', 2) << " ms, fill " << QString::number(fill / 1e6 / n, 'f', 2)
        << " ms, write " << QString::number(write / 1e6 / n, 'f', 2) << " ms; " << qint64(bytes / n)
        << " bytes a sheet\n";
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString keep;
    bool openpyxl = false;
    bool photos = false;
    // Options have to come before the sizes, as the loop stops at the first argument without two
    // dashes: --photos 10 100 sets photos and leaves two sizes. A --keep with nothing after it
    // ends in the usage message.
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--keep") && !args.isEmpty())
            keep = args.takeFirst();
        else if (option == QLatin1String("--openpyxl"))
            openpyxl = true;
        else if (option == QLatin1String("--photos"))
            photos = true;
        else
            qFatal("usage: bench_unit_sheets [--keep FOLDER] [--openpyxl] [--photos] [SIZE...]");
    }
    QList<int> sizes;
    for (const QString& a : args)
        sizes << a.toInt();
    if (sizes.isEmpty())
        sizes = {1000};

    QTextStream out(stdout);
    out << "experts  total_ms  ms_per_sheet\n";
    for (int size : sizes) {
        // A new folder for each size, so that earlier experts don't count and the delivered
        // database isn't written to. It is deleted when the round ends, so a sheet to be kept has
        // to be copied out before.
        QTemporaryDir dir;
        if (!dir.isValid() || !copyApplicationFolder(dir.path()))
            qFatal("cannot copy the delivered database of %s", QARNET_SHARE_DIR);
        AppState state(dir.path(), QStringLiteral(QARNET_SHARE_DIR));
        if (!state.db.open(state.databasePath()))
            qFatal("cannot open the database");
        const QString unit = QStringLiteral("省教育厅");
        QList<qint64> keys;
        {
            // One transaction for all inserts, since SQLite would otherwise commit each statement
            // by itself, which is far slower. The block ends it before the sheets are read.
            Transaction write(state.db);
            for (int n = 0; n < size; ++n)
                keys << addExpert(state.db, n, unit, photos);
            write.commit();
        }
        const QString folder = unitSheetFolder(state, unit);
        QDir().mkpath(folder);
        CountingPrompter prompter;
        QElapsedTimer timer;
        timer.start();
        // As the unit command does: the template read once, every sheet written.
        if (!outputSheetsIntoFolder(state, prompter, keys, unit, folder))
            qFatal("not every sheet was written");
        const double total = timer.nsecsElapsed() / 1e6;
        // The widths match the heading: 7 for the first column, then 10 and 14 with the two spaces
        // before each name. A QTextStream keeps its field width, so it goes back to 0 or the line
        // break would be padded too.
        out << qSetFieldWidth(7) << size << qSetFieldWidth(10) << QString::number(total, 'f', 1)
            << qSetFieldWidth(14) << QString::number(total / size, 'f', 2) << qSetFieldWidth(0) << '\n';
        measureSteps(state, keys, dir.filePath(QStringLiteral("steps")), out);
        // qFatal aborts without emptying this stream's buffer, so finished lines are written out
        // before a later step can fail.
        out.flush();

        if (openpyxl) {
            // openpyxl filling the same cells into the same template, read once.
            const QString cells = dir.filePath(QStringLiteral("cells.json"));
            const QString into = dir.filePath(QStringLiteral("openpyxl"));
            QDir().mkpath(into);
            if (!writeCellsJson(state.db, keys, cells))
                qFatal("cannot write the cells");
            QProcess python;
            python.start(QStringLiteral("/usr/bin/python3"),
                         {QStringLiteral(QARNET_BENCH_SOURCE_DIR "/openpyxl_fill.py"),
                          state.resourcePath(QStringLiteral("输出表格.xlsx")), cells, into});
            // Waits without a time limit, as a large unit can take long. The result is also false
            // when Python can't be started.
            if (!python.waitForFinished(-1) || python.exitCode() != 0)
                qFatal("openpyxl: %s", python.readAllStandardError().constData());
            const double reference = python.readAllStandardOutput().trimmed().toDouble();
            out << "  openpyxl, template read once: " << QString::number(reference, 'f', 1) << " ms, "
                << QString::number(reference / size, 'f', 2) << " ms a sheet; Qarnet is "
                << QString::number(reference / total, 'f', 1) << " times as fast\n";
            out.flush();
        }
        if (!keep.isEmpty()) {
            QDir().mkpath(keep);
            const QString first = unitSheetPath(folder, QStringLiteral("专家0"));
            // QFile::copy refuses to overwrite, so a sheet of that name from an earlier run or
            // size is removed first.
            QFile::remove(QDir(keep).filePath(QFileInfo(first).fileName()));
            QFile::copy(first, QDir(keep).filePath(QFileInfo(first).fileName()));
        }
    }
    return 0;
}
