#pragma once
// What an input is, and how the text typed or chosen in it becomes the value
// of its column: one vocabulary for page 0 and the sub-record pages. No
// widgets: the caller reads the input's text (a check box as "1" or "0").
#include <QString>
#include <QVariant>

namespace qarnet {

enum class InputKind {
    Text,      // a text box
    Code,      // a selection list of "code--text" items
    NameList,  // a selection list of plain names (its text is the value)
    Flag,      // a check box
    RichText,  // the rich-text box; its plain text is stored
};

enum class Treatment {
    Strip,          // stripText
    TrimStrip,      // blanks removed, then stripText
    Trim,           // blanks removed only
    AsTyped,        // unchanged (also a name list's shown text)
    CodeOf,         // codeOf the list's text
    CodeThenStrip,  // codeOf, then stripText
    FlagDigit,      // "1" or "0"
    FlagOrAbsent,   // "1", or the column left out (null) when unticked
    AsNumber,       // a number; an empty or non-numeric text is refused
};

struct TypedValue {
    enum class State {
        Value,       // `value` is the column's value
        Absent,      // the column is left out of the statement
        NotANumber,  // AsNumber refused the text
    };
    State state = State::Value;
    QVariant value;  // never a null text: an empty input stores the empty text
};

TypedValue typedValue(Treatment how, const QString& typed);

}  // namespace qarnet
