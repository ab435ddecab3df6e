/*
 * Splits list items and builds small texts by plain searches: codeOf and textOf both cut at the
 * first "--", so the parts of one item belong together and a later "--" stays in the text part.
 */
#include "text_helpers.h"

#include <QFileInfo>

namespace qarnet {

QString stripText(const QString& text)
{
    QString result = text;
    result.remove(QLatin1Char('"'));
    result.remove(QLatin1Char('\''));
    result.remove(QLatin1Char(','));
    return result;
}

QString codeOf(const QString& item)
{
    // The empty text, never a null one: bound as a value it must find and
    // store '' rather than NULL.
    if (item.size() < 2)
        return QStringLiteral("");
    const qsizetype separator = item.indexOf(QLatin1String("--"));
    if (separator < 0)
        return item;
    return item.left(separator);
}

QString textOf(const QString& item)
{
    if (item.isEmpty())
        return QString();
    const qsizetype separator = item.indexOf(QLatin1String("--"));
    if (separator < 0)
        return item.mid(1);
    // In "110000--北京市" the separator is at 6, so the text starts at 8.
    return item.mid(separator + 2);
}

QString whereOrAnd(const QString& queryText)
{
    const qsizetype position = queryText.indexOf(QLatin1String("where"), 0, Qt::CaseSensitive);
    // A "where" at position 0 counts as none, just like -1 for not found.
    if (position <= 0)
        return QStringLiteral(" where ");
    return QStringLiteral(" and ");
}

bool fileExists(const QString& path)
{
    return QFileInfo::exists(path);
}

QString todayText(const QDate& today)
{
    return today.toString(QStringLiteral("yyyyMMdd"));
}

}  // namespace qarnet
