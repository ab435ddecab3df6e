#pragma once
// Small text routines shared by every window: the sanitiser applied to typed
// texts, the parts of a "code--text" list item, the WHERE/AND joiner of the
// query builder, the file test and today's date as eight digits.
#include <QDate>
#include <QString>

namespace qarnet {

// Removes every '"', '\'' and ',' (ASCII only; full-width marks stay).
QString stripText(const QString& text);

// The code part of a "code--text" item: everything before the first "--".
// A text shorter than two characters gives the empty code (empty, not null:
// it binds as '' in a statement); a text without
// "--" gives the whole text.
QString codeOf(const QString& item);

// The text part of a "code--text" item: everything after the first "--";
// without "--" the item less its first character.
QString textOf(const QString& item);

// " where " unless "where" (lower case) already occurs after the first
// character of the query text, then " and ".
QString whereOrAnd(const QString& queryText);

// False only when the file system says the path does not exist.
bool fileExists(const QString& path);

// A date as YYYYMMDD.
QString todayText(const QDate& today = QDate::currentDate());

}  // namespace qarnet
