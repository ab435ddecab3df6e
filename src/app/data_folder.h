#pragma once
// Where a run keeps its data and finds its read-only files, chosen once at
// start-up by both executables:
//   1. `--home DIR` when given;
//   2. the executable's own folder when it holds data/zjcj.db and is writable
//      (a portable copy, e.g. on a USB stick);
//   3. otherwise the user's data folder (~/.local/share/Qarnet), which on the
//      first start receives a copy of the delivered database.
// The share folder (delivered database, resource/) is ../share/qarnet beside
// the executable, in the build tree as in an installation.
#include <QString>
#include <QStringList>

namespace qarnet {

// What the choice depends on; main() fills it from the process, tests from
// temporary folders.
struct FolderChoice {
    QString homeArgument;      // the DIR of --home; empty when not given
    QString executableFolder;  // the folder of the running executable
    QString userFolder;        // the user's data folder
    QString shareFolder;       // the installed (or build tree's) share folder
};

struct ChosenFolders {
    QString dataFolder;
    QString shareFolder;
    QString error;  // a Chinese message when no usable data folder was found
    bool seeded = false;  // the delivered database was copied in just now
};

ChosenFolders chooseFolders(const FolderChoice& choice);

// ../share/qarnet beside `executableFolder`.
QString shareFolderBeside(const QString& executableFolder);
// The user's data folder of this platform (QStandardPaths::AppDataLocation
// of the application "Qarnet").
QString userDataFolder();
// The delivered database in a share folder.
QString deliveredDatabaseIn(const QString& shareFolder);

// Takes `--home DIR` off the front of `arguments` (after the program name is
// gone). False, with a Chinese message in `error`, when DIR is missing.
bool takeHomeArgument(QStringList& arguments, QString* home, QString* error);

// The choice for the running process (QCoreApplication must exist).
ChosenFolders chooseFoldersForThisRun(const QString& homeArgument);

}  // namespace qarnet
