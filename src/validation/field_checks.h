#pragma once
// Checks of single input values: dates, resident identity numbers, names,
// digit runs and the patterned address fields. They take texts, touch no
// widget and return either success or the message with the box to focus.
#include <QDate>
#include <QString>

#include "page_validation.h"

namespace qarnet {

// A date box: empty (after removing blanks at both ends) or YYYYMM / YYYYMMDD
// with month 1-12 and day 1-31. The year and the month's length are not judged.
CheckResult checkDate(const QString& text, const QString& box);

// A resident identity number of 15 or 18 characters whose birth date must
// equal birthDateText exactly. The failure names no box: the caller decides.
CheckResult checkIdNumber(const QString& number, const QString& birthDateText, const QDate& today);

// The check character of the 17-digit body of an identity number (GB
// 11643-1999, ISO 7064 MOD 11-2): a digit or a lower-case x.
QChar idCheckCharacter(const QString& body);

// A name: not empty and not starting with one of the digits 0-9.
CheckResult checkName(const QString& text, const QString& box);

// True when every character is one of 0-9 (full-width digits are not digits);
// an empty text gives true.
bool isDigits(const QString& text);

enum class FieldKind { Telephone, Email, Postcode, Mobile };

// The rule that a box of this kind must match (an ECMAScript pattern).
QString patternOf(FieldKind kind);

// Case-insensitive search of an ECMAScript pattern anywhere in the text; only
// the pattern's own anchors tie it to the start or end of the text.
bool matchPattern(const QString& pattern, const QString& text);

}  // namespace qarnet
