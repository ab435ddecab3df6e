#pragma once
// The inputs of page 0 and the zja01 columns they hold, with how each value
// is taken for the insert and for the update.
#include <QString>
#include <vector>

namespace qarnet {

enum class InputKind { Text, List };

enum class Take {
    Stripped,            // the box's text through stripText
    AsTyped,             // the box's text unchanged
    Code,                // codeOf the list's shown text
    CodeThenStripped,    // codeOf, then stripText
    ShownText,           // the list's shown text itself
    TrimmedThenStripped, // leading and trailing blanks removed, then stripText
};

struct BasicField {
    const char* column;   // zja01 column
    const char* input;    // objectName of the input
    const char* caption;  // label beside it ("" = none)
    InputKind kind;
    int maxLength;        // 0 = no maximum
    const char* source;   // list source: "zjxxlb", "code03" or "" (text box / fixed list)
    const char* codeSet;  // code set for "code03"
    Take onInsert;
    Take onUpdate;
};

// In the order of the page's reading (which is also the Tab order).
const std::vector<BasicField>& basicFields();
const BasicField* basicField(const QString& input);

}  // namespace qarnet
