#pragma once
// The sheet's form of a stored date text.
#include <QString>

namespace qarnet {

// "" for a null or empty text; 4 characters unchanged (YYYY); 6 characters
// YYYY.MM; 8 characters YYYY.MM.DD; any other length "".
QString dottedDate(const QString& stored);

}  // namespace qarnet
