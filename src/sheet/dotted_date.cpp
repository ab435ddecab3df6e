/*
 * Puts dots into a date text by its length alone, without checking for digits: "201503" gives
 * "2015.03".
 */
#include "dotted_date.h"

namespace qarnet {

QString dottedDate(const QString& stored)
{
    switch (stored.size()) {
    case 4:
        return stored;
    case 6:
        return stored.left(4) + u'.' + stored.mid(4, 2);
    case 8:
        return stored.left(4) + u'.' + stored.mid(4, 2) + u'.' + stored.mid(6, 2);
    default:
        return QString();
    }
}

}  // namespace qarnet
