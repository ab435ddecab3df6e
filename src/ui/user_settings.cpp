/*
 * Keeps the last folder of each file dialog in the user's settings, opening the store afresh for
 * each read or write.
 */
#include "user_settings.h"

#include <QFileInfo>
#include <QSettings>

namespace qarnet {

namespace {

// QSettings reads a slash in a key as a group separator, so both kinds are replaced: the filter
// "a/b" becomes "a_b".
QString folderKey(const QString& caption, const QString& filter)
{
    QString dialog = caption + QLatin1Char('|') + filter;
    dialog.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return QStringLiteral("fileDialogs/") + dialog;
}

}  // namespace

std::unique_ptr<QSettings> openUserSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Qarnet"),
                                       QStringLiteral("qarnet"));
}

QString rememberedFolder(const QString& caption, const QString& filter)
{
    const QString folder = openUserSettings()->value(folderKey(caption, filter)).toString();
    // A folder deleted since then counts as not remembered.
    return QFileInfo(folder).isDir() ? folder : QString();
}

void rememberFolderOf(const QString& caption, const QString& filter, const QString& chosenFile)
{
    // A cancelled dialog gives an empty path and leaves the remembered folder as it was.
    if (chosenFile.isEmpty())
        return;
    openUserSettings()->setValue(folderKey(caption, filter), QFileInfo(chosenFile).absolutePath());
}

}  // namespace qarnet
