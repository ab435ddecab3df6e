#pragma once
namespace qarnet {

class EditorHost;

// Menu "输出当前专家信息".
void outputCurrentExpertCommand(EditorHost& host);

}  // namespace qarnet
