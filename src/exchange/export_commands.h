#pragma once
// The export of experts into an exchange file inside the exchange folder
// "导入导出文件" of the application folder: one folder per export, named after
// the expert or the unit, replaced by each export of the same name.
#include <QList>
#include <QString>

namespace qarnet {

struct AppState;
class Prompter;
class ProgressSink;

struct ExportResult {
    bool ok = false;
    QString folder;  // the export folder, with a closing separator
    QString file;    // the exchange file
    QString error;   // why it failed, when not ok
};

// Replaces the export folder of `baseName` and writes the experts `keys`
// into it. On failure nothing of this export is left behind.
ExportResult writeExport(AppState& state, const QList<qint64>& keys, const QString& baseName,
                         ProgressSink* progress = nullptr);

// exportExperts: writes `keys` into one file named after `baseName` and shows
// "专家信息导出到" and the folder. True on success.
bool exportExperts(AppState& state, Prompter& prompter, const QList<qint64>& keys, const QString& baseName,
                   ProgressSink* progress = nullptr);

// Exports one expert into a file named after the expert's name and shows
// "专家信息输出到" and the file. A key without an expert is refused.
bool exportExpert(AppState& state, Prompter& prompter, qint64 key);

// exportCurrentExpert: exportExpert of currentExpertKey, refused when no
// expert is current.
bool exportCurrentExpert(AppState& state, Prompter& prompter);

}  // namespace qarnet
