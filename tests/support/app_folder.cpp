#include "app_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace qarnet::testing {

QString deliveredAppFolder()
{
    const QByteArray fromEnvironment = qgetenv("QARNET_APP_TEMPLATE");
    if (!fromEnvironment.isEmpty())
        return QString::fromLocal8Bit(fromEnvironment);
    return QStringLiteral(QARNET_APP_TEMPLATE_DEFAULT);
}

AppFolder::AppFolder()
{
    if (!m_dir.isValid())
        return;
    const QDir source(deliveredAppFolder());
    bool ok = true;
    for (const QString& sub : {QStringLiteral("data"), QStringLiteral("resource")}) {
        QDir(m_dir.path()).mkpath(sub);
        QDirIterator it(source.filePath(sub), QDir::Files);
        while (it.hasNext()) {
            const QString file = it.next();
            if (file.endsWith(QLatin1String(".building")))
                continue;
            ok = QFile::copy(file, QDir(m_dir.path()).filePath(sub + QLatin1Char('/') + QFileInfo(file).fileName()))
                && ok;
        }
    }
    m_valid = ok && QFileInfo::exists(databasePath());
}

QString AppFolder::databasePath() const
{
    return filePath(QStringLiteral("data/zjcj.db"));
}

QString AppFolder::filePath(const QString& relative) const
{
    return QDir(m_dir.path()).filePath(relative);
}

}  // namespace qarnet::testing
