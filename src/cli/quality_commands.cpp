/*
 * Runs the data check or the duplicate search on the open database and turns its outcome into
 * rows, a summary and an exit status. Both commands take the same path: read the optional unit,
 * run the search, stop on an error or on a unit without experts, print the rows, then the counts.
 */
#include "quality_commands.h"

#include <cstdio>

#include "quality/data_check.h"
#include "quality/duplicate_finder.h"
#include "quality/report_rows.h"
#include "store/app_state.h"
#include "terminal_output.h"

namespace qarnet::cli {

namespace {

constexpr int kFound = 1;
constexpr int kUsage = 2;

void printRow(const QStringList& cells)
{
    QStringList line;
    for (const QString& cell : cells)
        line << quality::oneLine(cell);
    std::fputs((line.join(QLatin1Char('\t')) + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
}

// No arguments, or `--unit TEXT`; false when they are neither.
bool parseUnit(const QStringList& args, QString* unit)
{
    // Without arguments *unit stays as the caller made it, empty, which stands for all experts. An
    // explicit `--unit ""` is refused at the end, as it would otherwise widen the run to everyone.
    if (args.isEmpty())
        return true;
    if (args.size() != 2 || args.at(0) != QLatin1String("--unit"))
        return false;
    *unit = args.at(1);
    return !unit->isEmpty();
}

QString noExpertsOf(const QString& unit)
{
    return QStringLiteral("报送单位“%1”没有专家").arg(unit);
}

}  // namespace

int runCheck(AppState& state, const QStringList& args)
{
    quality::CheckOptions options;
    if (!parseUnit(args, &options.unit))
        return kUsage;
    const quality::CheckOutcome outcome = quality::runDataCheck(state.db, options);
    if (!outcome.ok) {
        printLine(outcome.error);
        return kFound;
    }
    // A misspelt unit must not read as a unit without faults.
    if (!options.unit.isEmpty() && outcome.expertsChecked == 0) {
        printLine(noExpertsOf(options.unit));
        return kFound;
    }
    for (const quality::Finding& finding : outcome.findings)
        printRow(quality::findingCells(finding));
    // Standard output is buffered and the summary goes to standard error; flushing first keeps the
    // summary after the rows when both reach the same terminal.
    std::fflush(stdout);
    printLine(QStringLiteral("检查专家%1位，发现问题%2处").arg(outcome.expertsChecked).arg(outcome.findings.size()));
    return outcome.findings.empty() ? 0 : kFound;
}

int runDuplicates(AppState& state, const QStringList& args)
{
    QString unit;
    if (!parseUnit(args, &unit))
        return kUsage;
    const quality::DuplicateOutcome outcome = quality::findDuplicates(state.db, unit);
    if (!outcome.ok) {
        printLine(outcome.error);
        return kFound;
    }
    if (!unit.isEmpty() && outcome.expertsOfUnit == 0) {
        printLine(noExpertsOf(unit));
        return kFound;
    }
    // Groups count from 1 and each member is passed its group's number: groups of two and three
    // members give five rows, numbered 1, 1, 2, 2, 2.
    int number = 0;
    for (const quality::DuplicateGroup& group : outcome.groups) {
        ++number;
        for (const quality::DuplicateMember& member : group.members)
            printRow(quality::duplicateCells(number, group, member));
    }
    std::fflush(stdout);
    printLine(QStringLiteral("比较专家%1位，可能重复的专家%2组").arg(outcome.expertsCompared).arg(outcome.groups.size()));
    return outcome.groups.empty() ? 0 : kFound;
}

}  // namespace qarnet::cli
