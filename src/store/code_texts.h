#pragma once
// Texts of codes, read once per code set and kept, so that a grid or a sheet
// asks the database nothing per cell.
#include <QHash>
#include <QString>
#include <QVariant>

namespace qarnet {

class Database;

class CodeTexts {
public:
    explicit CodeTexts(Database& database) : m_database(database) {}

    // The text of `code` in code set `codeSet` of code03; with an empty code
    // set the name of the organisation `code` in jgb01. A null code, or a
    // code nobody knows, gives the empty text. Where a code is listed twice,
    // the row read last wins.
    QString lookup(const QString& codeSet, const QVariant& code);

    // Forget everything read; called whenever the file beneath changes.
    void invalidate() { m_sets.clear(); }

private:
    const QHash<QString, QString>& setTexts(const QString& codeSet);

    Database& m_database;
    QHash<QString, QHash<QString, QString>> m_sets;  // key "" = jgb01
};

}  // namespace qarnet
