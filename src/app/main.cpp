// The desktop application: the main window over the database of the data
// folder chosen at start-up (see data_folder.h).
//
//   qarnet [--home DIR] [--check]
// --check starts as usual and exits with 0 once the main window is shown; a
// failure to start is written to standard error (exit 1) instead of a box.
#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <QSettings>
#include <QTimer>
#include <cstdio>

#include "app/data_folder.h"
#include "app/font_preparation.h"
#include "app/qt_translation.h"
#include "app/window_memory.h"
#include "maintenance/database_upgrade.h"
#include "mainwindow/main_window.h"
#include "store/app_state.h"
#include "ui/after_first_paint.h"
#include "ui/busy_wait_dialog.h"
#include "ui/deferred_icon_style.h"
#include "ui/message_box_prompter.h"
#include "ui/user_settings.h"

namespace {

// What --check uses instead of boxes: messages to standard error, every
// question declined.
class CheckPrompter : public qarnet::Prompter {
public:
    void information(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    bool question(const QString& text) override
    {
        information(text);
        return false;
    }
    QString openFile(const QString&, const QString&) override { return QString(); }
    QString saveFile(const QString&, const QString&, const QString&) override { return QString(); }
};

}  // namespace

int main(int argc, char** argv)
{
    // Every text of the window is Chinese: its fonts are chosen for Chinese,
    // with the simplified forms, whatever language the system runs in
    // (elsewhere the first font that has the characters may be a Japanese
    // one, and 户, 所 or 类 take Japanese forms). A language the user names for
    // fonts is kept. Read by the font configuration, so set before it starts.
    if (!qEnvironmentVariableIsSet("FC_LANG"))
        qputenv("FC_LANG", "zh-cn");
    // Made ready meanwhile on a thread of its own; the window's first text needs them.
    qarnet::FontPreparation fonts;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qarnet"));
    QApplication::setApplicationVersion(QStringLiteral(QARNET_VERSION));
    // The desktop finds the icon through the desktop entry; loading it into
    // the window here would cost the start-up a theme search.
    QGuiApplication::setDesktopFileName(QStringLiteral("qarnet"));
    QApplication::setStyle(new qarnet::DeferredIconStyle);
    fonts.applicationReady();
    const auto fontsDone = qScopeGuard([&fonts] { fonts.wait(); });  // before the application ends
    qarnet::installQtChineseTranslation(app);
    QStringList arguments = QApplication::arguments().mid(1);
    const bool check = arguments.removeAll(QStringLiteral("--check")) > 0;
    qarnet::MessageBoxPrompter boxes(nullptr);
    CheckPrompter checkPrompter;
    qarnet::Prompter& prompter = check ? static_cast<qarnet::Prompter&>(checkPrompter) : boxes;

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
    qarnet::BusyWaitDialog busyWait;
    state.db.setBusyWait(qarnet::kWindowBusyWaitSeconds, &busyWait);
    if (!state.db.open(state.databasePath(), &error)) {
        prompter.information(error);
        // Busy is not foreign: the window opens, and each command tries again.
        if (!state.db.isBusy())
            return 1;
    }
    // A damaged file is told as soon as the window is up, and found before
    // any write if that comes first; it then refuses every write.
    state.db.checkBeforeFirstWrite(qarnet::kQuickCheckAtStartUpBytes);
    const auto tellDamage = [&] {
        if (const QString damage = state.db.runPendingCheck(); !damage.isEmpty())
            prompter.information(damage);
    };
    qarnet::tellIfOlderLayout(state.db, prompter);

    const std::unique_ptr<QSettings> settings = qarnet::openUserSettings();
    qarnet::WindowMemory windowMemory(*settings);
    qarnet::MainWindow window(state, prompter);
    boxes.setParent(&window);
    busyWait.setParent(&window);
    window.show();
    qarnet::afterFirstPaint(&window, tellDamage);
    if (check) {
        QTimer::singleShot(0, &app, [&] {
            tellDamage();
            std::fprintf(stderr, "Qarnet 已启动，数据文件夹：%s\n", qPrintable(QDir::toNativeSeparators(state.dataDir)));
            QCoreApplication::exit(window.isVisible() ? 0 : 1);
        });
    }
    return app.exec();
}
