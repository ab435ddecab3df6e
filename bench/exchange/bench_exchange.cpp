// Times the export of a unit and the import of its file against the sqlite3
// command line doing the same bulk work, side by side in one run:
//   unit      1,000 and 10,000 generated experts (sub-records, 20 KB photos):
//             export against sqlite3 dumping the same rows and writing the
//             photos; import against sqlite3 loading the same rows from a
//             script in one transaction
//   samename  1,000, 2,000 and 4,000 experts of one name: export and import
//   family    one expert with 10,000, 20,000 and 40,000 family members:
//             export, import into an empty database, import again (updates)
//   checksum N [samename]  the SHA-256 of the exchange file of N experts
//             and of its pictures (to show that a change leaves the output
//             identical); with samename all experts are named 张伟
//   generate N DIR, export DIR  a unit generated into a folder and its
//             export alone, for a profiler
// Usage: bench-exchange [--rounds R] [unit] [samename] [family]
//        bench-exchange checksum N [samename] | generate N DIR | export DIR
// Each import runs in a child process so that its peak memory is its own.
// Figures are medians of R rounds (default 3); ratios are medians of the
// ratios of each round's pair.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

#include "bench_data.h"
#include "exchange/exchange_import.h"
#include "exchange/export_commands.h"
#include "exchange/unit_commands.h"
#include "sqlite_reference.h"
#include "store/app_state.h"

using namespace qarnet;
using namespace qarnet::bench;

namespace {

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    return values.size() % 2 ? values.at(mid) : (values.at(mid - 1) + values.at(mid)) / 2;
}

int importChild(const QString& home, const QString& file)
{
    AppState state(home, QStringLiteral(QARNET_SHARE_DIR));
    if (!state.db.open(state.databasePath()))
        return 1;
    QElapsedTimer timer;
    timer.start();
    const ImportOutcome outcome = importExchangeFile(state, file);
    const qint64 ms = timer.elapsed();
    std::printf("%lld %ld %d\n", static_cast<long long>(ms), peakKilobytes(), outcome.ok ? 1 : 0);
    if (!outcome.ok)
        std::fprintf(stderr, "%s\n", qPrintable(outcome.message));
    return outcome.ok ? 0 : 1;
}

struct ChildRun {
    double ms = -1;
    long peakKb = 0;
};

// Imports `file` into `home` in a fresh process.
ChildRun importInChild(const QString& home, const QString& file)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--import-child"), home, file});
    child.waitForFinished(-1);
    const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
    ChildRun run;
    if (parts.size() == 3 && parts.at(2) == "1") {
        run.ms = parts.at(0).toDouble();
        run.peakKb = parts.at(1).toLong();
    } else {
        std::fprintf(stderr, "import of %s failed\n", qPrintable(file));
    }
    return run;
}

// A source folder with `experts` generated experts (or one family).
struct Source {
    QTemporaryDir dir;
    QString home;
    std::unique_ptr<AppState> state;

    explicit Source(const std::function<void(Database&)>& fill)
    {
        home = dir.filePath(QStringLiteral("source"));
        makeHomeFolder(home);
        state = std::make_unique<AppState>(home, QStringLiteral(QARNET_SHARE_DIR));
        state->db.open(state->databasePath());
        Transaction transaction(state->db);
        fill(state->db);
        transaction.commit();
    }
    ExportResult exportUnit() { return writeExport(*state, expertKeysOfUnit(state->db, kUnit).value(), kUnit); }
};

qint64 timedExport(Source& source, ExportResult* result)
{
    // Into an empty exchange folder, as the sqlite3 reference writes into an
    // empty folder: replacing the previous export is not part of the figure.
    QDir(source.state->path(QStringLiteral("导入导出文件"))).removeRecursively();
    // The export ends by flushing the file system to the disk; what earlier
    // work left unwritten (the generated database, the previous round's
    // imports) is flushed here, outside the figure.
    ::sync();
    QElapsedTimer timer;
    timer.start();
    *result = source.exportUnit();
    const qint64 ms = timer.elapsed();
    if (!result->ok)
        std::fprintf(stderr, "export failed: %s\n", qPrintable(result->error));
    return ms;
}

void runUnit(int experts, int rounds)
{
    Source source([experts](Database& db) {
        for (int n = 1; n <= experts; ++n)
            generateExpert(db, n);
    });
    const QString work = source.dir.filePath(QStringLiteral("work"));
    QDir().mkpath(work);
    const QString dumpScript = work + QStringLiteral("/dump.sql");
    const QString loadScript = work + QStringLiteral("/load.sql");
    const QString dumpFolder = work + QStringLiteral("/dump");
    writeDumpScript(dumpScript, dumpFolder, kUnit);
    writeLoadScript(source.state->db, loadScript);

    QList<double> exportMs, dumpMs, exportRatio, importMs, loadMs, importRatio;
    long peak = 0;
    qint64 fileBytes = 0;
    for (int round = 0; round < rounds; ++round) {
        ExportResult exported;
        exportMs << timedExport(source, &exported);
        fileBytes = QFileInfo(exported.file).size();
        QDir(dumpFolder).removeRecursively();
        QDir().mkpath(dumpFolder);
        dumpMs << runSqlite(source.state->databasePath(), dumpScript);
        exportRatio << exportMs.last() / dumpMs.last();

        const QString target = work + QStringLiteral("/target");
        makeHomeFolder(target);
        const ChildRun run = importInChild(target, exported.file);
        importMs << run.ms;
        peak = std::max(peak, run.peakKb);
        const QString loaded = work + QStringLiteral("/loaded");
        makeHomeFolder(loaded);
        loadMs << runSqlite(loaded + QStringLiteral("/data/zjcj.db"), loadScript);
        importRatio << importMs.last() / loadMs.last();
    }
    std::printf("%8d %8.1f | %9.0f %9.0f %6.2f | %9.0f %9.0f %6.2f | %8ld\n", experts, fileBytes / 1e6,
                median(exportMs), median(dumpMs), median(exportRatio), median(importMs), median(loadMs),
                median(importRatio), peak / 1024);
    std::fflush(stdout);
}

void unitBench(int rounds)
{
    std::printf("unit: Qarnet against sqlite3 (ms, medians of %d rounds)\n", rounds);
    std::printf("%8s %8s | %9s %9s %6s | %9s %9s %6s | %8s\n", "experts", "file MB", "export", "sqlite3", "ratio",
                "import", "sqlite3", "ratio", "peak MB");
    for (int experts : {1000, 10000})
        runUnit(experts, rounds);
}

void sameNameBench(int rounds)
{
    std::printf("same name: experts all named 张伟 (ms, medians of %d rounds)\n", rounds);
    std::printf("%8s | %9s %9s\n", "experts", "export", "import");
    for (int experts : {1000, 2000, 4000}) {
        Source source([experts](Database& db) {
            for (int n = 1; n <= experts; ++n)
                generateExpert(db, n, QStringLiteral("张伟"));
        });
        QList<double> exportMs, importMs;
        for (int round = 0; round < rounds; ++round) {
            ExportResult exported;
            exportMs << timedExport(source, &exported);
            const QString target = source.dir.filePath(QStringLiteral("target"));
            makeHomeFolder(target);
            importMs << importInChild(target, exported.file).ms;
        }
        std::printf("%8d | %9.0f %9.0f\n", experts, median(exportMs), median(importMs));
        std::fflush(stdout);
    }
}

void familyBench(int rounds)
{
    std::printf("family: one expert with many family members (ms, medians of %d rounds)\n", rounds);
    std::printf("%8s | %9s %9s %9s\n", "rows", "export", "import", "again");
    for (int rows : {10000, 20000, 40000}) {
        Source source([rows](Database& db) { generateFamily(db, rows); });
        QList<double> exportMs, importMs, againMs;
        for (int round = 0; round < rounds; ++round) {
            ExportResult exported;
            exportMs << timedExport(source, &exported);
            const QString target = source.dir.filePath(QStringLiteral("target"));
            makeHomeFolder(target);
            importMs << importInChild(target, exported.file).ms;
            againMs << importInChild(target, exported.file).ms;
        }
        std::printf("%8d | %9.0f %9.0f %9.0f\n", rows, median(exportMs), median(importMs), median(againMs));
        std::fflush(stdout);
    }
}

int checksum(int experts, const QString& name)
{
    Source source([experts, name](Database& db) {
        for (int n = 1; n <= experts; ++n)
            generateExpert(db, n, name);
    });
    ExportResult exported;
    timedExport(source, &exported);
    if (!exported.ok)
        return 1;
    QFile file(exported.file);
    file.open(QIODevice::ReadOnly);
    std::printf("%s  %s\n", QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex().constData(),
                qPrintable(QFileInfo(exported.file).fileName()));
    QDir folder(QFileInfo(exported.file).absolutePath());
    QCryptographicHash pictures(QCryptographicHash::Sha256);
    const QStringList names = folder.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        QFile picture(folder.filePath(name));
        picture.open(QIODevice::ReadOnly);
        pictures.addData(name.toUtf8());
        pictures.addData(picture.readAll());
    }
    std::printf("%s  %lld pictures\n", pictures.result().toHex().constData(), static_cast<long long>(names.size()));
    return 0;
}

// For profiling one side alone: a unit generated into a folder, and its export.
int generateInto(int experts, const QString& home)
{
    if (!makeHomeFolder(home))
        return 1;
    AppState state(home, QStringLiteral(QARNET_SHARE_DIR));
    state.db.open(state.databasePath());
    Transaction transaction(state.db);
    for (int n = 1; n <= experts; ++n)
        generateExpert(state.db, n);
    return transaction.commit() ? 0 : 1;
}

int exportFrom(const QString& home)
{
    AppState state(home, QStringLiteral(QARNET_SHARE_DIR));
    if (!state.db.open(state.databasePath()))
        return 1;
    QElapsedTimer timer;
    timer.start();
    const ExportResult result = writeExport(state, expertKeysOfUnit(state.db, kUnit).value(), kUnit);
    std::printf("%lld ms %s\n", static_cast<long long>(timer.elapsed()), qPrintable(result.file));
    return result.ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args.at(0) == QLatin1String("--import-child"))
        return importChild(args.at(1), args.at(2));
    if (args.size() == 3 && args.at(0) == QLatin1String("generate"))
        return generateInto(args.at(1).toInt(), args.at(2));
    if (args.size() == 2 && args.at(0) == QLatin1String("export"))
        return exportFrom(args.at(1));
    if (args.size() >= 2 && args.at(0) == QLatin1String("checksum"))
        return checksum(args.at(1).toInt(), args.size() > 2 && args.at(2) == QLatin1String("samename")
                                                ? QStringLiteral("张伟") : QString());
    int rounds = 3;
    if (args.size() >= 2 && args.at(0) == QLatin1String("--rounds")) {
        rounds = std::max(1, args.at(1).toInt());
        args = args.mid(2);
    }
    if (args.isEmpty())
        args = {QStringLiteral("unit"), QStringLiteral("samename"), QStringLiteral("family")};
    for (const QString& arg : args) {
        if (arg == QLatin1String("unit"))
            unitBench(rounds);
        else if (arg == QLatin1String("samename"))
            sameNameBench(rounds);
        else if (arg == QLatin1String("family"))
            familyBench(rounds);
        else
            std::fprintf(stderr, "unknown benchmark %s\n", qPrintable(arg));
    }
    return 0;
}
