#include "page_catalogue.h"

#include <cstring>

namespace qarnet::pages {

const std::vector<PageSpec>& subRecordPageSpecs()
{
    static const std::vector<PageSpec> pages = {
        academicianPage(),       addressPage(),         educationPage(),
        trainingPage(),          professionalTitlePage(), administrativePostPage(),
        congressPage(),          academicOrganisationPage(), honourPage(),
        achievementSummaryPage(), familyPage(),         researchProjectPage(),
        conferencePage(),        achievementPage(),
    };
    return pages;
}

const PageSpec* pageSpec(int page)
{
    const auto& pages = subRecordPageSpecs();
    if (page < 1 || page > static_cast<int>(pages.size()))
        return nullptr;
    return &pages.at(page - 1);
}

const FieldSpec* fieldSpec(const PageSpec& page, const char* name)
{
    for (const FieldSpec& field : page.fields)
        if (std::strcmp(field.name, name) == 0)
            return &field;
    return nullptr;
}

}  // namespace qarnet::pages
