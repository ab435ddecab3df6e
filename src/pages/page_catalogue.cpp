/*
 * Holds the one ordered list of page descriptions and the lookups over it by page number, input
 * name and table. Captions and expert columns are not kept here but fetched from the expert
 * tables, and an unknown page or name yields nullptr or an empty text.
 */
#include "page_catalogue.h"

#include <cstring>

#include "store/expert_tables.h"

namespace qarnet::pages {

const std::vector<PageDescription>& subRecordPageDescriptions()
{
    // Built once, on the first call, so the pointers handed out below stay valid. Position is the
    // page number less one: page 3 is at index 2, so the order must match each .page value.
    static const std::vector<PageDescription> pages = {
        academicianPage(),       addressPage(),         educationPage(),
        trainingPage(),          professionalTitlePage(), administrativePostPage(),
        congressPage(),          academicOrganisationPage(), honourPage(),
        achievementSummaryPage(), familyPage(),         researchProjectPage(),
        conferencePage(),        achievementPage(),
    };
    return pages;
}

const PageDescription* pageDescription(int page)
{
    const auto& pages = subRecordPageDescriptions();
    if (page < 1 || page > static_cast<int>(pages.size()))
        return nullptr;
    return &pages.at(page - 1);
}

QString pageTabCaption(int page)
{
    // Page 0 has no description; its caption comes from the first expert table.
    if (page == 0)
        return expertTables().first().caption;
    const PageDescription* description = pageDescription(page);
    const ExpertTable* table = description ? expertTable(QString::fromUtf8(description->table)) : nullptr;
    return table ? table->caption : QString();
}

const FieldDescription* fieldDescription(const PageDescription& page, const char* name)
{
    // Uses strcmp because == on two const char* would compare addresses.
    for (const FieldDescription& field : page.fields)
        if (std::strcmp(field.name, name) == 0)
            return &field;
    return nullptr;
}

QString expertColumn(const PageDescription& page)
{
    const ExpertTable* table = expertTable(QString::fromUtf8(page.table));
    return table ? table->expertColumn : QString();
}

}  // namespace qarnet::pages
