/*
 * Runs the data check window and then carries its chosen expert over to the host, in the order
 * expert, page, record. The choice is copied out before the window is destroyed, and without one
 * the host is left as it was.
 */
#include "quality_commands.h"

#include <optional>

#include "data_check_window.h"
#include "ui/editor_host.h"
#include "ui/prompter.h"

namespace qarnet {

void openDataCheckWindow(EditorHost& host)
{
    if (host.isEditing()) {
        host.prompter().information(
            QStringLiteral("当前信息没有保存，请先进行信息保存或取消此次操作后，进行数据检查"));
        return;
    }
    std::optional<quality::ChosenExpert> chosen;
    {
        quality::DataCheckWindow window(host, host.hostWindow());
        window.exec();
        chosen = window.chosenExpert();
    }
    // The window is gone before the main window shows the expert.
    if (!chosen)
        return;
    host.openExpert(chosen->key);
    if (chosen->page != 0)
        host.showPage(chosen->page);
    if (!chosen->record.isEmpty())
        host.selectRecord(chosen->record);
}

}  // namespace qarnet
