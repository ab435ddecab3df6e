#pragma once
// A fresh data folder holding a copy of the delivered database, and a fresh
// copy of the share folder (resource/), both in one temporary directory, so
// that no test touches the build's own files.
#include <QString>
#include <QTemporaryDir>

namespace qarnet::testing {

class AppFolder {
public:
    AppFolder();
    bool isValid() const { return m_valid; }
    // The data folder: data/zjcj.db, and whatever the commands write.
    QString path() const;
    // The share folder copy: zjcj.db (delivered) and resource/.
    QString sharePath() const;
    QString databasePath() const;
    QString filePath(const QString& relative) const;

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};

// The build's share folder (QARNET_TEST_SHARE): read it, never write it.
QString deliveredShareFolder();

}  // namespace qarnet::testing
