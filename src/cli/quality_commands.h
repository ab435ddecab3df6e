#pragma once
// qarnet-cli check and duplicates: the data check and the duplicate finder
// of the 数据检查 window, printed one line per finding (or per member of a
// group) on standard output, tab-separated, with a summary on standard error.
#include <QStringList>

namespace qarnet {
struct AppState;
}

namespace qarnet::cli {

// Both return 0 when nothing was found, 1 when something was found, the
// database could not be read or the unit named has no experts, 2 on bad
// arguments.
int runCheck(AppState& state, const QStringList& args);
int runDuplicates(AppState& state, const QStringList& args);

}  // namespace qarnet::cli
