#pragma once
// Form2 "专家信息查询": ten condition tabs, the paged result grid, and the
// double-click that chooses an expert for the main window.
#include <QDialog>
#include <QHash>
#include <optional>

#include "query_builder.h"
#include "result_pages.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace qarnet {

class CodeList;
class EditorHost;
class RecordGrid;

class QueryWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPageSize = 50;

    QueryWindow(EditorHost& host, QWidget* parent = nullptr);

    // Shows condition tab `tab` and prepares it (also when it is shown already).
    void selectTab(int tab);
    // The expert chosen by a double-click, once the window has closed on it.
    std::optional<qint64> chosenExpert() const { return m_chosen; }
    // The texts of every box and list, by objectName.
    QueryBoxTexts boxTexts() const;

    int currentPage() const { return m_currentPage; }
    int pageCount() const { return m_pageCount; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildConditionTab(int tab);
    void buildResultFrame(QWidget* frame);
    QLineEdit* textBox(const char* name);
    CodeList* list(const char* name);

    void prepareTab(int tab);
    void runQuery();
    void showResultPage();
    void goToPage(int page);
    void clearResult();
    void openRow(int row);
    void reduceGridToHeadings();
    void setPagingButtons(const PagingButtons& buttons);

    EditorHost& m_host;
    QTabWidget* m_tabs = nullptr;
    QLabel* m_countLabel = nullptr;
    RecordGrid* m_grid = nullptr;
    QPushButton* m_first = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_last = nullptr;
    QPushButton* m_export = nullptr;
    QHash<QString, QLineEdit*> m_texts;
    QHash<QString, CodeList*> m_lists;

    ExpertQuery m_currentQuery = ExpertQuery::none();
    int m_currentPage = 1;
    int m_pageCount = 0;
    int m_pageSize = kPageSize;
    std::optional<qint64> m_chosen;
};

}  // namespace qarnet
