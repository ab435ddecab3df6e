#include "sub_record_pages.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace qarnet {

namespace {
// Placeholder until the page engine lands: an empty page that does nothing.
class EmptyPage : public PageController {
public:
    explicit EmptyPage(QWidget* parent) : m_widget(new QWidget(parent)) {}
    QWidget* widget() override { return m_widget; }
    void clear() override {}
    void lockPage(bool) override {}
    bool listsNeedFilling() const override { return false; }
    void fillLists() override {}
    void show() override {}
    bool insertRecord() override { return true; }
    bool updateRecord() override { return true; }
    void deleteRecord() override {}

private:
    QWidget* m_widget;
};
}  // namespace

std::vector<std::unique_ptr<PageController>> createSubRecordPages(PageEnvironment& environment,
                                                                  QWidget* parent)
{
    Q_UNUSED(environment);
    std::vector<std::unique_ptr<PageController>> pages;
    for (int page = 1; page <= 14; ++page)
        pages.push_back(std::make_unique<EmptyPage>(parent));
    return pages;
}

}  // namespace qarnet
