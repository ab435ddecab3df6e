#include "page_catalogue.h"

#include <cstring>

#include "store/expert_tables.h"

namespace qarnet::pages {

const std::vector<PageDescription>& subRecordPageDescriptions()
{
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

const char* pageTabCaption(int page)
{
    static const char* const kCaptions[15] = {
        "基本", "院士", "地址", "学习简历", "培训", "专业技术职务", "行政职务", "三会",
        "学术组织", "奖励或荣誉", "业绩", "家庭", "科研项目", "学术会议", "重要成就",
    };
    return page >= 0 && page < 15 ? kCaptions[page] : "";
}

const FieldDescription* fieldDescription(const PageDescription& page, const char* name)
{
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
