/*
 * Exports experts into a folder of their own below the exchange folder, holding an XML file and
 * the experts' pictures. writeExport does the work without prompting and hands back paths or an
 * error text; the functions after it pick the keys and the base name, then show the outcome
 * through the prompter. Output is built in a separate new folder and takes the final name only
 * once everything in it has been written.
 */
#include "export_commands.h"

#include <QDir>
#include <QSqlQuery>

#include "exchange_writer.h"
#include "file_writing.h"
#include "folder_replacement.h"
#include "store/app_state.h"
#include "store/file_names.h"
#include "ui/prompter.h"

namespace qarnet {

namespace {
QString withSeparator(const QString& folder)
{
    return QDir::toNativeSeparators(folder + QLatin1Char('/'));
}
}  // namespace

ExportResult writeExport(AppState& state, const QList<qint64>& keys, const QString& baseName,
                         ProgressSink* progress)
{
    ExportResult result;
    const QString name =
        safeFileName(baseName, {}, QStringLiteral("的导出文件"), kReplacementNameBytes);
    const QString exchangeFolder = state.path(QStringLiteral("导入导出文件"));
    const QString folder = QDir(exchangeFolder).filePath(name);
    // Both paths name the final place, not the folder written to, so they hold for this export
    // only after the commit.
    result.folder = withSeparator(folder);
    result.file = QDir(folder).filePath(name + QStringLiteral(".xml"));
    QString reason;
    if (!makeFolder(exchangeFolder, &reason)) {
        result.error = QStringLiteral("无法建立文件夹 %1（%2）").arg(QDir::toNativeSeparators(exchangeFolder), reason);
        return result;
    }
    // The new export is written beside the previous one, which stays whole
    // until the new one takes its place.
    FolderReplacement replacement(folder);
    if (!replacement.begin(&result.error))
        return result;
    const QString written = replacement.newFolder();
    ExchangeWriter writer(state.db);
    // The order matters: commit runs only if writeFile succeeded, so a failed write never replaces
    // the previous export.
    if (!writer.writeFile(keys, written, QDir(written).filePath(name + QStringLiteral(".xml")), progress,
                          &result.error)
        || !replacement.commit(&result.error))
        return result;
    result.file = QDir::toNativeSeparators(result.file);
    result.ok = true;
    return result;
}

bool exportExperts(AppState& state, Prompter& prompter, const QList<qint64>& keys, const QString& baseName,
                   ProgressSink* progress)
{
    const ExportResult result = writeExport(state, keys, baseName, progress);
    if (!result.ok) {
        prompter.information(result.error);
        return false;
    }
    prompter.information(QStringLiteral("专家信息导出到") + result.folder);
    return true;
}

bool exportExpert(AppState& state, Prompter& prompter, qint64 key)
{
    // No query at all means the read failed; a query without a row means the key is unknown.
    std::optional<QSqlQuery> found = state.db.select(QStringLiteral("select a0101 from zja01 where a0100 = ?"), {key});
    if (!found) {
        prompter.information(state.db.readFailure());
        return false;
    }
    QSqlQuery& query = *found;
    if (!query.next()) {
        prompter.information(QStringLiteral("没有编号为 %1 的专家").arg(key));
        return false;
    }
    const QString name = query.value(0).toString();
    // The name is already copied out, so the statement can end before the export starts its own
    // read.
    query.finish();
    const ExportResult result = writeExport(state, {key}, name);
    if (!result.ok) {
        prompter.information(result.error);
        return false;
    }
    prompter.information(QStringLiteral("专家信息输出到") + result.file);
    return true;
}

bool exportCurrentExpert(AppState& state, Prompter& prompter)
{
    // Key 0 stands for no expert selected.
    if (state.currentExpertKey == 0) {
        prompter.information(QStringLiteral("没有选定专家,请选定专家后进行专家信息的导出"));
        return false;
    }
    return exportExpert(state, prompter, state.currentExpertKey);
}

}  // namespace qarnet
