// One start-up, timed from process start to the first idle moment of the
// event loop, for either a bare Qt main window or the Qarnet main window
// over a given application folder. Prints the milliseconds it took.
//
//   bench-startup-probe bare
//   bench-startup-probe bare-chinese     (one Chinese label: the CJK font is loaded too)
//   bench-startup-probe qarnet APP_FOLDER
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "mainwindow/main_window.h"
#include "store/app_state.h"
#include "ui/message_box_prompter.h"

int main(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool bare = args.value(1).startsWith(QLatin1String("bare"));
    std::unique_ptr<qarnet::AppState> state;
    std::unique_ptr<qarnet::MessageBoxPrompter> prompter;
    std::unique_ptr<QMainWindow> window;
    if (bare) {
        window = std::make_unique<QMainWindow>();
        window->setWindowTitle(QStringLiteral("Qarnet"));
        if (args.value(1) == QLatin1String("bare-chinese"))
            window->setCentralWidget(new QLabel(QStringLiteral("专家信息管理"), window.get()));
    } else {
        const qint64 appReady = clock.nsecsElapsed();
        state = std::make_unique<qarnet::AppState>(args.value(2), args.value(3));
        if (!state->db.open(state->databasePath()))
            return 1;
        const qint64 opened = clock.nsecsElapsed();
        prompter = std::make_unique<qarnet::MessageBoxPrompter>(nullptr);
        window = std::make_unique<qarnet::MainWindow>(*state, *prompter);
        if (qEnvironmentVariableIsSet("QARNET_BENCH_PHASES"))
            std::fprintf(stderr, "application %lld us, database %lld us, main window %lld us\n",
                         static_cast<long long>(appReady / 1000), static_cast<long long>((opened - appReady) / 1000),
                         static_cast<long long>((clock.nsecsElapsed() - opened) / 1000));
    }
    window->show();
    QTimer::singleShot(0, &app, [&] {
        std::printf("%lld\n", static_cast<long long>(clock.nsecsElapsed() / 1000));
        QCoreApplication::exit(0);
    });
    return app.exec();
}
