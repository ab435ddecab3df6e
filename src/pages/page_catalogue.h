#pragma once
// The descriptions of the fourteen sub-record pages, one function per page.
#include "page_description.h"

namespace qarnet::pages {

PageDescription academicianPage();            // 1  院士
PageDescription addressPage();                // 2  地址
PageDescription educationPage();              // 3  学习简历
PageDescription trainingPage();               // 4  培训
PageDescription professionalTitlePage();      // 5  专业技术职务
PageDescription administrativePostPage();     // 6  行政职务
PageDescription congressPage();               // 7  三会
PageDescription academicOrganisationPage();   // 8  学术组织
PageDescription honourPage();                 // 9  奖励或荣誉
PageDescription achievementSummaryPage();     // 10 业绩
PageDescription familyPage();                 // 11 家庭
PageDescription researchProjectPage();        // 12 科研项目
PageDescription conferencePage();             // 13 学术会议
PageDescription achievementPage();            // 14 重要成就

// The tab caption of page 0 to 14 of the main window (its table's caption);
// empty for any other index.
QString pageTabCaption(int page);

}  // namespace qarnet::pages
