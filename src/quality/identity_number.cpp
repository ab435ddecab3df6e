/*
 * Recognises resident identity numbers by their characters alone and rewrites stored numbers into
 * one comparable form, using the digit test and check character of the field checks.
 */
#include "identity_number.h"

#include "validation/field_checks.h"

namespace qarnet::quality {

bool looksLikeResidentNumber(const QString& number)
{
    if (number.isEmpty())
        return false;
    const QChar last = number.back();
    const bool lastFits = (last >= QLatin1Char('0') && last <= QLatin1Char('9')) || last == QLatin1Char('x')
        || last == QLatin1Char('X');
    return lastFits && isDigits(number.left(number.size() - 1));
}

QString normalisedIdNumber(const QString& number)
{
    QString n = number.trimmed();
    if (n.isEmpty())
        return n;
    if (n.back() == QLatin1Char('x'))
        n.back() = QLatin1Char('X');
    // 6 digits, "19" and the remaining 9 make 17; the check character computed over them is the
    // 18th.
    if (n.size() == 15 && isDigits(n)) {
        const QString body = n.left(6) + QStringLiteral("19") + n.mid(6);
        return body + idCheckCharacter(body).toUpper();
    }
    return n;
}

}  // namespace qarnet::quality
