#include "data_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <filesystem>

#include "store/system_error_text.h"

#if defined(Q_OS_WIN)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace qarnet {

namespace {

const QString kDatabase = QStringLiteral("data/zjcj.db");

// A regular file, not reached through a symbolic link.
bool isPlainFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

bool isWritableFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

// The executable's folder counts as a portable data folder only when the
// database is there and both the folder and the database can be written
// (SQLite writes its journal beside the file).
bool isPortableFolder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QDir dir(folder);
    return isPlainFile(dir.filePath(kDatabase)) && QFileInfo(dir.filePath(kDatabase)).isWritable()
           && isWritableFolder(folder) && isWritableFolder(dir.filePath(QStringLiteral("data")));
}

bool flushedToDisk(QFile& file)
{
#if defined(Q_OS_WIN)
    return ::_commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

// Copies the delivered database into `database`, complete under a temporary
// name first; never replaces a file that appeared meanwhile.
QString seedDatabase(const QString& delivered, const QString& database)
{
    const QString folder = QFileInfo(database).absolutePath();
    std::error_code made;
    std::filesystem::create_directories(std::filesystem::path(folder.toStdU16String()), made);
    if (made || !QFileInfo(folder).isDir())
        return QStringLiteral("无法建立数据文件夹 %1：%2")
            .arg(QDir::toNativeSeparators(folder),
                 made ? systemErrorText(made) : QStringLiteral("该路径已被一个不是文件夹的文件占用"));
    const QString partial = database + QStringLiteral(".seeding");
    if (QFileInfo(partial).exists() || QFileInfo(partial).isSymLink())
        QFile::remove(partial);
    QFile source(delivered);
    if (!source.copy(partial)) {
        QFile::remove(partial);
        return QStringLiteral("无法把随程序提供的数据库复制到 %1：%2")
            .arg(QDir::toNativeSeparators(database), systemErrorText(source.errorString()));
    }
    // The delivered copy is read-only; the working one belongs to the user.
    QFile copy(partial);
    copy.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // On the disk before it takes the final name: a power cut never leaves
    // a half-copied database to be found at the next start.
    QString reason;
    if (!copy.open(QIODevice::ReadWrite))
        reason = systemErrorText(copy.errorString());
    else if (!flushedToDisk(copy))
        reason = systemErrorText(errno);
    if (!reason.isEmpty()) {
        QFile::remove(partial);
        return QStringLiteral("无法把随程序提供的数据库复制到 %1：%2").arg(QDir::toNativeSeparators(database), reason);
    }
    copy.close();
    if (!copy.rename(database)) {
        reason = QFileInfo::exists(database) ? QStringLiteral("该文件已经存在")
                                                           : systemErrorText(copy.errorString());
        QFile::remove(partial);
        return QStringLiteral("无法建立数据库 %1：%2").arg(QDir::toNativeSeparators(database), reason);
    }
    return QString();
}

}  // namespace

QString shareFolderBeside(const QString& executableFolder)
{
    return QDir::cleanPath(QDir(executableFolder).filePath(QStringLiteral("../share/qarnet")));
}

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString deliveredDatabaseIn(const QString& shareFolder)
{
    return QDir(shareFolder).filePath(QStringLiteral("zjcj.db"));
}

ChosenFolders chooseFolders(const FolderChoice& choice)
{
    ChosenFolders chosen;
    chosen.shareFolder = choice.shareFolder;
    if (!choice.homeArgument.isEmpty()) {
        // A folder named by the operator is used as it is: a missing database
        // there is refused when it is opened, never created.
        chosen.dataFolder = QDir(choice.homeArgument).absolutePath();
        return chosen;
    }
    if (isPortableFolder(choice.executableFolder)) {
        chosen.dataFolder = QDir(choice.executableFolder).absolutePath();
        return chosen;
    }
    if (choice.userFolder.isEmpty()) {
        chosen.error = QStringLiteral("找不到用户的数据文件夹，请用 --home 指定数据文件夹");
        return chosen;
    }
    chosen.dataFolder = QDir(choice.userFolder).absolutePath();
    const QString database = QDir(chosen.dataFolder).filePath(kDatabase);
    const QFileInfo existing(database);
    if (existing.exists() || existing.isSymLink())
        return chosen;  // opened (or refused) as it is
    const QString delivered = deliveredDatabaseIn(choice.shareFolder);
    if (!isPlainFile(delivered)) {
        chosen.error = QStringLiteral("找不到随程序提供的数据库 %1，无法在 %2 建立数据库。请重新安装 Qarnet，"
                                      "或用 --home 指定一个有数据库的数据文件夹。")
                           .arg(QDir::toNativeSeparators(delivered), QDir::toNativeSeparators(chosen.dataFolder));
        return chosen;
    }
    chosen.error = seedDatabase(delivered, database);
    chosen.seeded = chosen.error.isEmpty();
    return chosen;
}

bool takeHomeArgument(QStringList& arguments, QString* home, QString* error)
{
    if (arguments.isEmpty() || arguments.first() != QLatin1String("--home"))
        return true;
    if (arguments.size() < 2 || arguments.at(1).isEmpty()) {
        *error = QStringLiteral("--home 后面要写数据文件夹");
        return false;
    }
    *home = arguments.at(1);
    arguments = arguments.mid(2);
    return true;
}

ChosenFolders chooseFoldersForThisRun(const QString& homeArgument)
{
    const QString executableFolder = QCoreApplication::applicationDirPath();
    return chooseFolders({homeArgument, executableFolder, userDataFolder(), shareFolderBeside(executableFolder)});
}

}  // namespace qarnet
