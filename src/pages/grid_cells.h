#pragma once
// The texts of grid cells and the way a row click takes a period cell apart.
#include <QString>
#include <QVariant>
#include <utility>

namespace qarnet::pages {

// A stored text or date: blanks removed; null shows empty.
QString textCell(const QVariant& stored);
// Start "-" end when both are set, the start alone when only it is set,
// empty otherwise (also when only the end is set).
QString periodCell(const QVariant& start, const QVariant& end);
// A stored number in its shortest decimal form (12.5, 3); null shows empty;
// a value that is no number shows as its text.
QString numberCell(const QVariant& stored);
// A period cell split at its first "-"; a cell without "-", or beginning
// with it, goes whole to the start and leaves the end empty.
std::pair<QString, QString> splitPeriod(const QString& cell);

}  // namespace qarnet::pages
