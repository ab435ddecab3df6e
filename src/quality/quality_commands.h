#pragma once
// The menu entry 数据检查 of the main window.
namespace qarnet {

class EditorHost;

// Opens the data check window modally; an expert chosen there by a
// double-click becomes current and is shown on the page of the finding.
// Refused while an add or modify is in progress.
void openDataCheckWindow(EditorHost& host);

}  // namespace qarnet
