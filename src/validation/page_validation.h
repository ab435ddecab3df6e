#pragma once
// The checks every save runs on the page shown, without widgets: the window
// hands in a reader of its boxes' texts and shows the outcome.
#include <QDate>
#include <QStringList>
#include <functional>
#include <vector>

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
// Texts of one column of a grid's data rows (the heading left out), by the
// grid's objectName and the column's index.
using GridColumnReader = std::function<QStringList(const QString& grid, int column)>;

struct PageReport;

struct PageInputs {
    int page = 0;                       // SSTab1's current index
    FieldReader text;
    bool isAdding = false;
    GridColumnReader gridColumn;        // the records a page already lists
    QDate today = QDate::currentDate();
    // Set by validateEveryCheck while it runs (on the caller's own inputs,
    // which are not copied: a data check runs this for every stored record).
    mutable PageReport* report = nullptr;
};

// The first failing check of the page, in the page's fixed order; a page
// index outside 0 to 14 passes.
CheckResult validateData(const PageInputs& inputs);

// What every check of a page finds, for stored records rather than a save:
// the steps go on after a failure, and a box that has failed is not judged
// again by a later step (an empty date is not also a malformed one).
struct PageReport {
    std::vector<CheckResult> failures;  // in the page's order
    QStringList dateBoxes;              // with listDateBoxes: the boxes the page judges as dates
    bool listDateBoxes = false;
};
PageReport validateEveryCheck(const PageInputs& inputs, bool listDateBoxes = false);

}  // namespace qarnet
