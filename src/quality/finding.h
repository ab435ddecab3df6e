#pragma once
// One problem the data check found in a stored value.
#include <QString>
#include <QtGlobal>

namespace qarnet::quality {

struct Finding {
    qint64 expertKey = 0;
    QString name;      // the expert's name ("" when no basic row exists)
    QString unit;      // the submitting unit (A01F99)
    int page = 0;      // the page that shows the value, 0 to 14
    QString pageCaption;
    QString row;       // which record of a list page: "id 12", "序号 3"; "" otherwise
    QString recordKey; // that record's id or sequence number alone: "12", "3"
    QString field;     // the input's caption and column, e.g. "出生日期（a0107）"
    QString value;     // the stored value
    QString problem;   // the page's own message, or what the check adds
    bool openable = true;  // false when the expert has no basic row to open
    int inputAt = -1;      // position of the input on its page (-1: the page as a whole)
};

}  // namespace qarnet::quality
