/*
 * Runs one job on all experts of a submitting unit. Both commands turn the unit into expert keys
 * with expertKeysOfUnit(), hand the keys to the exporter or the sheet writer, and translate the
 * result into a UnitOutcome. An empty unit stops the export before anything is written, while the
 * sheet command makes its folder first.
 */
#include "unit_commands.h"

#include <QDir>
#include <QSqlQuery>

#include "export_commands.h"
#include "file_writing.h"
#include "folder_replacement.h"
#include "progress_sink.h"
#include "sheet/expert_sheet.h"
#include "store/app_state.h"
#include "ui/prompter.h"

namespace qarnet {

namespace {
const char* const kNoExperts = "您选择的选择报送单位没有专家";
}

std::optional<QList<qint64>> expertKeysOfUnit(Database& db, const QString& unit)
{
    std::optional<QSqlQuery> query = db.select(QStringLiteral("select a0100 from zja01 where a01f99 = ?"), {unit});
    // A failed read is kept apart from an empty list, so that it is not reported as a unit without
    // experts.
    if (!query)
        return std::nullopt;
    QList<qint64> keys;
    while (query->next())
        keys << query->value(0).toLongLong();
    return keys;
}

UnitOutcome exportUnit(AppState& state, Prompter& prompter, const QString& unit, ProgressSink* progress)
{
    const std::optional<QList<qint64>> found = expertKeysOfUnit(state.db, unit);
    if (!found) {
        prompter.information(state.db.readFailure());
        return UnitOutcome::Failed;
    }
    const QList<qint64>& keys = *found;
    if (keys.isEmpty()) {
        prompter.information(QString::fromUtf8(kNoExperts));
        return UnitOutcome::NoExperts;
    }
    // Whatever makes exportExperts() return false counts as Failed, on which the chooser closes.
    return exportExperts(state, prompter, keys, unit, progress) ? UnitOutcome::Done : UnitOutcome::Failed;
}

UnitOutcome outputUnitSheets(AppState& state, Prompter& prompter, const QString& unit, ProgressSink* progress)
{
    const std::optional<QList<qint64>> found = expertKeysOfUnit(state.db, unit);
    if (!found) {
        prompter.information(state.db.readFailure());
        return UnitOutcome::Failed;
    }
    const QList<qint64>& keys = *found;
    // The path is cleaned for the link test below: with a trailing separator the system may
    // resolve it to the link's target instead of the link itself.
    const QString folder = unitSheetFolder(state, unit);
    // Sheets replace those of the same name: never in a folder reached through a link.
    if (isLink(QDir::cleanPath(folder))) {
        prompter.information(QStringLiteral("专家信息文件夹 %1 是一个符号链接，为了不改动它所指向的文件夹，专家信息没有输出；"
                                            "请删除这个链接后再输出")
                                 .arg(QDir::toNativeSeparators(QDir::cleanPath(folder))));
        return UnitOutcome::Failed;
    }
    // The folder is made only after the link test, so that nothing is created behind a link.
    QString reason;
    if (!makeFolder(folder, &reason)) {
        prompter.information(QStringLiteral("无法建立文件夹 %1（%2）").arg(QDir::toNativeSeparators(folder), reason));
        return UnitOutcome::Failed;
    }
    if (keys.isEmpty()) {
        prompter.information(QString::fromUtf8(kNoExperts));
        return UnitOutcome::NoExperts;
    }
    // Every expert gets a sheet even when another's fails; the failures are
    // reported together at the end.
    if (!outputSheetsIntoFolder(state, prompter, keys, unit, folder, progress))
        return UnitOutcome::Failed;
    return UnitOutcome::Done;
}

}  // namespace qarnet
