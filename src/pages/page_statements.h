#pragma once
// The insert and update statements of a page, built from its description and
// the texts of its inputs. Every value, keys included, is a bound parameter;
// table and column names come from the descriptions only.
#include <QString>
#include <QVariantList>
#include <functional>
#include <vector>

#include "page_description.h"

namespace qarnet::pages {

// The text of an input by objectName (a check box reads "1" or "0").
using InputReader = std::function<QString(const char* name)>;

struct Statement {
    QString sql;
    QVariantList values;
};

// The columns of a statement with their values, or why the inputs are refused.
struct ColumnValues {
    bool ok = true;
    QStringList columns;
    QVariantList values;
    QString refusal;  // message naming the input and its unit
    QString focus;    // the refused input
};

ColumnValues columnValues(const PageDescription& page, const std::vector<ColumnWrite>& writes,
                          const InputReader& text);

// insert into table (expertColumn, columns...) values (?, ...)
Statement insertStatement(const PageDescription& page, qint64 expertKey, const ColumnValues& values);
// update table set column = ?, ... where `condition` (with its own values)
Statement updateStatement(const PageDescription& page, const ColumnValues& values, const QString& condition,
                          const QVariantList& conditionValues);

// A key as it is bound: the integer when the text is one, else the text.
QVariant keyValue(const QString& text);

}  // namespace qarnet::pages
