#include "query_commands.h"

#include <optional>

#include "query_window.h"
#include "ui/editor_host.h"
#include "ui/prompter.h"

namespace qarnet {

void openQueryWindow(EditorHost& host, int tab)
{
    if (host.isEditing()) {
        host.prompter().information(
            QStringLiteral("当前信息没有保存，请先进行信息保存或取消此次操作后，进行信息查询"));
        return;
    }
    std::optional<qint64> chosen;
    {
        QueryWindow window(host, host.hostWindow());
        window.selectTab(tab);
        window.exec();
        chosen = window.chosenExpert();
    }
    // The window is gone before the main window shows the expert.
    if (chosen)
        host.openExpert(*chosen);
}

}  // namespace qarnet
