// The desktop application: the main window over the database of the data
// folder chosen at start-up (see data_folder.h).
#include <QApplication>
#include <QSettings>

#include "app/data_folder.h"
#include "app/qt_translation.h"
#include "app/window_memory.h"
#include "maintenance/database_upgrade.h"
#include "mainwindow/main_window.h"
#include "store/app_state.h"
#include "ui/message_box_prompter.h"
#include "ui/user_settings.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qarnet"));
    QApplication::setApplicationVersion(QStringLiteral(QARNET_VERSION));
    qarnet::installQtChineseTranslation(app);
    qarnet::MessageBoxPrompter prompter(nullptr);

    QStringList arguments = QApplication::arguments().mid(1);
    QString home;
    QString error;
    if (!qarnet::takeHomeArgument(arguments, &home, &error)) {
        prompter.information(error);
        return 2;
    }
    const qarnet::ChosenFolders folders = qarnet::chooseFoldersForThisRun(home);
    if (!folders.error.isEmpty()) {
        prompter.information(folders.error);
        return 1;
    }
    qarnet::AppState state(folders.dataFolder, folders.shareFolder);
    if (!state.db.open(state.databasePath(), &error)) {
        prompter.information(error);
        return 1;
    }
    qarnet::tellIfOlderLayout(state.db, prompter);

    const std::unique_ptr<QSettings> settings = qarnet::openUserSettings();
    qarnet::WindowMemory windowMemory(*settings);
    qarnet::MainWindow window(state, prompter);
    prompter.setParent(&window);
    window.show();
    return app.exec();
}
