/*
 * Turns each page description into a SubRecordPage over one shared environment and keeps their
 * order, so index 0 of the result serves page 1.
 */
#include "create_sub_record_pages.h"

#include "page_description.h"
#include "sub_record_page.h"

namespace qarnet {

std::vector<std::unique_ptr<PageController>> createSubRecordPages(PageEnvironment& environment,
                                                                  QWidget* parent)
{
    std::vector<std::unique_ptr<PageController>> pages;
    for (const pages::PageDescription& page : pages::subRecordPageDescriptions())
        pages.push_back(std::make_unique<pages::SubRecordPage>(page, environment, parent));
    return pages;
}

}  // namespace qarnet
