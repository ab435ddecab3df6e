#pragma once
// The query window's statement, built from the texts of one condition tab
// without any widget: conditions joined WHERE/AND in a fixed order, every
// typed or chosen value a bound parameter.
#include <QHash>
#include <QString>
#include <QVariantList>

namespace qarnet {

// The columns every expert query reads, in this order.
extern const char* const kExpertQueryColumns;

// A query of zja01: its conditions and the values bound to them, in order.
struct ExpertQuery {
    QString conditions;   // "" or " where ... and ..."
    QVariantList values;  // one per "?" of `conditions`

    // The whole result, in key order (the query has no order of its own).
    QString selectSql() const;
    QString countSql() const;
    // One page: binds `values`, then the row limit and the offset.
    // Descending reads the same rows from the end of the result.
    QString pageSql(bool descending) const;

    // A query that returns no row (shows the grid's headings only).
    static ExpertQuery none();
};

struct ExpertQueryBuild {
    bool ok = true;
    ExpertQuery query;
    QString message;   // why no query was built (a bad age)
    QString focusBox;  // the box that gets the focus then
};

// Texts of the window's boxes and lists, by objectName; a missing name
// counts as empty.
using QueryBoxTexts = QHash<QString, QString>;

// Builds the query of condition tab `tab` (0 to 9). `currentYear` anchors
// the age bounds of tab 9.
ExpertQueryBuild buildExpertQuery(int tab, const QueryBoxTexts& boxes, int currentYear);

// The age of tab 9 as a whole number (halves to the even neighbour), or
// false when the text is no number or the number does not fit 16 bits.
bool parseAge(const QString& text, int* age);

}  // namespace qarnet
