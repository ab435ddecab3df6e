/*
 * Shows the operator the path of the data folder and, once the question is confirmed, hands the
 * folder to the opener; when the opener reports failure, a message repeats the path.
 */
#include "data_folder_command.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

#include "store/app_state.h"
#include "ui/editor_host.h"
#include "ui/prompter.h"

namespace qarnet {

bool openInFileManager(const QString& folder)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void showDataFolder(EditorHost& host, const FolderOpener& open)
{
    const QString folder = QDir::toNativeSeparators(host.state().dataDir);
    const QString text = QStringLiteral("数据文件夹：\n%1\n\n专家数据库（data/zjcj.db）、导入导出文件和专家信息表都在这个文件夹里；"
                                        "备份时请在退出 Qarnet 后复制整个文件夹。\n\n按“确定”在文件管理器中打开它。")
                             .arg(folder);
    if (!host.prompter().question(text))
        return;
    // The opener gets the path as stored; the native separators are for display only.
    if (!open(host.state().dataDir))
        host.prompter().information(QStringLiteral("无法打开文件管理器，请自己打开文件夹：\n%1").arg(folder));
}

}  // namespace qarnet
