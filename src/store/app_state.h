#pragma once
// The state that lives for the whole run: the data folder and the share
// folder, the one database connection and the current expert.
//
// The data folder holds what the operator's work writes: data/zjcj.db,
// 导入导出文件/, 专家信息/, pictemp.jpg. The share folder holds what comes with
// the program and is only read: the delivered database (zjcj.db) and
// resource/ (the sheet template, the about picture).
#include <QDir>
#include <QString>

#include "database.h"

namespace qarnet {

struct AppState {
    AppState(const QString& dataFolder, const QString& shareFolder) : dataDir(dataFolder), shareDir(shareFolder) {}

    QString dataDir;                // the data folder (read and written)
    QString shareDir;               // the share folder (read only)
    Database db;                    // the one connection
    qint64 currentExpertKey = 0;    // 0 = no expert current
    QString currentExpertName;      // name of the expert last read

    QString databasePath() const { return QDir(dataDir).filePath(QStringLiteral("data/zjcj.db")); }
    // A read-only resource of the share folder, such as the sheet template.
    QString resourcePath(const QString& name) const
    {
        return QDir(shareDir).filePath(QStringLiteral("resource/") + name);
    }
    // A file or folder of the data folder.
    QString path(const QString& relative) const { return QDir(dataDir).filePath(relative); }
};

}  // namespace qarnet
