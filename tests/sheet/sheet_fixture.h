#pragma once
// Rows of an expert written straight into a test database, and the texts
// of the delivered code tables, so that a test can say what a sheet shows.
#include <QString>
#include <QVariantMap>

#include "store/database.h"

namespace qarnet::testing {

// Inserts one row; the column names are the test's own. Returns the new rowid.
qint64 insertRow(Database& db, const QString& table, const QVariantMap& columns);

// The smallest code of a code set, and a code's text, read from code03.
QString firstCode(Database& db, const QString& codeSet);
QString codeText(Database& db, const QString& codeSet, const QString& code);

}  // namespace qarnet::testing
