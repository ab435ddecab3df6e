#pragma once
// Texts of codes, read once per code set and kept, so that a grid or a sheet
// asks the database nothing per cell.
#include <QHash>
#include <QString>
#include <QStringListModel>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qarnet {

class Database;

class CodeTexts {
public:
    explicit CodeTexts(Database& database) : m_database(database) {}

    // The text of `code` in code set `codeSet` of code03; with an empty code
    // set the name of the organisation `code` in jgb01. A null code, or a
    // code nobody knows, gives the empty text. Where a code is listed twice,
    // the row read last wins. A code set that could not be read gives the
    // empty text too, is read again next time, and leaves its reason for
    // takeReadFailure().
    QString lookup(const QString& codeSet, const QVariant& code);
    // Why a lookup since the last call could not read its code set (the
    // engine's reason, as Database::lastError()), or the empty text; forgets it.
    QString takeReadFailure();

    // The items of a selection list read by `load`, kept under `key` so that
    // every list of the same source shares one read and one model. The model
    // lives as long as this cache (lists never change it). When `load` fails
    // (nothing), the list gets an empty model that is not kept, and nullptr
    // is returned.
    QStringListModel* listModel(const QString& key, const std::function<std::optional<QStringList>()>& load);

    // Forget everything read; called whenever the file beneath changes.
    void invalidate();

private:
    const QHash<QString, QString>& setTexts(const QString& codeSet);

    Database& m_database;
    QHash<QString, QHash<QString, QString>> m_sets;  // key "" = jgb01
    QHash<QString, QStringListModel*> m_listModels;
    QString m_readFailure;
    std::vector<std::unique_ptr<QStringListModel>> m_models;  // current and forgotten, still shown
};

}  // namespace qarnet
