#pragma once
// frmDataCheck "数据检查": the findings of the data check and, on a second
// tab, the experts that are probably one person. A double-click chooses an
// expert (and the page that shows the finding) for the main window.
#include <QDialog>
#include <optional>

#include "duplicate_finder.h"
#include "report_files.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace qarnet {
class EditorHost;
}

namespace qarnet::quality {

class FindingFilter;
class FindingModel;

struct ChosenExpert {
    qint64 key = 0;
    int page = 0;
    QString record;  // the id or sequence number of the record on that page; "" for none
};

class DataCheckWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFindingsTab = 0;
    static constexpr int kDuplicatesTab = 1;

    DataCheckWindow(EditorHost& host, QWidget* parent = nullptr);
    ~DataCheckWindow() override;

    // Runs the check and the finder for the unit chosen in comUnit.
    void runCheck();
    // Saves the list of the tab shown, as shown (filtered and sorted), where
    // the operator chooses (suggested: the folder 数据检查 of the data
    // folder); tells where. Returns the path, or "" when nothing was written
    // (cancelled, or failed with the reason shown).
    QString saveShownList(ReportFormat format);

    std::optional<ChosenExpert> chosenExpert() const { return m_chosen; }

private:
    void buildFindingsTab(QWidget* tab);
    void buildDuplicatesTab(QWidget* tab);
    void fillUnits();
    void showCounts();
    void showDuplicates();
    void updateShownCount();
    void openFinding(const QModelIndex& index);
    void openDuplicate(int row);
    QList<QStringList> shownRows() const;

    EditorHost& m_host;
    QComboBox* m_unit = nullptr;
    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_filterText = nullptr;
    QTableWidget* m_counts = nullptr;
    QTableView* m_findings = nullptr;
    QLabel* m_findingsLabel = nullptr;
    QTableWidget* m_duplicates = nullptr;
    QLabel* m_duplicatesLabel = nullptr;
    FindingModel* m_model = nullptr;
    FindingFilter* m_filter = nullptr;
    qint64 m_expertsChecked = 0;
    DuplicateOutcome m_duplicateOutcome;
    std::vector<qint64> m_duplicateKeys;  // by row of gridDuplicates
    std::optional<ChosenExpert> m_chosen;
};

}  // namespace qarnet::quality
