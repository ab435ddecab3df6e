#pragma once
// The descriptions of the fourteen sub-record pages, one function per page.
#include "page_spec.h"

namespace qarnet::pages {

PageSpec academicianPage();            // 1  院士
PageSpec addressPage();                // 2  地址
PageSpec educationPage();              // 3  学习简历
PageSpec trainingPage();               // 4  培训
PageSpec professionalTitlePage();      // 5  专业技术职务
PageSpec administrativePostPage();     // 6  行政职务
PageSpec congressPage();               // 7  三会
PageSpec academicOrganisationPage();   // 8  学术组织
PageSpec honourPage();                 // 9  奖励或荣誉
PageSpec achievementSummaryPage();     // 10 业绩
PageSpec familyPage();                 // 11 家庭
PageSpec researchProjectPage();        // 12 科研项目
PageSpec conferencePage();             // 13 学术会议
PageSpec achievementPage();            // 14 重要成就

}  // namespace qarnet::pages
