/*
 * Formats stored values for the grid and undoes the period format on a row click; null values
 * become empty texts, so callers need no null test of their own.
 */
#include "grid_cells.h"

#include <QLocale>
#include <cmath>

namespace qarnet::pages {

QString textCell(const QVariant& stored)
{
    if (stored.isNull() || !stored.isValid())
        return QString();
    return stored.toString().trimmed();
}

QString periodCell(const QVariant& start, const QVariant& end)
{
    const QString from = textCell(start);
    const QString to = textCell(end);
    if (from.isEmpty())
        return QString();
    if (to.isEmpty())
        return from;
    return from + QLatin1Char('-') + to;
}

QString numberCell(const QVariant& stored)
{
    if (stored.isNull() || !stored.isValid())
        return QString();
    bool ok = false;
    const double value = stored.toDouble(&ok);
    // A NaN or infinite double converts with ok true, so it needs its own test to fall back to the
    // text.
    if (!ok || !std::isfinite(value))
        return stored.toString().trimmed();
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

std::pair<QString, QString> splitPeriod(const QString& cell)
{
    const qsizetype dash = cell.indexOf(QLatin1Char('-'));
    // Covers both -1 (no dash) and 0 (leading dash): "-2005" comes back whole as the start.
    if (dash <= 0)
        return {cell, QString()};
    return {cell.left(dash), cell.mid(dash + 1)};
}

}  // namespace qarnet::pages
