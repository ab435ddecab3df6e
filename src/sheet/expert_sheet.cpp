#include "expert_sheet.h"

#include <QDir>

#include "expert_sheet_content.h"
#include "sheet_paths.h"
#include "store/app_state.h"
#include "ui/prompter.h"
#include "workbook_template.h"

namespace qarnet {

namespace {

bool refuse(Prompter& prompter, const QString& reason)
{
    prompter.information(reason + QStringLiteral("，专家信息没有输出"));
    return false;
}

}  // namespace

bool outputExpertSheet(AppState& state, Prompter& prompter, qint64 key, const QString& folder)
{
    // A folder is given only by the unit chooser: the sheet then goes there
    // under the unit's naming and the chooser reports at the end.
    const bool forUnit = !folder.isEmpty();
    const QString sheetFolder = expertSheetFolder(state);
    if (!QDir().mkpath(sheetFolder))
        return refuse(prompter, QStringLiteral("无法建立文件夹“%1”").arg(QDir::toNativeSeparators(sheetFolder)));
    if (forUnit && !QDir().mkpath(folder))
        return refuse(prompter, QStringLiteral("无法建立文件夹“%1”").arg(QDir::toNativeSeparators(folder)));

    // The template is checked first, so that a missing one is reported
    // before any other message.
    WorkbookTemplate workbook;
    QString error;
    if (!workbook.load(state.resourcePath(QStringLiteral("输出表格.xlsx")), &error))
        return refuse(prompter, error);

    if (!state.db.ensureOpen())
        return refuse(prompter, QStringLiteral("数据库没有打开"));
    ExpertSheetContent content;
    if (!readExpertSheet(state.db, key, &content, &error))
        return refuse(prompter, QStringLiteral("读取专家的信息时出错（%1）").arg(error));
    // Without its basic information the sheet would carry the name of the
    // expert read before: nothing is written.
    if (!content.expertFound)
        return refuse(prompter, QStringLiteral("找不到这位专家的基本信息"));
    state.currentExpertName = content.expertName;

    for (const QString& message : content.overflowMessages)
        prompter.information(message);

    const QString path = forUnit ? unitSheetPath(folder, state.currentExpertName)
                                 : currentExpertSheetPath(state, state.currentExpertName);
    if (!workbook.writeFilled(content.cells, path, &error))
        return refuse(prompter, error);
    if (!forUnit)
        prompter.information(QStringLiteral("专家已经成功输出到") + QDir::toNativeSeparators(path));
    return true;
}

}  // namespace qarnet
