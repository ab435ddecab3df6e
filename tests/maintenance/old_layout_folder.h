/*
 * Builds a temporary application folder whose SQLite database is filled from the script named by
 * QARNET_OLD_LAYOUT_SQL, followed by the caller's own statements. All work happens in the
 * constructor, over a connection that is closed and removed before it returns, so a test can then
 * open the file through path(). Failures are only recorded, so isValid() has to be checked before
 * the folder is used.
 */
#pragma once
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

namespace qarnet::testing {

// An application folder whose database was made in the older layout, plus
// any statements a case adds to it.
class OldLayoutFolder {
public:
    explicit OldLayoutFolder(const QStringList& extraStatements = {})
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("data"));
        QFile script(QStringLiteral(QARNET_OLD_LAYOUT_SQL));
        if (!script.open(QIODevice::ReadOnly | QIODevice::Text))
            return;
        QStringList statements;
        // Cuts only at a semicolon that ends a line; one in the middle of a line stays inside its
        // statement.
        for (const QString& statement : QString::fromUtf8(script.readAll()).split(QStringLiteral(";\n"))) {
            QStringList lines;
            for (const QString& line : statement.split(QLatin1Char('\n'))) {
                if (!line.trimmed().startsWith(QLatin1String("--")))
                    lines << line;
            }
            if (!lines.join(QString()).trimmed().isEmpty())
                statements << lines.join(QLatin1Char('\n'));
        }
        statements << extraStatements;
        // The object's address keeps connection names apart while several folders exist.
        const QString name = QStringLiteral("old-layout-%1").arg(quintptr(this));
        {
            // The inner block destroys db and query before removeDatabase(), which must not run
            // while either still uses the connection.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(QDir(m_dir.path()).filePath(QStringLiteral("data/zjcj.db")));
            m_valid = db.open();
            QSqlQuery query(db);
            for (const QString& statement : statements) {
                if (!query.exec(statement)) {
                    qWarning("fixture statement failed: %s", qPrintable(statement));
                    m_valid = false;
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    QString path() const { return m_dir.path(); }
    bool isValid() const { return m_valid; }

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};

}  // namespace qarnet::testing
