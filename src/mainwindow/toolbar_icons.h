#pragma once
#include <QIcon>

namespace qarnet {

enum class ToolIcon { Add, Modify, Save, Delete, Cancel };
// The toolbar's pictures, drawn at run time so they scale with the screen.
QIcon toolIcon(ToolIcon which);

}  // namespace qarnet
