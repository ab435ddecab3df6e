/*
 * Builds the output paths by joining folders under the application folder with names passed
 * through safeFileName(). Nothing here creates a folder or a file; callers do that before they
 * write.
 */
#include "sheet_paths.h"

#include <QDir>

#include "store/app_state.h"
#include "store/file_names.h"

namespace qarnet {

QString fileNamePart(const QString& text)
{
    return safeFileName(text);
}

QString expertSheetFolder(const AppState& state)
{
    return state.path(QStringLiteral("专家信息"));
}

QString currentExpertSheetPath(const AppState& state, const QString& expertName)
{
    return QDir(expertSheetFolder(state))
        .filePath(safeFileName(expertName, QStringLiteral("专家信息表（"), QStringLiteral("）.xlsx")));
}

QString unitSheetFolder(const AppState& state, const QString& unitText)
{
    return QDir(expertSheetFolder(state)).filePath(safeFileName(unitText, {}, QStringLiteral("的专家信息")))
        + u'/';
}

QString unitSheetPath(const QString& folder, const QString& expertName)
{
    // Takes a folder with either kind of separator and with or without the final slash, so the
    // result of unitSheetFolder() gets no second one.
    QString path = QDir::fromNativeSeparators(folder);
    if (!path.endsWith(u'/'))
        path += u'/';
    return path + safeFileName(expertName, QStringLiteral("专家信息表"), QStringLiteral(".xlsx"));
}

}  // namespace qarnet
