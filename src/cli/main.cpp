// qarnet-cli: the exchange and sheet commands of the desktop application for
// offices that merge many files, run on a data folder without a window.
// Same code, same messages (on standard error); non-zero exit on any failure.
#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <cstdio>
#include <functional>

#include "app/data_folder.h"
#include "busy_notice.h"
#include "exchange/exchange_import.h"
#include "exchange/export_commands.h"
#include "exchange/unit_commands.h"
#include "quality_commands.h"
#include "sheet/expert_sheet.h"
#include "store/app_state.h"
#include "terminal_output.h"

namespace {

using qarnet::AppState;
using qarnet::UnitOutcome;
using qarnet::cli::TerminalProgress;
using qarnet::cli::TerminalPrompter;
using qarnet::cli::printLine;

// Exit statuses: 1 when a command was understood but failed, 2 when the command line was not
// understood. main compares the results of runCheck and runDuplicates with kUsage, so the
// constants in quality_commands.cpp must keep the same numbers.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

const char* const kUsageText =
    "用法：qarnet-cli [--home 数据文件夹] [--wait 秒数] 命令\n"
    "  export --key 编号      导出一位专家的交换文件\n"
    "  export --unit 报送单位  导出一个报送单位全部专家的交换文件\n"
    "  import 文件...          依次导入交换文件（每个文件全部导入或全部不导入）\n"
    "  sheet --key 编号       输出一位专家的专家信息表\n"
    "  sheet --unit 报送单位   输出一个报送单位每位专家的专家信息表\n"
    "  check [--unit 报送单位]  检查全部（或一个报送单位）专家的数据，每个问题一行；有问题时返回 1\n"
    "  duplicates [--unit 报送单位]  列出可能是同一人的专家，每位一行；有重复时返回 1\n"
    "数据库正被另一个程序使用时，最多等待 --wait 给的秒数（不给时 10 秒），然后失败（返回 1）。\n"
    "不给 --home 时，本程序所在的文件夹里有 data/zjcj.db 就用它（便携使用），\n"
    "否则用用户的数据文件夹（与桌面程序相同，第一次使用时放入随程序提供的数据库）。";

// Prints the problem, if there is one, and then the usage text, both on standard error. It returns
// status 2, so a caller can end with `return usage(...)`.
int usage(const QString& problem = QString())
{
    if (!problem.isEmpty())
        printLine(problem);
    printLine(QString::fromUtf8(kUsageText));
    return kUsage;
}

// Asked for (`help`, `--help`, `-h`): the usage on standard output, success.
int help()
{
    std::fputs(QString::fromUtf8(kUsageText).append(u'\n').toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    return 0;
}

bool asksForHelp(const QString& word)
{
    return word == QLatin1String("help") || word == QLatin1String("--help") || word == QLatin1String("-h");
}

// Accepts whole numbers from 1 up: "12" passes, while "0", "-3" and "12a" are refused. *key is
// overwritten even on failure, so callers must look at the result first.
bool parseKey(const QString& text, qint64* key)
{
    bool ok = false;
    *key = text.toLongLong(&ok);
    return ok && *key > 0;
}

// `--key K` or `--unit TEXT`: runs the one expert's command or the unit's.
int runForKeyOrUnit(const QString& command, const QStringList& args, const std::function<bool(qint64)>& forKey,
                    const std::function<UnitOutcome(const QString&, TerminalProgress*)>& forUnit)
{
    const QString expected = QStringLiteral("%1 后面要写 --key 专家编号 或 --unit 报送单位（只写其中一个）").arg(command);
    // Exactly one option and its value: a lone `--key` has one word and `--key 5 --unit X` has
    // four, and both end in the usage text.
    if (args.size() != 2)
        return usage(expected);
    if (args.at(0) == QLatin1String("--key")) {
        qint64 key = 0;
        if (!parseKey(args.at(1), &key))
            return usage(QStringLiteral("专家编号不对：%1").arg(args.at(1)));
        return forKey(key) ? 0 : kFailed;
    }
    if (args.at(0) == QLatin1String("--unit")) {
        // An empty unit gives status 1 and a single message instead of the usage text, because the
        // form of the command was right. forUnit is not called with an empty name.
        if (args.at(1).isEmpty()) {
            printLine(QStringLiteral("请先选择报送单位"));
            return kFailed;
        }
        TerminalProgress progress;
        // Any outcome other than Done counts as a failure.
        return forUnit(args.at(1), &progress) == UnitOutcome::Done ? 0 : kFailed;
    }
    return usage(expected);
}

int runExport(AppState& state, TerminalPrompter& prompter, const QStringList& args)
{
    // Both lambdas hold state and prompter by reference. runForKeyOrUnit calls at most one of
    // them, before it returns, and keeps neither.
    return runForKeyOrUnit(
        QStringLiteral("export"), args, [&](qint64 key) { return qarnet::exportExpert(state, prompter, key); },
        [&](const QString& unit, TerminalProgress* progress) {
            return qarnet::exportUnit(state, prompter, unit, progress);
        });
}

int runSheet(AppState& state, TerminalPrompter& prompter, const QStringList& args)
{
    // With no folder the sheet of one expert goes to 专家信息/专家信息表（name）.xlsx and
    // names itself in its success message.
    return runForKeyOrUnit(
        QStringLiteral("sheet"), args, [&](qint64 key) { return qarnet::outputExpertSheet(state, prompter, key, QString()); },
        [&](const QString& unit, TerminalProgress* progress) {
            return qarnet::outputUnitSheets(state, prompter, unit, progress);
        });
}

int runImport(AppState& state, TerminalPrompter& prompter, const QStringList& files)
{
    if (files.isEmpty())
        return usage(QStringLiteral("import 后面要写要导入的交换文件"));
    // A failed file does not stop the ones after it: if the second of three fails, the third is
    // still tried and the exit status is 1.
    int failures = 0;
    for (const QString& file : files) {
        TerminalProgress progress;
        if (!qarnet::importFile(state, prompter, file, &progress))
            ++failures;
    }
    return failures == 0 ? 0 : kFailed;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The same name as the desktop application: both find the same user folder.
    QCoreApplication::setApplicationName(QStringLiteral("Qarnet"));
    QStringList args = QCoreApplication::arguments().mid(1);
    // Help is answered before any option is parsed or any folder chosen. The same test after the
    // options catches `--wait 5 help`.
    if (!args.isEmpty() && asksForHelp(args.first()))
        return help();
    QString home;
    QString error;
    int waitSeconds = qarnet::cli::kDefaultWaitSeconds;
    // takeWaitArgument looks only at the first word, so it is called on both sides of --home to
    // allow either order: `--wait 5 --home D` is met by the first call, `--home D --wait 5` by the
    // last. When --wait stands in both places, the later number wins.
    if (!qarnet::cli::takeWaitArgument(args, &waitSeconds, &error) || !qarnet::takeHomeArgument(args, &home, &error)
        || !qarnet::cli::takeWaitArgument(args, &waitSeconds, &error))
        return usage(error);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    if (asksForHelp(command))
        return help();
    // The name is checked before folders are chosen and the database is opened, so a mistyped
    // command touches no data. A name added here also needs its own branch below, or it would run
    // as an import.
    const QStringList commands{QStringLiteral("export"), QStringLiteral("import"), QStringLiteral("sheet"),
                               QStringLiteral("check"), QStringLiteral("duplicates")};
    if (!commands.contains(command))
        return usage(QStringLiteral("不认识的命令：%1").arg(command));

    const qarnet::ChosenFolders folders = qarnet::chooseFoldersForThisRun(home);
    if (!folders.error.isEmpty()) {
        printLine(folders.error);
        return kFailed;
    }
    AppState state(folders.dataFolder, folders.shareFolder);
    qarnet::cli::BusyNotice busyNotice;
    // Set before open, so that the waiting time and the notice already apply to the opening
    // itself.
    state.db.setBusyWait(waitSeconds, &busyNotice);
    if (!state.db.open(state.databasePath(), &error)) {
        printLine(error);
        return kFailed;
    }
    TerminalPrompter prompter;
    if (command == QLatin1String("export"))
        return runExport(state, prompter, args);
    if (command == QLatin1String("sheet"))
        return runSheet(state, prompter, args);
    if (command == QLatin1String("check") || command == QLatin1String("duplicates")) {
        const int result = command == QLatin1String("check") ? qarnet::cli::runCheck(state, args)
                                                              : qarnet::cli::runDuplicates(state, args);
        // On bad arguments the quality commands return 2 without printing anything, so the usage
        // text is printed here. Their other results become the exit status unchanged.
        return result == kUsage ? usage() : result;
    }
    // Only import is left: the other four names have returned above.
    return runImport(state, prompter, args);
}
