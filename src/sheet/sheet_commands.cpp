/*
 * Guards the menu command before handing over to outputExpertSheet(): unsaved edits are refused
 * first, then a missing selection, which is key 0, each with a message and no output.
 */
#include "sheet_commands.h"

#include "expert_sheet.h"
#include "store/app_state.h"
#include "ui/editor_host.h"
#include "ui/prompter.h"

namespace qarnet {

void outputCurrentExpertCommand(EditorHost& host)
{
    Prompter& prompter = host.prompter();
    if (host.isEditing()) {
        prompter.information(QStringLiteral("请先保存信息,然后后进行专家信息的输出!!!"));
        return;
    }
    AppState& state = host.state();
    if (state.currentExpertKey == 0) {
        prompter.information(QStringLiteral("没有选定专家,无法输出专家信息"));
        return;
    }
    outputExpertSheet(state, prompter, state.currentExpertKey, QString());
}

}  // namespace qarnet
