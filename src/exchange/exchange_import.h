#pragma once
// Reads an exchange file and merges its experts into the database: each
// expert matched by name (and work unit and department where given), each
// sub-record matched within the expert by a few of its fields; a match is
// updated, otherwise a row is added. The whole file is one transaction: a
// refused or failed file leaves the database as it was.
#include <QString>
#include <QStringList>

#include "import_summary.h"

namespace qarnet {

struct AppState;
class Prompter;
class ProgressSink;

struct ImportOutcome {
    bool ok = false;
    bool cancelled = false;       // the operator stopped it; nothing was kept
    QString message;              // why the file was refused, when not ok
    int experts = 0;              // `info` elements read
    QStringList missingPictures;  // "name（file.jpg）" of photos whose file was not there
    ImportSummary summary;        // rows added and updated, when ok
    QStringList refusedPictures;  // "name（file.jpg）：reason" of picture files not read (a link, too large, ...)
};

// importFile without messages. An imported file leaves no expert current; a
// refused or stopped one leaves the current expert as it was.
ImportOutcome importExchangeFile(AppState& state, const QString& path, ProgressSink* progress = nullptr);

// The message listing experts whose picture file was missing (the first
// twenty, and how many there were in all).
QString missingPicturesMessage(const QStringList& missing);

// The message listing experts whose picture file was refused, with the reasons.
QString refusedPicturesMessage(const QStringList& refused);

// importFile: imports `path` and shows the outcome ("数据成功导入数据库"
// followed by what was added and updated, or the refusal). An empty path does nothing. True when the file was imported.
bool importFile(AppState& state, Prompter& prompter, const QString& path, ProgressSink* progress = nullptr);

}  // namespace qarnet
