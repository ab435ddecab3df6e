#pragma once
// The ten query menu entries of the main window open the query window here.
namespace qarnet {

class EditorHost;

// Opens the query window modally on condition tab `tab` (0 to 9); refuses
// while an add or modify is in progress.
void openQueryWindow(EditorHost& host, int tab);

}  // namespace qarnet
