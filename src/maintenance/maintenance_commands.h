#pragma once
// The commands of the menu "系统维护" and the about box.
namespace qarnet {

class EditorHost;

void openPasswordDialog(EditorHost& host);  // "修改密码" (not modal)
void initialiseSystem(EditorHost& host);    // "系统初始化"
void upgradeDatabase(EditorHost& host);     // "数据库升级"
void checkDatabase(EditorHost& host);       // "检查数据库" (full integrity check, with progress)
void showAboutBox(EditorHost& host);        // "关于" (modal)

}  // namespace qarnet
