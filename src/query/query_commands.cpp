#include "query_commands.h"

#include <QtGlobal>

namespace qarnet {

void openQueryWindow(EditorHost& host, int tab)
{
    Q_UNUSED(host);
    Q_UNUSED(tab);
}

}  // namespace qarnet
