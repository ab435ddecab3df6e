#pragma once
// The exchange-file commands of the main window's menus.
namespace qarnet {

class EditorHost;

void exportCurrentExpertCommand(EditorHost& host);  // "导出当前专家信息"
void exportByUnitCommand(EditorHost& host);         // "按报送单位导出专家信息"
void outputByUnitCommand(EditorHost& host);         // "按报送单位输出专家信息" (sheets)
void importCommand(EditorHost& host);               // "导入专家信息"

}  // namespace qarnet
