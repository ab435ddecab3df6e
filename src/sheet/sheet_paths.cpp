#include "sheet_paths.h"

#include <QDir>

#include "store/app_state.h"

namespace qarnet {

QString fileNamePart(const QString& text)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString part = text;
    for (QChar& c : part) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || forbidden.contains(c))
            c = u'_';
    }
    return part;
}

QString expertSheetFolder(const AppState& state)
{
    return state.path(QStringLiteral("专家信息"));
}

QString currentExpertSheetPath(const AppState& state, const QString& expertName)
{
    return QDir(expertSheetFolder(state))
        .filePath(QStringLiteral("专家信息表（") + fileNamePart(expertName) + QStringLiteral("）.xlsx"));
}

QString unitSheetFolder(const AppState& state, const QString& unitText)
{
    return QDir(expertSheetFolder(state)).filePath(fileNamePart(unitText) + QStringLiteral("的专家信息"))
        + u'/';
}

QString unitSheetPath(const QString& folder, const QString& expertName)
{
    QString path = QDir::fromNativeSeparators(folder);
    if (!path.endsWith(u'/'))
        path += u'/';
    return path + QStringLiteral("专家信息表") + fileNamePart(expertName) + QStringLiteral(".xlsx");
}

}  // namespace qarnet
