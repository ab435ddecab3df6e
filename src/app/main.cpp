// The desktop application: the main window over the database of the folder
// the executable stands in.
#include <QApplication>
#include <QMessageBox>

#include "maintenance/database_upgrade.h"
#include "mainwindow/main_window.h"
#include "store/app_state.h"
#include "ui/message_box_prompter.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qarnet"));
    qarnet::AppState state(QCoreApplication::applicationDirPath());
    qarnet::MessageBoxPrompter prompter(nullptr);
    QString error;
    if (!state.db.open(state.databasePath(), &error)) {
        prompter.information(error);
        return 1;
    }
    qarnet::tellIfOlderLayout(state.db, prompter);
    qarnet::MainWindow window(state, prompter);
    prompter.setParent(&window);
    window.show();
    return app.exec();
}
