#pragma once
// The inputs of page 0 and the zja01 columns they hold, with how each value
// is taken for the insert and for the update.
#include <QString>
#include <vector>

#include "pages/typed_value.h"

namespace qarnet {

struct BasicField {
    const char* column;   // zja01 column
    const char* input;    // objectName of the input
    const char* caption;  // label beside it ("" = none)
    InputKind kind;       // Text, Code or NameList
    int maxLength;        // 0 = no maximum
    const char* source;   // list source: "zjxxlb", "code03" or "" (text box / fixed list)
    const char* codeSet;  // code set for "code03"
    Treatment onInsert;
    Treatment onUpdate;
};

// In the order of the page's reading (which is also the Tab order).
const std::vector<BasicField>& basicFields();
const BasicField* basicField(const QString& input);

}  // namespace qarnet
