#pragma once
// The state that lives for the whole run: the application folder, the one
// database connection and the current expert.
#include <QDir>
#include <QString>

#include "database.h"

namespace qarnet {

struct AppState {
    explicit AppState(const QString& applicationFolder) : appDir(applicationFolder) {}

    QString appDir;                 // the application folder
    Database db;                    // the one connection
    qint64 currentExpertKey = 0;    // 0 = no expert current
    QString currentExpertName;      // name of the expert last read

    QString databasePath() const { return QDir(appDir).filePath(QStringLiteral("data/zjcj.db")); }
    QString resourcePath(const QString& name) const
    {
        return QDir(appDir).filePath(QStringLiteral("resource/") + name);
    }
    QString path(const QString& relative) const { return QDir(appDir).filePath(relative); }
};

}  // namespace qarnet
