#include "exchange_commands.h"

#include <QtGlobal>

namespace qarnet {

void exportCurrentExpertCommand(EditorHost& host) { Q_UNUSED(host); }
void exportByUnitCommand(EditorHost& host) { Q_UNUSED(host); }
void outputByUnitCommand(EditorHost& host) { Q_UNUSED(host); }
void importCommand(EditorHost& host) { Q_UNUSED(host); }

}  // namespace qarnet
