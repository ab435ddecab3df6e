// Renders every page of the main window, with one sample expert, into PNG
// files, so that layouts can be looked at without a display.
//
//   page-screens DATA_FOLDER OUTPUT_FOLDER    (run with QT_QPA_PLATFORM=offscreen)
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QInputMethodEvent>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "mainwindow/main_window.h"
#include "query/query_window.h"
#include "store/app_state.h"
#include "ui/code_list.h"
#include "ui/message_box_prompter.h"
#include "ui/prompter.h"

namespace {
class SilentPrompter : public qarnet::Prompter {
public:
    void information(const QString&) override {}
    bool question(const QString&) override { return true; }
    QString openFile(const QString&, const QString&) override { return QString(); }
    QString saveFile(const QString&, const QString&, const QString&) override { return QString(); }
};
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    qarnet::AppState state(args.at(1), QStringLiteral(QARNET_SHARE_DIR));
    if (!state.db.open(state.databasePath()))
        return 1;
    SilentPrompter prompter;
    qarnet::MainWindow window(state, prompter);
    window.resize(1366, 740);
    window.show();
    QDir().mkpath(args.at(2));
    const QVariant key = state.db.scalar(QStringLiteral("select min(a0100) from zja01")).value();
    if (key.isValid() && !key.isNull())
        window.openExpert(key.toLongLong());
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        app.processEvents();
        window.grab().save(QDir(args.at(2)).filePath(QStringLiteral("page-%1.png").arg(page, 2, 10, QLatin1Char('0'))));
    }
    // The lists' popups, which grab() of the window leaves out: a completion
    // on page 0 while adding, and a drop-down.
    tabs->setCurrentIndex(0);
    if (QAction* add = window.findChild<QAction*>(QStringLiteral("mnuAddnew")))
        add->trigger();
    window.activateWindow();
    if (auto* place = window.findChild<qarnet::CodeList*>(QStringLiteral("comA0111"))) {
        place->setFocus();
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("朝阳"));
        QCoreApplication::sendEvent(place, &typed);
        app.processEvents();
        if (QWidget* popup = place->completer()->popup(); popup->isVisible())
            popup->grab().save(QDir(args.at(2)).filePath(QStringLiteral("popup-completion.png")));
        place->completer()->popup()->hide();
    }
    if (auto* party = window.findChild<qarnet::CodeList*>(QStringLiteral("comA0141A"))) {
        party->showPopup();
        app.processEvents();
        party->view()->window()->grab().save(QDir(args.at(2)).filePath(QStringLiteral("popup-list.png")));
        party->hidePopup();
    }
    // A message box as the desktop shows it.
    qarnet::MessageBoxPrompter boxes(&window);
    QTimer::singleShot(0, &app, [&app, &args] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            app.processEvents();
            box->grab().save(QDir(args.at(2)).filePath(QStringLiteral("message-box.png")));
            box->close();
        }
    });
    boxes.information(QStringLiteral("增加基本信息完成"));

    // The query window on each of its condition tabs, after a query for everyone.
    qarnet::QueryWindow query(window, &window);
    query.resize(1100, 700);
    query.show();
    for (int tab = 0; tab < 10; ++tab) {
        query.selectTab(tab);
        if (auto* run = query.findChild<QPushButton*>(QStringLiteral("Command1")))
            run->click();
        app.processEvents();
        query.grab().save(QDir(args.at(2)).filePath(QStringLiteral("query-%1.png").arg(tab)));
    }
    return 0;
}
