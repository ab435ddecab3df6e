#pragma once
// The main window, shown, over a fresh copy of the delivered application
// folder (or the folder given) with a scripted prompter, and helpers that
// drive it the way the operator does: menus by objectName, typed inputs,
// chosen items, grid clicks, modal windows.
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <memory>
#include <type_traits>

#include "app_folder.h"
#include "mainwindow/main_window.h"
#include "modal_step.h"
#include "scripted_prompter.h"
#include "store/app_state.h"
#include "ui/code_list.h"
#include "ui/input_access.h"

namespace qarnet::testing {

class MainWindowFixture {
public:
    explicit MainWindowFixture(const QString& appDir = QString())
        : state(appDir.isEmpty() ? folder.path() : appDir, folder.sharePath())
    {
        QString error;
        opened = state.db.open(state.databasePath(), &error);
        if (!opened)
            return;
        window = std::make_unique<MainWindow>(state, prompter);
        window->resize(1366, 768);
        window->show();
        exposed = QTest::qWaitForWindowExposed(window.get());
    }

    // Menus, toolbar buttons and pages.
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
    bool trigger(const char* name) { return trigger(QLatin1String(name)); }
    // Fires a menu item that opens the modal window `windowName` (of type W)
    // and runs `step` on it while it is shown; false when no such window came.
    template<typename W = QDialog>
    bool triggerModal(const char* name, const QString& windowName,
                      const std::type_identity_t<std::function<void(W*)>>& step)
    {
        const auto seen = whenModalShown<W>(windowName, step, Modal::Optional);
        if (QAction* found = action(QLatin1String(name)))
            found->trigger();
        // A window refused never ran the step; let the queued step go.
        QCoreApplication::processEvents();
        return *seen;
    }
    QTabWidget* tabs() const { return window->findChild<QTabWidget*>(QStringLiteral("SSTab1")); }
    void showPage(int page) { tabs()->setCurrentIndex(page); }
    bool editing() const { return state.db.isOpen() && window->editState().editing; }

    // Inputs by objectName.
    template<typename T> T* find(const QString& name) const { return window->findChild<T*>(name); }
    QLineEdit* box(const QString& name) const { return find<QLineEdit>(name); }
    CodeList* list(const QString& name) const { return find<CodeList>(name); }
    void type(const QString& name, const QString& text) { setInputText(window.get(), name, text); }
    void type(const char* name, const QString& text) { type(QLatin1String(name), text); }
    // Chooses an item as the operator does, so the list's click handler runs;
    // a text that is no item is typed instead.
    void choose(const QString& name, const QString& item)
    {
        CodeList* target = list(name);
        const int index = target->findText(item);
        if (index < 0) {
            target->setShownText(item);
            return;
        }
        target->setCurrentIndex(index);
        emit target->activated(index);
    }
    void choose(const char* name, const QString& item) { choose(QLatin1String(name), item); }
    // Sets an input by its kind: a list is chosen, the rest typed.
    void enter(const QString& name, const QString& text)
    {
        if (list(name) && !text.isEmpty())
            choose(name, text);
        else
            type(name, text);
    }
    QString text(const QString& name) const { return inputText(window.get(), name); }

    // Grids.
    QTableWidget* grid(const QString& name) const { return find<QTableWidget>(name); }
    // The grid of the page shown.
    QTableWidget* shownGrid() const
    {
        for (QTableWidget* candidate : window->findChildren<QTableWidget*>())
            if (candidate->isVisible() && candidate->objectName().startsWith(QLatin1String("MSFlexGrid")))
                return candidate;
        return nullptr;
    }
    // A mouse click on data row `row` of a grid.
    void clickRow(QTableWidget* table, int row)
    {
        table->scrollToItem(table->item(row, 0));
        const QRect cell = table->visualItemRect(table->item(row, table->columnCount() - 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QStringList rowTexts(QTableWidget* table, int row, int from = 0) const
    {
        QStringList texts;
        for (int column = from; column < table->columnCount(); ++column)
            texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
        return texts;
    }
    QStringList captions(QTableWidget* table) const
    {
        QStringList texts;
        for (int column = 0; column < table->columnCount(); ++column)
            texts << table->horizontalHeaderItem(column)->text();
        return texts;
    }

    // The few inputs page 0 needs to pass its checks.
    void fillBasicPage(const QString& name)
    {
        choose(QStringLiteral("comA01F98"), QString::fromUtf8("01--两院院士"));
        type(QStringLiteral("txtA0101"), name);
        choose(QStringLiteral("comA0104"), QString::fromUtf8("1--男性"));
        type(QStringLiteral("txtA0107"), QStringLiteral("19650312"));
    }
    // Adds and saves an expert on page 0 through the menus, which makes it
    // current; returns its key. The save's messages stay in the prompter.
    qint64 addExpert(const QString& name = QString::fromUtf8("张三"))
    {
        trigger(QStringLiteral("mnuAddnew"));
        fillBasicPage(name);
        trigger(QStringLiteral("mnuSave"));
        return state.currentExpertKey;
    }

    // The database.
    QVariant scalar(const QString& sql, const QVariantList& values = {})
    {
        return state.db.scalar(sql, values).value_or(QVariant());
    }
    int count(const QString& sql, const QVariantList& values = {}) { return scalar(sql, values).toInt(); }
    // The current expert's rows of a table.
    int rowsOfExpert(const QString& table, const QString& expertColumn)
    {
        return count(QStringLiteral("select count(*) from %1 where %2 = ?").arg(table, expertColumn),
                     {state.currentExpertKey});
    }

    AppFolder folder;
    AppState state;
    ScriptedPrompter prompter;
    std::unique_ptr<MainWindow> window;
    bool opened = false;
    bool exposed = false;
};

}  // namespace qarnet::testing
