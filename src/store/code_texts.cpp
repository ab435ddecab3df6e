/*
 * Answers code lookups from one hash per code set, filled by a single query on first use, and
 * hands out list models shared by key. A failed read is not cached; its reason waits in
 * m_readFailure until taken. invalidate drops both indexes but not the models, because views may
 * still point to them.
 */
#include "code_texts.h"

#include "database.h"

#include <utility>

namespace qarnet {

QString CodeTexts::lookup(const QString& codeSet, const QVariant& code)
{
    if (code.isNull() || !code.isValid())
        return QString();
    return setTexts(codeSet).value(code.toString());
}

QString CodeTexts::takeReadFailure()
{
    return std::exchange(m_readFailure, QString());
}

QStringListModel* CodeTexts::listModel(const QString& key,
                                       const std::function<std::optional<QStringList>()>& load)
{
    if (QStringListModel* found = m_listModels.value(key))
        return found;
    const std::optional<QStringList> items = load();
    if (!items)
        return nullptr;
    // m_models owns the model and the hash only points to it; the unique_ptr keeps its address
    // fixed while the vector grows.
    m_models.push_back(std::make_unique<QStringListModel>(*items));
    m_listModels.insert(key, m_models.back().get());
    return m_models.back().get();
}

void CodeTexts::invalidate()
{
    m_sets.clear();
    m_listModels.clear();
}

const QHash<QString, QString>& CodeTexts::setTexts(const QString& codeSet)
{
    auto found = m_sets.find(codeSet);
    if (found != m_sets.end())
        return *found;
    std::optional<QSqlQuery> query = codeSet.isEmpty()
        ? m_database.select(QStringLiteral("select b0111, b0101 from jgb01"))
        : m_database.select(QStringLiteral("select code0301, code0302 from code03 where code0300 = ?"),
                            {codeSet});
    if (!query) {
        // Not kept: the next lookup asks again.
        static const QHash<QString, QString> none;
        m_readFailure = m_database.lastError();
        return none;
    }
    QHash<QString, QString> texts;
    while (query->next())
        texts.insert(query->value(0).toString(), query->value(1).toString());
    // The reference points into m_sets and must be used before the cache changes; lookup copies
    // the text out at once.
    return *m_sets.insert(codeSet, texts);
}

}  // namespace qarnet
