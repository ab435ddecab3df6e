#pragma once
// The expert information sheet commands: one expert's record written into a
// copy of the spreadsheet template, with the messages the operator sees.
#include <QList>
#include <QString>

namespace qarnet {

struct AppState;
class Prompter;
class ProgressSink;

// Writes the sheet of expert `key` into `folder` (the unit's naming), or
// as the current expert's sheet when `folder` is empty; shows its own
// messages. False when nothing was written.
bool outputExpertSheet(AppState& state, Prompter& prompter, qint64 key, const QString& folder);

// The sheets of the experts `keys` of unit `unit` into its folder: the
// template is read once; an expert whose sheet fails does not stop the
// others, and every failure is reported at the end with the count. Shows
// the unit's success message when all were written. False when any failed.
bool outputSheetsIntoFolder(AppState& state, Prompter& prompter, const QList<qint64>& keys, const QString& unit,
                            const QString& folder, ProgressSink* progress = nullptr);

}  // namespace qarnet
