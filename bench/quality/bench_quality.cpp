// Times the data check and the duplicate finder over generated databases of
// 10,000 and 100,000 experts with 24 sub-records each.
//   bench-quality [counts...]          (default: 10000 100000)
// Each is run three times on a warm file; the median is reported, with the
// peak memory of the process.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

#include "generated_experts.h"
#include "quality/data_check.h"
#include "quality/duplicate_finder.h"
#include "store/app_state.h"

using namespace qarnet;

namespace {

// Odd, so that the sorted times have one middle value: index 3 / 2 = 1 of 0 to 2.
constexpr int kRounds = 3;

long peakMegabytes()
{
    // Linux gives ru_maxrss in kilobytes, hence the division. It is the highest value since the
    // process began, so a small count run after a large one still reports the peak of the large
    // one.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

template <typename Run>
double medianMilliseconds(Run run)
{
    QList<double> times;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        run();
        times << timer.nsecsElapsed() / 1e6;
    }
    // Times of 12, 10 and 11 ms sort to 10, 11, 12 and give 11, so one disturbed round does not
    // move the result.
    std::sort(times.begin(), times.end());
    return times.at(kRounds / 2);
}

int benchCount(int experts)
{
    // Declared before the state and so destroyed after it: the directory is deleted only once the
    // state is gone.
    QTemporaryDir home;
    // Must start from zeros, because the generator adds to these counters and does not reset them.
    bench::Generated made;
    QString error;
    QElapsedTimer timer;
    timer.start();
    if (!bench::generateExperts(home.path(), experts, &made, &error)) {
        std::fprintf(stderr, "generation failed: %s\n", qPrintable(error));
        return 1;
    }
    const double generated = timer.elapsed() / 1000.0;
    AppState state(home.path(), QStringLiteral(QARNET_SHARE_DIR));
    if (!state.db.open(state.databasePath(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // Both are overwritten in each round by the lambda below; the values of the last round are
    // printed.
    std::size_t findings = 0;
    qint64 records = 0;
    const double check = medianMilliseconds([&] {
        const quality::CheckOutcome outcome = quality::runDataCheck(state.db);
        findings = outcome.findings.size();
        records = outcome.recordsChecked;
        if (!outcome.ok)
            std::fprintf(stderr, "%s\n", qPrintable(outcome.error));
    });
    const double checkUnit = medianMilliseconds([&] {
        quality::CheckOptions options;
        // The generator numbers units by n % 20, so this one holds experts 7, 27, 47 and so on:
        // 500 of 10,000.
        options.unit = QStringLiteral("报送单位07");
        quality::runDataCheck(state.db, options);
    });
    std::size_t groups = 0;
    const double duplicates = medianMilliseconds([&] { groups = quality::findDuplicates(state.db).groups.size(); });
    std::printf("%7d experts, %8lld sub-records (generated in %.1f s)\n"
                "  check:      %7.0f ms, %lld records, %zu findings (%lld experts with a planted fault)\n"
                "  one unit:   %7.0f ms (a twentieth of the experts)\n"
                "  duplicates: %7.0f ms, %zu groups (%lld by number and %lld by name planted)\n"
                "  peak memory %ld MB\n",
                experts, qlonglong(made.subRecords), generated, check, qlonglong(records), findings,
                qlonglong(made.faultyExperts), checkUnit, duplicates, groups, qlonglong(made.duplicatePairs),
                qlonglong(made.sameNamePairs), peakMegabytes());
    // Shows the result of one count before the next, perhaps much longer, run begins, even when
    // the output goes to a file.
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QList<int> counts;
    for (const QString& argument : QCoreApplication::arguments().mid(1))
        counts << argument.toInt();
    if (counts.isEmpty())
        counts = {10000, 100000};
    int failures = 0;
    // Each failed count adds 1, so the exit status is 0 only if all of them ran.
    for (int count : counts)
        failures += benchCount(count);
    return failures;
}
