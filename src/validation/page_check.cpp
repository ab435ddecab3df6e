#include "page_check.h"

namespace qarnet {

QString PageCheck::text(const char* box) const
{
    return m_inputs.text ? m_inputs.text(QString::fromLatin1(box)) : QString();
}

PageCheck& PageCheck::failUnless(bool passed, const char* box, const char* message)
{
    if (!passed)
        m_result = CheckResult::fail(QString::fromUtf8(message), QString::fromLatin1(box));
    return *this;
}

PageCheck& PageCheck::required(const char* box, const char* message)
{
    if (!m_result.ok)
        return *this;
    return failUnless(!text(box).isEmpty(), box, message);
}

PageCheck& PageCheck::date(const char* box)
{
    return then([&] { return checkDate(text(box), QString::fromLatin1(box)); });
}

PageCheck& PageCheck::name(const char* box)
{
    return then([&] { return checkName(text(box), QString::fromLatin1(box)); });
}

PageCheck& PageCheck::digits(const char* box, const char* message)
{
    if (!m_result.ok)
        return *this;
    return failUnless(isDigits(text(box)), box, message);
}

PageCheck& PageCheck::digitsIfFilled(const char* box, const char* message)
{
    if (!m_result.ok)
        return *this;
    const QString value = text(box);
    return failUnless(value.isEmpty() || isDigits(value), box, message);
}

PageCheck& PageCheck::patternIfFilled(const char* box, FieldKind kind, const char* message)
{
    if (!m_result.ok)
        return *this;
    const QString value = text(box);
    return failUnless(value.isEmpty() || matchPattern(patternOf(kind), value), box, message);
}

}  // namespace qarnet
