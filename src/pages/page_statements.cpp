/*
 * Turns the texts of a page's inputs into parameterised SQL. columnValues reads and converts the
 * inputs first, and its result feeds insertStatement or updateStatement once the caller has seen
 * that it is ok. Throughout, the bound values must stand in the same order as the question marks.
 */
#include "page_statements.h"

#include "store/text_helpers.h"

namespace qarnet::pages {

namespace {

// Qt binds a null text as NULL; an empty input must store the empty text.
QVariant textValue(const QString& text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

// Without a field description the message still appears, with label and unit empty.
QString refusalOfNumber(const FieldDescription* field, const QString& text)
{
    const QString label = field ? QString::fromUtf8(field->label) : QString();
    const QString unit = field && field->unit ? QString::fromUtf8(field->unit) : QString();
    if (text.trimmed().isEmpty())
        return QStringLiteral("%1不能为空,请输入以%2为单位的数字！！！").arg(label, unit);
    return QStringLiteral("%1输入有误,请输入以%2为单位的数字！！！").arg(label, unit);
}

}  // namespace

ColumnValues columnValues(const PageDescription& page, const std::vector<ColumnWrite>& writes,
                          const InputReader& text)
{
    ColumnValues result;
    for (const ColumnWrite& write : writes) {
        const QString typed = text(write.field);
        const TypedValue value = typedValue(write.how, typed);
        // Column and value are skipped together, so both lists stay in step; an update then leaves
        // the column out of its set list.
        if (value.state == TypedValue::State::Absent)
            continue;  // the column stays null
        // The first bad number ends the reading. Columns gathered so far stay in the result, so
        // callers must test ok first.
        if (value.state == TypedValue::State::NotANumber) {
            result.ok = false;
            result.refusal = refusalOfNumber(fieldDescription(page, write.field), typed);
            result.focus = QString::fromUtf8(write.field);
            return result;
        }
        result.columns << QString::fromUtf8(write.column);
        result.values << value.value;
    }
    return result;
}

Statement insertStatement(const PageDescription& page, qint64 expertKey, const ColumnValues& values)
{
    // The expert column leads, so expertKey is bound first: two further columns give three
    // question marks.
    QStringList columns{expertColumn(page)};
    columns << values.columns;
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    Statement statement;
    statement.sql = QStringLiteral("insert into %1 (%2) values (%3)")
                        .arg(QString::fromUtf8(page.table), columns.join(QStringLiteral(", ")),
                             marks.join(QStringLiteral(", ")));
    statement.values << expertKey;
    statement.values << values.values;
    return statement;
}

Statement updateStatement(const PageDescription& page, const ColumnValues& values, const QString& condition,
                          const QVariantList& conditionValues)
{
    QStringList assignments;
    for (const QString& column : values.columns)
        assignments << column + QStringLiteral(" = ?");
    Statement statement;
    statement.sql = QStringLiteral("update %1 set %2 where %3")
                        .arg(QString::fromUtf8(page.table), assignments.join(QStringLiteral(", ")), condition);
    statement.values = values.values;
    // The condition comes after the assignments in the SQL, so its values are bound last.
    statement.values << conditionValues;
    return statement;
}

QVariant keyValue(const QString& text)
{
    bool ok = false;
    // "12" and "012" both bind as the integer 12; "A1" and an empty text bind as text.
    const qint64 number = text.toLongLong(&ok);
    if (ok)
        return number;
    return textValue(text);
}

}  // namespace qarnet::pages
