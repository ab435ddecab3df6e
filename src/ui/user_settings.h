#pragma once
// The user's own settings of Qarnet (window geometry, the folder each file
// dialog last showed): ~/.config/Qarnet/qarnet.conf on Linux. Nothing the
// data depends on is kept there.
#include <QString>
#include <memory>

class QSettings;

namespace qarnet {

std::unique_ptr<QSettings> openUserSettings();

// The folder a file dialog showed when a file was last chosen in it; the
// empty text the first time. A dialog is known by its caption and filter.
QString rememberedFolder(const QString& caption, const QString& filter);
void rememberFolderOf(const QString& caption, const QString& filter, const QString& chosenFile);

}  // namespace qarnet
