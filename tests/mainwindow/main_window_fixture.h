#pragma once
// A main window over a fresh copy of the delivered application folder, with
// a scripted prompter, and small helpers to drive it by objectName.
#include <QAction>
#include <QMenu>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "app_folder.h"
#include "mainwindow/main_window.h"
#include "scripted_prompter.h"
#include "store/app_state.h"
#include "ui/code_list.h"

namespace qarnet::testing {

class MainWindowFixture {
public:
    explicit MainWindowFixture(const QString& appDir = QString())
        : state(appDir.isEmpty() ? folder.path() : appDir, folder.sharePath())
    {
        QString error;
        opened = state.db.open(state.databasePath(), &error);
        if (opened)
            window = std::make_unique<MainWindow>(state, prompter);
    }

    QAction* action(const QString& name) const { return window->findChild<QAction*>(name); }
    // Fires a menu item, after checking that it exists and is enabled.
    bool trigger(const QString& name)
    {
        QAction* found = action(name);
        if (!found || !found->isEnabled())
            return false;
        found->trigger();
        return true;
    }
    QLineEdit* box(const QString& name) const { return window->findChild<QLineEdit*>(name); }
    CodeList* list(const QString& name) const { return window->findChild<CodeList*>(name); }
    QTabWidget* tabs() const { return window->findChild<QTabWidget*>(QStringLiteral("SSTab1")); }
    void type(const QString& name, const QString& text) { box(name)->setText(text); }
    void choose(const QString& name, const QString& item) { list(name)->setShownText(item); }

    // The few inputs page 0 needs to pass its checks.
    void fillBasicPage(const QString& name)
    {
        choose(QStringLiteral("comA01F98"), QString::fromUtf8("01--两院院士"));
        type(QStringLiteral("txtA0101"), name);
        choose(QStringLiteral("comA0104"), QString::fromUtf8("1--男性"));
        type(QStringLiteral("txtA0107"), QStringLiteral("19650312"));
    }
    // Adds and saves an expert through the menus; returns its key.
    qint64 addExpert(const QString& name)
    {
        trigger(QStringLiteral("mnuAddnew"));
        fillBasicPage(name);
        trigger(QStringLiteral("mnuSave"));
        return state.currentExpertKey;
    }
    int count(const QString& sql, const QVariantList& values = {})
    {
        return state.db.scalar(sql, values).value().toInt();
    }

    AppFolder folder;
    AppState state;
    ScriptedPrompter prompter;
    std::unique_ptr<MainWindow> window;
    bool opened = false;
};

}  // namespace qarnet::testing
