#pragma once
// A fresh copy of the delivered application folder (data/zjcj.db and
// resource/) in a temporary directory, so that no test touches the build's
// own database.
#include <QString>
#include <QTemporaryDir>

namespace qarnet::testing {

class AppFolder {
public:
    AppFolder();
    bool isValid() const { return m_valid; }
    QString path() const { return m_dir.path(); }
    QString databasePath() const;
    QString filePath(const QString& relative) const;

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};

// The delivered application folder of the build (QARNET_APP_TEMPLATE).
QString deliveredAppFolder();

}  // namespace qarnet::testing
