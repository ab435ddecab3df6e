#include "expert_sheet.h"

#include <QDir>

#include "exchange/progress_sink.h"
#include "expert_sheet_writer.h"
#include "whole_file.h"
#include "store/app_state.h"
#include "store/folder_flush.h"
#include "store/database.h"
#include "ui/prompter.h"

namespace qarnet {

namespace {

QString notWritten(const QString& reason)
{
    return reason + QStringLiteral("，专家信息没有输出");
}

}  // namespace

bool outputExpertSheet(AppState& state, Prompter& prompter, qint64 key, const QString& folder)
{
    // A folder is given only by the unit chooser: the sheet then goes there
    // under the unit's naming and the chooser reports at the end.
    const bool forUnit = !folder.isEmpty();
    ExpertSheetWriter writer(state);
    QString reason;
    // The template is checked first, so that a missing one is reported
    // before any other message.
    if (!writer.prepare(&reason)) {
        prompter.information(notWritten(reason));
        return false;
    }
    const SheetResult result = forUnit ? writer.writeIntoFolder(key, folder) : writer.writeCurrentExpert(key);
    if (result.expertFound)
        state.currentExpertName = result.expertName;  // the name last read
    for (const QString& note : result.notes)
        prompter.information(note);
    if (!result.written) {
        prompter.information(notWritten(result.reason));
        return false;
    }
    if (!forUnit)
        prompter.information(QStringLiteral("专家已经成功输出到") + QDir::toNativeSeparators(result.path));
    return true;
}

bool outputSheetsIntoFolder(AppState& state, Prompter& prompter, const QList<qint64>& keys, const QString& unit,
                            const QString& folder, ProgressSink* progress)
{
    ExpertSheetWriter writer(state);
    QString reason;
    if (!writer.prepare(&reason)) {
        prompter.information(notWritten(reason));
        return false;
    }
    // 1,000 sheets wait for the disk once, at the end, not 1,000 times.
    writer.setFlushLater(true);
    removeLeftoverTemporaryFiles(folder);
    if (progress)
        progress->begin(QStringLiteral("正在输出专家信息……"), keys.size());
    // One read of the database for the whole unit: its sheets show one
    // moment of it, and the statements take the file's lock once.
    Transaction reading(state.db);
    QStringList failures;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const SheetResult result = writer.writeIntoFolder(keys.at(i), folder);
        if (result.expertFound)
            state.currentExpertName = result.expertName;
        for (const QString& note : result.notes)
            prompter.information(note);
        if (!result.written) {
            const QString who = result.expertFound ? QStringLiteral("专家“%1”（编号 %2）").arg(result.expertName).arg(keys.at(i))
                                                   : QStringLiteral("编号为 %1 的专家").arg(keys.at(i));
            failures << who + QStringLiteral("：") + result.reason;
        }
        if (progress)
            progress->advance(i + 1);
    }
    reading.rollback();  // nothing was written
    if (progress)
        progress->end();
    const QString shownFolder = QDir::toNativeSeparators(folder);
    if (flushesFolderAtOnce() && !flushFolderToDisk(folder, &reason)) {
        prompter.information(QStringLiteral("%1的专家信息表没能全部写到磁盘上（%2）").arg(unit, reason));
        return false;
    }
    if (!failures.isEmpty()) {
        prompter.information(QStringLiteral("%1的 %2 位专家中有 %3 位的专家信息没有输出（其余 %4 位已输出到%5）：\n%6")
                                 .arg(unit)
                                 .arg(keys.size())
                                 .arg(failures.size())
                                 .arg(keys.size() - failures.size())
                                 .arg(shownFolder, failures.join(u'\n')));
        return false;
    }
    prompter.information(unit + QStringLiteral("的专家已经成功输出到") + shownFolder);
    return true;
}

}  // namespace qarnet
