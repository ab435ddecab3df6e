// Times the export of a unit and the import of its file for 1,000 and 10,000
// generated experts with realistic sub-records, against the sqlite3 command
// line loading the same rows from an SQL script in one transaction.
//   bench-exchange [counts...]          (default: 1000 10000)
// Each import runs in a child process so that its peak memory is its own.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

#include "exchange/exchange_import.h"
#include "exchange/exchange_tables.h"
#include "exchange/export_commands.h"
#include "exchange/unit_commands.h"
#include "store/app_state.h"

using namespace qarnet;

namespace {

const QString kUnit = QStringLiteral("省科学技术厅");

QString deliveredDatabase()
{
    return QStringLiteral(QARNET_APP_DIR "/data/zjcj.db");
}

bool makeFolder(const QString& path)
{
    QDir().mkpath(path + QStringLiteral("/data"));
    QFile::remove(path + QStringLiteral("/data/zjcj.db"));
    return QFile::copy(deliveredDatabase(), path + QStringLiteral("/data/zjcj.db"));
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QVariantList row(std::initializer_list<QVariant> values)
{
    return QVariantList(values);
}

void insert(Database& db, const ExchangeTable& table, const QVariantList& values)
{
    QStringList marks;
    for (qsizetype i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    db.exec(QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(table.dbTable, table.columns.mid(0, values.size()).join(u','), marks.join(u',')),
            values);
}

// One expert: 1 basic row, a photo of 16 KB, and 26 sub-records.
void generateExpert(Database& db, int n)
{
    const auto& t = exchangeTables();
    QVariantList basic;
    for (const QString& column : t.at(0).columns.mid(1)) {
        if (column == QLatin1String("A0101"))
            basic << QStringLiteral("专家%1").arg(n);
        else if (column == QLatin1String("A01F99"))
            basic << kUnit;
        else if (column == QLatin1String("A0157"))
            basic << QStringLiteral("第%1研究所").arg(n % 97);
        else if (column == QLatin1String("A0107"))
            basic << QStringLiteral("19%1%2").arg(50 + n % 40).arg(QStringLiteral("0315"));
        else
            basic << QStringLiteral("%1").arg(column.right(2));
    }
    QStringList basicColumns = t.at(0).columns.mid(1);
    QStringList marks;
    for (qsizetype i = 0; i < basicColumns.size(); ++i)
        marks << QStringLiteral("?");
    db.exec(QStringLiteral("insert into zja01 (%1) values (%2)").arg(basicColumns.join(u','), marks.join(u',')), basic);
    const qint64 key = db.scalar(QStringLiteral("select last_insert_rowid()")).toLongLong();
    auto text = [n](const char* what, int i) { return QStringLiteral("%1%2-%3").arg(QString::fromUtf8(what)).arg(n).arg(i); };
    for (int i = 0; i < 2; ++i)
        insert(db, t.at(1), row({key, text("单位", i), QStringLiteral("0%1").arg(i), QStringLiteral("11%1").arg(i),
                                 text("职务", i), QStringLiteral("001"), QStringLiteral("20%1001").arg(10 + i),
                                 QString(), QStringLiteral("1"), QString()}));
    for (int i = 0; i < 2; ++i)
        insert(db, t.at(2), row({key, QStringLiteral("06%1").arg(i), QStringLiteral("2005%1").arg(i + 10),
                                 text("聘任单位", i), QStringLiteral("1"), text("高级工程师", i)}));
    for (int i = 0; i < 3; ++i)
        insert(db, t.at(3), row({key, QStringLiteral("%1").arg(i + 2), QStringLiteral("19%109").arg(80 + 4 * i),
                                 QStringLiteral("19%107").arg(84 + 4 * i), text("大学专业", i), QStringLiteral("1"),
                                 QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("2%1").arg(i)}));
    insert(db, t.at(4), row({key, QStringLiteral("200103"), QStringLiteral("200106"), text("培训单位", 0),
                             text("培训内容", 0), QStringLiteral("2")}));
    for (int i = 0; i < 2; ++i)
        insert(db, t.at(5), row({key, text("科学技术进步奖", i), QStringLiteral("2010%1").arg(i + 10), text("省人民政府", i),
                                 QStringLiteral("1"), QString(), QString()}));
    for (int i = 0; i < 3; ++i)
        insert(db, t.at(6), row({key, text("家属", i), QStringLiteral("1%1").arg(i), QStringLiteral("19700101"),
                                 text("单位职务", i), QStringLiteral("01"), QString::number(i + 1)}));
    insert(db, t.at(7), row({key, QStringLiteral("0451-8888%1").arg(n % 10000), text("家庭住址", 0), QStringLiteral("150001"),
                             QStringLiteral("e%1@example.cn").arg(n), text("单位地址", 0), QStringLiteral("150001"),
                             QStringLiteral("0451-6666"), QStringLiteral("1390000%1").arg(n % 10000)}));
    QByteArray photo(16 * 1024, '\0');
    for (int i = 0; i < photo.size(); ++i)
        photo[i] = char((i * 31 + n) & 0xFF);
    insert(db, t.at(8), row({key, photo, QStringLiteral("1"), double(photo.size())}));
    insert(db, t.at(9), row({key, QStringLiteral("01"), QStringLiteral("20011201"), QStringLiteral("02"),
                             QStringLiteral("03"), text("备注", 0)}));
    insert(db, t.at(10), row({key, QString(text("主要成就", 0) + QStringLiteral("长期从事研究工作\r\n")).repeated(20),
                              text("研究方向", 0)}));
    insert(db, t.at(11), row({key, QStringLiteral("01"), QStringLiteral("11"), QStringLiteral("02"), text("备注", 0),
                              text("会议", 0)}));
    insert(db, t.at(12), row({key, text("学会", 0), text("理事", 0), QStringLiteral("20050101")}));
    for (int i = 0; i < 2; ++i)
        insert(db, t.at(13), row({key, text("科研项目", i), QStringLiteral("XM%1").arg(i), text("国家自然科学基金", i),
                                  QStringLiteral("20150101"), QStringLiteral("20181231"), 35.5 + i, QString::number(i + 1)}));
    for (int i = 0; i < 2; ++i)
        insert(db, t.at(14), row({key, text("学术会议", i), text("主办单位", i), text("北京", i), QStringLiteral("20160510")}));
    for (int i = 0; i < 2; ++i)
        insert(db, t.at(15), row({key, text("代表性成果", i), text("期刊", i), QStringLiteral("20170101"),
                                  QStringLiteral("SCI"), QString::number(i + 1)}));
}

QString sqlLiteral(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::QByteArray: return QStringLiteral("X'%1'").arg(QString::fromLatin1(value.toByteArray().toHex()));
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double: return value.toString();
    default: return u'\'' + value.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
    }
}

// The same rows as an SQL script of inserts in one transaction (no keys or counters).
void writeScript(Database& db, const QString& path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write("BEGIN;\n");
    for (const ExchangeTable& table : exchangeTables()) {
        const QStringList columns = table.reading == ImportReading::Basic ? table.columns.mid(1) : table.columns;
        QSqlQuery query = db.select(QStringLiteral("select %1 from %2").arg(columns.join(u','), table.dbTable));
        const QByteArray head = QStringLiteral("insert into %1 (%2) values (").arg(table.dbTable, columns.join(u',')).toUtf8();
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < columns.size(); ++i)
                values << sqlLiteral(query.value(i));
            file.write(head + values.join(u',').toUtf8() + ");\n");
        }
    }
    file.write("COMMIT;\n");
}

int importChild(const QString& home, const QString& file)
{
    AppState state(home);
    if (!state.db.open(state.databasePath()))
        return 1;
    QElapsedTimer timer;
    timer.start();
    const ImportOutcome outcome = importExchangeFile(state, file);
    const qint64 ms = timer.elapsed();
    std::printf("%lld %ld %d\n", static_cast<long long>(ms), peakKilobytes(), outcome.ok ? 1 : 0);
    return outcome.ok ? 0 : 1;
}

struct Figures {
    int experts = 0;
    qint64 generateMs = 0, exportMs = 0, importMs = 0, sqliteMs = 0;
    long importPeakKb = 0, idlePeakKb = 0;
    qint64 fileBytes = 0;
};

Figures measure(int experts, const QString& self)
{
    Figures f;
    f.experts = experts;
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    makeFolder(source);
    AppState state(source);
    state.db.open(state.databasePath());
    QElapsedTimer timer;
    timer.start();
    {
        Transaction transaction(state.db);
        for (int n = 1; n <= experts; ++n)
            generateExpert(state.db, n);
        transaction.commit();
    }
    f.generateMs = timer.restart();
    const ExportResult exported = writeExport(state, expertKeysOfUnit(state.db, kUnit), kUnit);
    f.exportMs = timer.elapsed();
    if (!exported.ok)
        std::fprintf(stderr, "export failed: %s\n", qPrintable(exported.error));
    f.fileBytes = QFileInfo(exported.file).size();

    const QString target = dir.filePath(QStringLiteral("target"));
    makeFolder(target);
    QProcess child;
    child.start(self, {QStringLiteral("--import-child"), target, exported.file});
    child.waitForFinished(-1);
    const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
    if (parts.size() != 3 || parts.at(2) != "1")
        std::fprintf(stderr, "import failed\n");
    if (parts.size() == 3) {
        f.importMs = parts.at(0).toLongLong();
        f.importPeakKb = parts.at(1).toLong();
    }
    // What the child costs before it reads anything: the same run on an empty file.
    const QString emptyFile = dir.filePath(QStringLiteral("empty.xml"));
    QFile empty(emptyFile);
    empty.open(QIODevice::WriteOnly);
    empty.write("<totalinfo version=\"1.0\">\r\n<info>\r\n</info>\r\n</totalinfo>");
    empty.close();
    child.start(self, {QStringLiteral("--import-child"), target, emptyFile});
    child.waitForFinished(-1);
    const QList<QByteArray> idle = child.readAllStandardOutput().trimmed().split(' ');
    if (idle.size() == 3)
        f.idlePeakKb = idle.at(1).toLong();

    const QString script = dir.filePath(QStringLiteral("rows.sql"));
    writeScript(state.db, script);
    const QString sqliteTarget = dir.filePath(QStringLiteral("sqlite"));
    makeFolder(sqliteTarget);
    QProcess sqlite;
    sqlite.setStandardInputFile(script);
    timer.restart();
    sqlite.start(QStringLiteral("sqlite3"), {sqliteTarget + QStringLiteral("/data/zjcj.db")});
    sqlite.waitForFinished(-1);
    f.sqliteMs = timer.elapsed();
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--import-child"))
        return importChild(args.at(2), args.at(3));
    QList<int> counts;
    for (const QString& arg : args.mid(1))
        counts << arg.toInt();
    if (counts.isEmpty())
        counts = {1000, 10000};
    std::printf("%8s %10s %10s %10s %10s %8s %12s %12s\n", "experts", "file MB", "export ms", "import ms", "sqlite3 ms",
                "ratio", "import peak", "idle peak");
    for (int experts : counts) {
        const Figures f = measure(experts, app.applicationFilePath());
        std::printf("%8d %10.1f %10lld %10lld %10lld %8.2f %9ld KB %9ld KB\n", f.experts, f.fileBytes / 1e6,
                    static_cast<long long>(f.exportMs), static_cast<long long>(f.importMs),
                    static_cast<long long>(f.sqliteMs), f.sqliteMs > 0 ? double(f.importMs) / f.sqliteMs : 0.0,
                    f.importPeakKb, f.idlePeakKb);
        std::fflush(stdout);
    }
    return 0;
}
