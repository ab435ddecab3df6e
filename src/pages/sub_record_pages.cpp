/*
 * Builds one page for each entry of subRecordPageSpecs(), in that order; every page keeps its own
 * copy of the environment and takes the same parent.
 */
#include "sub_record_pages.h"

#include "page_spec.h"
#include "sub_record_page.h"

namespace qarnet {

std::vector<std::unique_ptr<PageController>> createSubRecordPages(PageEnvironment& environment,
                                                                  QWidget* parent)
{
    std::vector<std::unique_ptr<PageController>> pages;
    for (const pages::PageSpec& spec : pages::subRecordPageSpecs())
        pages.push_back(std::make_unique<pages::SubRecordPage>(spec, environment, parent));
    return pages;
}

}  // namespace qarnet
