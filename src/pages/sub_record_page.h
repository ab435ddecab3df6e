#pragma once
// The engine of a sub-record page: builds the page from its description and
// runs its show, row click, insert, update and delete.
#include <QHash>
#include <QObject>

#include "page_form.h"
#include "page_statements.h"
#include "create_sub_record_pages.h"
#include "sub_record_table.h"
#include "page_description.h"
#include "ui/page_controller.h"

class QTableWidget;

namespace qarnet {
class CodeList;
}

namespace qarnet::pages {

class SubRecordPage : public QObject, public PageController {
    Q_OBJECT
public:
    SubRecordPage(const PageDescription& page, PageEnvironment& environment, QWidget* parent);

    QWidget* widget() override { return m_root; }
    void clear() override;
    void lockPage(bool locked) override;
    bool listsNeedFilling() const override;
    void fillLists() override;
    void show() override;
    bool insertRecord() override;
    bool updateRecord() override;
    void deleteRecord() override;
    // A modify of a family member keeps the sequence number that names the row.
    void beginEdit(bool adding) override;
    void endEdit() override;
    void selectRecord(const QString& key) override;

    const PageDescription& page() const { return m_page; }
    QTableWidget* grid() const { return widgets().grid; }
    // The Click of the grid on data row `row` (0 = the first record).
    void rowClicked(int row);

private:
    QString inputText(const char* name) const;
    void setInputText(const char* name, const QString& text);
    CodeList* list(const char* name) const;
    void loadListByText(CodeList* list, const QString& text);
    void showList();
    void showRecord();
    void loadStoredColumns();
    bool writeRecord(bool adding);
    // The row a modify or delete names: the selected id, or the sequence number typed.
    QString rowKey() const;
    bool reportFailure(const TableOutcome& outcome, const QString& failure);
    bool deleteAllowed() const;
    void resetSelection();

    PageWidgets& widgets() const;

    const PageDescription& m_page;
    PageEnvironment m_env;  // a copy: the references inside outlive the caller's struct
    SubRecordTable m_table;
    QWidget* m_root;
    mutable PageWidgets m_widgets;
};

}  // namespace qarnet::pages
