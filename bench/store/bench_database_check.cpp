// bench-database-check [EXPERTS...]: for the delivered database and for one
// generated with each number of experts (each with a 20 KB photo and 26
// sub-records), the size of the file and the time of PRAGMA quick_check and of
// the full integrity check, the median of five runs with the file in the page
// cache (as at a start-up after the last one).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_data.h"
#include "maintenance/database_check.h"
#include "store/database.h"

using namespace qarnet;

namespace {

template <typename F>
double medianMs(F&& run)
{
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer clock;
        clock.start();
        run();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[2];
}

void measure(const QString& label, const QString& path)
{
    Database db;
    QString error;
    if (!db.open(path, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return;
    }
    const double quick = medianMs([&] {
        if (!db.quickCheckIfSmall(std::numeric_limits<qint64>::max()).isEmpty())
            std::fprintf(stderr, "damaged?\n");
    });
    const double full = medianMs([&] {
        if (!checkIntegrity(db).sound())
            std::fprintf(stderr, "damaged?\n");
    });
    const double mb = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    std::printf("%-22s %9.1f MB   quick_check %8.1f ms   integrity check %8.1f ms   (%.0f MB/s quick)\n",
                qPrintable(label), mb, quick, full, quick > 0 ? mb / (quick / 1000.0) : 0.0);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (const QString& argument : app.arguments().mid(1))
        sizes << argument.toInt();
    if (sizes.isEmpty())
        sizes = {1000, 10000};
    QTemporaryDir dir;
    const QString delivered = dir.filePath(QStringLiteral("delivered"));
    bench::makeHomeFolder(delivered);
    measure(QStringLiteral("delivered"), delivered + QStringLiteral("/data/zjcj.db"));
    for (int experts : sizes) {
        const QString home = dir.filePath(QStringLiteral("n%1").arg(experts));
        bench::makeHomeFolder(home);
        {
            Database db;
            db.open(home + QStringLiteral("/data/zjcj.db"));
            Transaction transaction(db);
            for (int n = 1; n <= experts; ++n)
                bench::generateExpert(db, n);
            transaction.commit();
        }
        measure(QStringLiteral("%1 experts").arg(experts), home + QStringLiteral("/data/zjcj.db"));
    }
    return 0;
}
