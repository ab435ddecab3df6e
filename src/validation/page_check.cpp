/*
 * Runs a page's checks as chained steps over one shared result. A step on a box asks judges()
 * whether that box is still open, reads its text through the inputs' reader and leaves the outcome
 * to record(). That method keeps the first failure for the save and, when a report is attached,
 * appends to its list, which judges() searches in turn to learn which boxes have failed.
 */
#include "page_check.h"

namespace qarnet {

QString PageCheck::text(const char* box) const
{
    // Calling an empty std::function throws, hence the test; without a reader every box reads as
    // empty.
    return m_inputs.text ? m_inputs.text(QString::fromLatin1(box)) : QString();
}

bool PageCheck::judges(const char* box) const
{
    if (m_result.ok)
        return true;
    if (!m_inputs.report)
        return false;
    const QString name = QString::fromLatin1(box);
    for (const CheckResult& failure : m_inputs.report->failures)
        if (failure.focus == name)
            return false;
    return true;
}

void PageCheck::record(const CheckResult& result)
{
    if (result.ok)
        return;
    // then() runs its step without asking about a box, so a second failure on the same box is
    // dropped here. A failure without a box is not filtered.
    if (!result.focus.isEmpty() && !judges(result.focus.toLatin1().constData()))
        return;  // a report names each box once, by its first failure
    if (m_result.ok)
        m_result = result;
    if (m_inputs.report)
        m_inputs.report->failures.push_back(result);
}

CheckResult PageCheck::fail(const CheckResult& failure)
{
    // The return value is the first failure of the chain, which is the given one only if nothing
    // failed before.
    record(failure);
    return m_result;
}

PageCheck& PageCheck::failUnless(bool passed, const char* box, const char* message)
{
    if (!passed)
        record(CheckResult::fail(QString::fromUtf8(message), QString::fromLatin1(box)));
    return *this;
}

PageCheck& PageCheck::required(const char* box, const char* message)
{
    if (!judges(box))
        return *this;
    return failUnless(!text(box).isEmpty(), box, message);
}

PageCheck& PageCheck::date(const char* box)
{
    // Listed before judging, so the list also holds date boxes that are empty or have already
    // failed.
    if (m_inputs.report && m_inputs.report->listDateBoxes)
        m_inputs.report->dateBoxes << QString::fromLatin1(box);
    if (judges(box))
        record(checkDate(text(box), QString::fromLatin1(box)));
    return *this;
}

PageCheck& PageCheck::name(const char* box)
{
    if (judges(box))
        record(checkName(text(box), QString::fromLatin1(box)));
    return *this;
}

PageCheck& PageCheck::digits(const char* box, const char* message)
{
    if (!judges(box))
        return *this;
    // An empty text counts as digits, so a box that must be filled needs required() first.
    return failUnless(isDigits(text(box)), box, message);
}

PageCheck& PageCheck::digitsIfFilled(const char* box, const char* message)
{
    if (!judges(box))
        return *this;
    const QString value = text(box);
    return failUnless(value.isEmpty() || isDigits(value), box, message);
}

PageCheck& PageCheck::patternIfFilled(const char* box, FieldKind kind, const char* message)
{
    if (!judges(box))
        return *this;
    const QString value = text(box);
    return failUnless(value.isEmpty() || matchPattern(patternOf(kind), value), box, message);
}

}  // namespace qarnet
