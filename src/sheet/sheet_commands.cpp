#include "sheet_commands.h"

#include <QtGlobal>

#include <QString>

#include "expert_sheet.h"

namespace qarnet {

void outputCurrentExpertCommand(EditorHost& host)
{
    Q_UNUSED(host);
}

bool outputExpertSheet(AppState& state, Prompter& prompter, qint64 key, const QString& folder)
{
    Q_UNUSED(state);
    Q_UNUSED(prompter);
    Q_UNUSED(key);
    Q_UNUSED(folder);
    return false;
}

}  // namespace qarnet
