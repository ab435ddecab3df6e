#pragma once
// The expert information sheet: one expert's record written into a copy of
// the spreadsheet template.
#include <QString>

namespace qarnet {

struct AppState;
class Prompter;

// Writes the sheet of expert `key` into `folder`; shows its own messages.
// False when nothing was written.
bool outputExpertSheet(AppState& state, Prompter& prompter, qint64 key, const QString& folder);

}  // namespace qarnet
