/*
 * Maps the text of an input to the value its column stores, one case per Treatment. Callers must
 * look at state before value, since Absent and NotANumber carry an invalid QVariant.
 */
#include "typed_value.h"

#include <cmath>

#include "store/text_helpers.h"

namespace qarnet {

namespace {

// Qt binds a null text as NULL; an empty input must store the empty text.
TypedValue text(const QString& value)
{
    return {TypedValue::State::Value, value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value)};
}

}  // namespace

TypedValue typedValue(Treatment how, const QString& typed)
{
    switch (how) {
    case Treatment::Strip: return text(stripText(typed));
    case Treatment::TrimStrip: return text(stripText(typed.trimmed()));
    case Treatment::Trim: return text(typed.trimmed());
    case Treatment::AsTyped: return text(typed);
    case Treatment::CodeOf: return text(codeOf(typed));
    case Treatment::CodeThenStrip: return text(stripText(codeOf(typed)));
    case Treatment::FlagDigit: return text(typed == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
    case Treatment::FlagOrAbsent:
        // An unticked box drops the column here, where FlagDigit would store 0.
        if (typed != QLatin1String("1"))
            return {TypedValue::State::Absent, QVariant()};
        return text(QStringLiteral("1"));
    case Treatment::AsNumber: {
        bool ok = false;
        const double number = typed.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(number))
            return {TypedValue::State::NotANumber, QVariant()};
        return {TypedValue::State::Value, number};
    }
    }
    return text(typed);
}

}  // namespace qarnet
