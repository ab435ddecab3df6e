#pragma once
// Form1: the main window with its menus, toolbar, fifteen pages and the edit
// state that decides which commands are allowed.
#include <QMainWindow>
#include <memory>
#include <vector>

#include "ui/edit_state.h"
#include "ui/editor_host.h"
#include "ui/page_controller.h"

class QAction;
class QTabWidget;
class QToolBar;

namespace qarnet {

struct AppState;
class BasicPage;
class Prompter;

class MainWindow : public QMainWindow, public EditorHost {
    Q_OBJECT
public:
    MainWindow(AppState& state, Prompter& prompter, QWidget* parent = nullptr);
    ~MainWindow() override;

    // EditorHost
    AppState& state() override { return m_state; }
    Prompter& prompter() override { return m_prompter; }
    QWidget* hostWindow() override { return this; }
    bool isEditing() const override { return m_edit.editing; }
    void openExpert(qint64 key) override;
    void clearShownPage() override { clear(); }
    void forgetCurrentExpert() override;

    const EditState& editState() const { return m_edit; }
    int currentPage() const;
    // A page switch from code, with the same steps as the operator's click.
    void showPage(int page) override;
    void selectRecord(const QString& key) override;
    // Empties / locks the inputs of the page shown.
    void clear();
    void lockPage(bool locked);
    PageController* page(int index) const;

    // The five record commands (menu and toolbar run the same handlers).
    void addCommand();
    void modifyCommand();
    void saveCommand();     // validates, then addnewRec or modifyRec
    void cancelCommand();
    void deleteCommand();

    // The title while an expert is current: "Qarnet-当前专家" + name.
    void setExpertTitle(const QString& name);
    // Cuts the title before a "-" that stands after its first character.
    void restorePlainTitle();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildPages();
    void onPageChanged(int page);
    void loadPage(int page);
    void setEditing(bool editing);
    bool validateShownPage();
    // The save's insert and update: the page shown writes its inputs.
    bool addnewRec();
    bool modifyRec();
    void deleteExpert();
    QAction* action(const QString& objectName) const;

    AppState& m_state;
    Prompter& m_prompter;
    EditState m_edit;
    QTabWidget* m_tabs = nullptr;
    QToolBar* m_toolbar = nullptr;
    BasicPage* m_basicPage = nullptr;
    std::unique_ptr<PageController> m_basicController;
    std::vector<std::unique_ptr<PageController>> m_subPages;
    int m_shownPage = 0;
    bool m_revertingPage = false;
};

}  // namespace qarnet
