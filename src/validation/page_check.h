#pragma once
// A page's checks run as a chain in their fixed order: the first failing step
// keeps its message and box, and every later step is skipped.
#include "field_checks.h"
#include "page_validation.h"

namespace qarnet {

class PageCheck {
public:
    explicit PageCheck(const PageInputs& inputs) : m_inputs(inputs) {}

    // The box's text as the window reads it; "" when no reader is given.
    QString text(const char* box) const;

    // Fails when the box's text is exactly empty (a blank is not empty).
    PageCheck& required(const char* box, const char* message);
    PageCheck& date(const char* box);  // an empty box passes
    PageCheck& name(const char* box);
    PageCheck& digits(const char* box, const char* message);
    PageCheck& digitsIfFilled(const char* box, const char* message);
    PageCheck& patternIfFilled(const char* box, FieldKind kind, const char* message);
    // Any other step, run only while no earlier step has failed (or, for a
    // report, while the box it names has not failed).
    template <typename Step>
    PageCheck& then(Step step)
    {
        if (m_result.ok || m_inputs.report)
            record(step());
        return *this;
    }
    // A failure found outside the chain (a check of the page as a whole).
    CheckResult fail(const CheckResult& failure);

    const PageInputs& inputs() const { return m_inputs; }
    CheckResult result() const { return m_result; }

private:
    PageCheck& failUnless(bool passed, const char* box, const char* message);
    // Whether a step on `box` runs: always before the first failure; for a
    // report, as long as that box has not failed.
    bool judges(const char* box) const;
    void record(const CheckResult& result);

    const PageInputs& m_inputs;
    CheckResult m_result;
};

// The checks of each page of the main window, by page index.
CheckResult validateBasicPage(const PageInputs& inputs);          // 0
CheckResult validateAcademicianPage(const PageInputs& inputs);    // 1
CheckResult validateAddressPage(const PageInputs& inputs);        // 2
CheckResult validateEducationPage(const PageInputs& inputs);      // 3
CheckResult validateTrainingPage(const PageInputs& inputs);       // 4
CheckResult validateTitlePage(const PageInputs& inputs);          // 5
CheckResult validatePostPage(const PageInputs& inputs);           // 6
CheckResult validateCongressPage(const PageInputs& inputs);       // 7
CheckResult validateOrganisationPage(const PageInputs& inputs);   // 8
CheckResult validateHonourPage(const PageInputs& inputs);         // 9
CheckResult validateAchievementSummaryPage(const PageInputs& inputs);  // 10
CheckResult validateFamilyPage(const PageInputs& inputs);         // 11
CheckResult validateProjectPage(const PageInputs& inputs);        // 12
CheckResult validateConferencePage(const PageInputs& inputs);     // 13
CheckResult validateAchievementPage(const PageInputs& inputs);    // 14

}  // namespace qarnet
