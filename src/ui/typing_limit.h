#pragma once
// The most characters the operator may type into a box. Unlike
// QLineEdit::setMaxLength, the limit never cuts a text the program puts into
// the box (a stored value, the name's initials, a category's text): such a
// text is shown and stored whole, and typing can only keep it as long or
// shorten it.
#include <QString>

class QLineEdit;

namespace qarnet {

void limitTyping(QLineEdit* box, int maximum);

// Sets the box's text whole, even beyond the typing limit.
void setWholeText(QLineEdit* box, const QString& text);

}  // namespace qarnet
