#pragma once
// A shown main window over a fresh copy of the delivered application folder
// with one expert current, and helpers that drive the sub-record pages the
// way the operator does: menus, typed inputs, chosen items, grid clicks.
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <memory>

#include "app_folder.h"
#include "mainwindow/main_window.h"
#include "scripted_prompter.h"
#include "store/app_state.h"
#include "ui/code_list.h"
#include "ui/input_access.h"

namespace qarnet::testing {

class PageFixture {
public:
    PageFixture() : state(folder.path(), folder.sharePath())
    {
        opened = state.db.open(state.databasePath());
        if (!opened)
            return;
        window = std::make_unique<MainWindow>(state, prompter);
        window->resize(1366, 768);
        window->show();
        exposed = QTest::qWaitForWindowExposed(window.get());
    }

    // Adds an expert on page 0 through the menus; it becomes current.
    qint64 addExpert(const QString& name = QString::fromUtf8("张三"))
    {
        trigger("mnuAddnew");
        choose("comA01F98", QString::fromUtf8("01--两院院士"));
        type("txtA0101", name);
        choose("comA0104", QString::fromUtf8("1--男性"));
        type("txtA0107", QStringLiteral("19650312"));
        trigger("mnuSave");
        prompter.reset();
        return state.currentExpertKey;
    }

    bool trigger(const char* name)
    {
        QAction* found = window->findChild<QAction*>(QLatin1String(name));
        if (!found || !found->isEnabled())
            return false;
        found->trigger();
        return true;
    }
    bool editing() const { return state.db.isOpen() && window->editState().editing; }
    void showPage(int page) { window->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(page); }

    template <typename T>
    T* find(const QString& name) const { return window->findChild<T*>(name); }
    QTableWidget* grid(const QString& name) const { return find<QTableWidget>(name); }
    // The grid of the page shown.
    QTableWidget* shownGrid() const
    {
        for (QTableWidget* candidate : window->findChildren<QTableWidget*>())
            if (candidate->isVisible() && candidate->objectName().startsWith(QLatin1String("MSFlexGrid")))
                return candidate;
        return nullptr;
    }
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

    QVariant scalar(const QString& sql, const QVariantList& values = {})
    {
        return state.db.scalar(sql, values).value();
    }
    int count(const QString& table, const QString& expertColumn)
    {
        return scalar(QStringLiteral("select count(*) from %1 where %2 = ?").arg(table, expertColumn),
                      {state.currentExpertKey}).toInt();
    }

    AppFolder folder;
    AppState state;
    ScriptedPrompter prompter;
    std::unique_ptr<MainWindow> window;
    bool opened = false;
    bool exposed = false;
};

}  // namespace qarnet::testing
