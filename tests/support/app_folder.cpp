/*
 * Builds a throwaway share folder and data folder side by side in one temporary directory. The
 * constructor copies the share tree, then creates the data folder and puts the delivered database
 * in it, recording the outcome in m_valid. The path methods derive everything from m_dir, so the
 * constructor and its callers reach the same places.
 */
#include "app_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace qarnet::testing {

namespace {

// Copies the files of `from` and of its sub-folders; the copies are writable,
// like the ones a user would make.
bool copyTree(const QString& from, const QString& to)
{
    bool ok = QDir().mkpath(to);
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (file.endsWith(QLatin1String(".building")))
            continue;
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        // QFile::copy creates no folders, so the parent must exist first.
        QDir().mkpath(QFileInfo(target).absolutePath());
        // The copy stands before `&& ok` so that it still runs after an earlier failure, which
        // stays recorded.
        ok = QFile::copy(file, target) && ok;
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    }
    return ok;
}

}  // namespace

QString deliveredShareFolder()
{
    const QByteArray fromEnvironment = qgetenv("QARNET_TEST_SHARE");
    // A variable set to nothing counts as unset and falls back to the compiled-in folder.
    if (!fromEnvironment.isEmpty())
        return QString::fromLocal8Bit(fromEnvironment);
    return QStringLiteral(QARNET_TEST_SHARE_DEFAULT);
}

AppFolder::AppFolder()
{
    // Leaves m_valid false.
    if (!m_dir.isValid())
        return;
    const QString delivered = QDir(deliveredShareFolder()).filePath(QStringLiteral("zjcj.db"));
    bool ok = copyTree(deliveredShareFolder(), sharePath());
    ok = QDir().mkpath(filePath(QStringLiteral("data"))) && ok;
    ok = QFile::copy(delivered, databasePath()) && ok;
    QFile::setPermissions(databasePath(), QFile::permissions(databasePath()) | QFile::WriteOwner);
    m_valid = ok && QFileInfo::exists(databasePath());
}

QString AppFolder::path() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("home"));
}

QString AppFolder::sharePath() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("share"));
}

QString AppFolder::databasePath() const
{
    return filePath(QStringLiteral("data/zjcj.db"));
}

QString AppFolder::filePath(const QString& relative) const
{
    return QDir(path()).filePath(relative);
}

}  // namespace qarnet::testing
