#include "exchange_commands.h"

#include "dialog_progress.h"
#include "exchange_import.h"
#include "export_commands.h"
#include "store/app_state.h"
#include "ui/editor_host.h"
#include "ui/prompter.h"
#include "submitting_unit_chooser.h"

namespace qarnet {

namespace {
const char* const kSaveFirst = "请先保存信息,然后后进行专家信息的输出!!!";
}

void exportCurrentExpertCommand(EditorHost& host)
{
    if (host.isEditing()) {
        host.prompter().information(QString::fromUtf8(kSaveFirst));
        return;
    }
    exportCurrentExpert(host.state(), host.prompter());
}

void exportByUnitCommand(EditorHost& host)
{
    // No save-first check here: the unit's stored rows are exported.
    SubmittingUnitChooser dialog(host.state(), host.prompter(), UnitJob::Export, host.hostWindow());
    dialog.exec();
}

void outputByUnitCommand(EditorHost& host)
{
    if (host.isEditing()) {
        host.prompter().information(QString::fromUtf8(kSaveFirst));
        return;
    }
    SubmittingUnitChooser dialog(host.state(), host.prompter(), UnitJob::Sheets, host.hostWindow());
    dialog.exec();
}

void importCommand(EditorHost& host)
{
    // The import leaves no expert current: an edit in progress would then be saved to no one.
    if (host.isEditing()) {
        host.prompter().information(QStringLiteral("请先保存信息,然后再导入专家信息"));
        return;
    }
    const QString path = host.prompter().openFile(QString(), QStringLiteral("xml 文件 (*.xml *.XML)"));
    if (path.isEmpty())
        return;
    DialogProgress progress(host.hostWindow(), true);
    // No expert is current after an import; the title says so too. A refused
    // file changed nothing and keeps the expert shown.
    if (importFile(host.state(), host.prompter(), path, &progress))
        host.forgetCurrentExpert();
}

}  // namespace qarnet
