#pragma once
// The checks every save runs on the page shown, without widgets: the window
// hands in a reader of its boxes' texts and shows the outcome.
#include <QDate>
#include <QStringList>
#include <functional>

namespace qarnet {

struct CheckResult {
    bool ok = true;
    QString message;  // the one message to show when !ok
    QString focus;    // objectName of the box that gets the focus
    static CheckResult pass() { return {}; }
    static CheckResult fail(const QString& message, const QString& focus) { return {false, message, focus}; }
};

// Text of an input by objectName: a text box's text, a list's shown text, a
// rich-text box's plain text, "1"/"0" for a check box.
using FieldReader = std::function<QString(const QString& objectName)>;

struct PageInputs {
    int page = 0;                       // SSTab1's current index
    FieldReader text;
    bool isAdding = false;
    QStringList listedSequenceNumbers;  // page 11: sequence numbers already listed for the expert
    QDate today = QDate::currentDate();
};

// The first failing check of the page, in the page's fixed order; a page
// index outside 0 to 14 passes.
CheckResult validateData(const PageInputs& inputs);

}  // namespace qarnet
