/*
 * Sends a page index to that page's validator and offers a second mode that collects failures
 * instead of stopping at the first. The inputs' mutable report pointer switches the mode, so one
 * PageInputs must not be validated from two threads at once.
 */
#include "page_validation.h"

#include "page_check.h"

namespace qarnet {

CheckResult validateData(const PageInputs& inputs)
{
    using Validator = CheckResult (*)(const PageInputs&);
    // The position in this table is the page index, so the order must not change.
    static const Validator kPages[] = {
        validateBasicPage,       validateAcademicianPage, validateAddressPage,
        validateEducationPage,   validateTrainingPage,    validateTitlePage,
        validatePostPage,        validateCongressPage,    validateOrganisationPage,
        validateHonourPage,      validateAchievementSummaryPage, validateFamilyPage,
        validateProjectPage,     validateConferencePage,  validateAchievementPage,
    };
    constexpr int kPageCount = int(sizeof kPages / sizeof kPages[0]);
    if (inputs.page < 0 || inputs.page >= kPageCount)
        return CheckResult::pass();
    return kPages[inputs.page](inputs);
}

PageReport validateEveryCheck(const PageInputs& inputs, bool listDateBoxes)
{
    PageReport report;
    report.listDateBoxes = listDateBoxes;
    inputs.report = &report;
    validateData(inputs);
    // The report is a local of this call; a pointer left behind would send later checks of these
    // inputs into a dead object.
    inputs.report = nullptr;
    return report;
}

}  // namespace qarnet
