#pragma once
// An application folder with its database open, and rows put straight into
// it, for tests of the commands that read and write the expert tables.
#include <QStringList>
#include <QVariant>

#include "app_folder.h"
#include "store/app_state.h"

namespace qarnet::testing {

struct OpenedFolder {
    OpenedFolder() : state(folder.path(), folder.sharePath()) { opened = folder.isValid() && state.db.open(state.databasePath()); }
    AppFolder folder;
    AppState state;
    bool opened = false;
};

// Inserts one row; columns and values in order. Returns the new rowid.
inline qint64 insertRow(Database& db, const QString& table, const QStringList& columns, const QVariantList& values)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    db.exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns.join(u','), marks.join(u',')),
            values);
    return db.scalar(QStringLiteral("select last_insert_rowid()")).value().toLongLong();
}

}  // namespace qarnet::testing
