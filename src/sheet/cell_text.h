#pragma once
// Texts as a spreadsheet cell holds them in worksheet XML.
#include <QByteArray>
#include <QStringView>

namespace qarnet {

// What a cell may hold, in UTF-16 units.
constexpr qsizetype kMaxCellText = 32767;

// Appends `text` as the content of a cell's <t> element, UTF-8 encoded:
// line ends made "\n", characters that XML 1.0 cannot hold left out (an
// unpaired surrogate becomes U+FFFD), at most kMaxCellText units, & < > "
// escaped, and every "_" that would start an "_xHHHH_" escape (which
// spreadsheet programs decode) written as "_x005F_", so that the cell shows
// the text as given.
void appendCellText(QByteArray& out, QStringView text);

// Appends `text` escaped for an XML attribute value in double quotes.
void appendAttributeText(QByteArray& out, QStringView text);

}  // namespace qarnet
