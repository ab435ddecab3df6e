#include "maintenance_commands.h"

#include <QtGlobal>

namespace qarnet {

void openPasswordDialog(EditorHost& host) { Q_UNUSED(host); }
void initialiseSystem(EditorHost& host) { Q_UNUSED(host); }
void upgradeDatabase(EditorHost& host) { Q_UNUSED(host); }
void showAboutBox(EditorHost& host) { Q_UNUSED(host); }

}  // namespace qarnet
