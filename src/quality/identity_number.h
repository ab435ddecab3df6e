#pragma once
// Resident identity numbers as stored: how the check tells one from another
// kind of document number, and the form in which two numbers of one person
// compare equal.
#include <QString>

namespace qarnet::quality {

// A stored document number that reads as a resident identity number: digits
// only, except perhaps a final x or X. (The kind of document chosen when it
// was typed is not stored; a passport number holds letters.)
bool looksLikeResidentNumber(const QString& number);

// The number trimmed, its final x in upper case, and an old 15-digit number
// written in its 18-digit form (the century "19" and the check character
// added). Any other text is only trimmed and its final x raised; an empty
// or blank number gives "".
QString normalisedIdNumber(const QString& number);

}  // namespace qarnet::quality
