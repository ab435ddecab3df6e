#include "code_texts.h"

#include "database.h"

namespace qarnet {

QString CodeTexts::lookup(const QString& codeSet, const QVariant& code)
{
    if (code.isNull() || !code.isValid())
        return QString();
    return setTexts(codeSet).value(code.toString());
}

const QHash<QString, QString>& CodeTexts::setTexts(const QString& codeSet)
{
    auto found = m_sets.find(codeSet);
    if (found != m_sets.end())
        return *found;
    QHash<QString, QString> texts;
    QSqlQuery query = codeSet.isEmpty()
        ? m_database.select(QStringLiteral("select b0111, b0101 from jgb01"))
        : m_database.select(QStringLiteral("select code0301, code0302 from code03 where code0300 = ?"),
                            {codeSet});
    while (query.next())
        texts.insert(query.value(0).toString(), query.value(1).toString());
    return *m_sets.insert(codeSet, texts);
}

}  // namespace qarnet
