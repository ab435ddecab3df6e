#pragma once
// "数据文件夹" of the menu "系统维护": names the folder that holds the
// operator's data and opens it in the file manager.
#include <QString>
#include <functional>

namespace qarnet {

class EditorHost;

using FolderOpener = std::function<bool(const QString& folder)>;

// The desktop's file manager (through the desktop's URL handler).
bool openInFileManager(const QString& folder);

void showDataFolder(EditorHost& host, const FolderOpener& open = openInFileManager);

}  // namespace qarnet
