#pragma once
// Pinyin initials of a name, found through each character's GBK code.
#include <QString>

namespace qarnet {

// The initial of one character ("ch", "Sh" and "Zh" for the retroflex
// groups); a character outside the first level of GB2312 stays as it is.
QString initialOf(QChar character);
// initialOf of every character, joined in order; not limited in length.
QString initialsOf(const QString& text);

}  // namespace qarnet
