#include "import_summary.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

#include "exchange_tables.h"

namespace qarnet {

QString captionOf(const QString& dbTable)
{
    static const QHash<QString, QString> captions = {
        {QStringLiteral("zja01"), QStringLiteral("基本")},      {QStringLiteral("zja48"), QStringLiteral("照片")},
        {QStringLiteral("zjzj01"), QStringLiteral("院士")},     {QStringLiteral("zja37"), QStringLiteral("地址")},
        {QStringLiteral("zja08"), QStringLiteral("学习简历")},  {QStringLiteral("zja11"), QStringLiteral("培训")},
        {QStringLiteral("zja06"), QStringLiteral("专业技术职务")}, {QStringLiteral("zja02"), QStringLiteral("行政职务")},
        {QStringLiteral("zjzj03"), QStringLiteral("三会")},     {QStringLiteral("zjzj04"), QStringLiteral("学术组织")},
        {QStringLiteral("zja14"), QStringLiteral("奖励或荣誉")}, {QStringLiteral("zjzj02"), QStringLiteral("业绩")},
        {QStringLiteral("zja36"), QStringLiteral("家庭")},      {QStringLiteral("tbl_cdkyxm"), QStringLiteral("科研项目")},
        {QStringLiteral("tbl_xshy"), QStringLiteral("学术会议")}, {QStringLiteral("tbl_cj"), QStringLiteral("重要成就")},
    };
    return captions.value(dbTable, dbTable);
}

void ImportSummary::count(const ExchangeTable& table, bool added)
{
    auto found = std::find_if(m_counts.begin(), m_counts.end(), [&](const Counts& c) { return c.table == &table; });
    if (found == m_counts.end()) {
        m_counts.append(Counts{&table});
        found = m_counts.end() - 1;
    }
    ++(added ? found->added : found->updated);
}

const ImportSummary::Counts* ImportSummary::countsOf(const QString& dbTable) const
{
    for (const Counts& counts : m_counts) {
        if (counts.table->dbTable == dbTable)
            return &counts;
    }
    return nullptr;
}

int ImportSummary::added(const QString& dbTable) const
{
    const Counts* counts = countsOf(dbTable);
    return counts ? counts->added : 0;
}

int ImportSummary::updated(const QString& dbTable) const
{
    const Counts* counts = countsOf(dbTable);
    return counts ? counts->updated : 0;
}

QString ImportSummary::text() const
{
    QStringList lines;
    lines << QStringLiteral("新增专家 %1 位，更新专家 %2 位")
                 .arg(added(QStringLiteral("zja01")))
                 .arg(updated(QStringLiteral("zja01")));
    // In the order of the exchange file's tables, whatever order the file had.
    for (const ExchangeTable& table : exchangeTables()) {
        const Counts* counts = countsOf(table.dbTable);
        if (!counts || table.reading == ImportReading::Basic)
            continue;
        lines << QStringLiteral("%1：新增 %2 条，更新 %3 条")
                     .arg(captionOf(table.dbTable))
                     .arg(counts->added)
                     .arg(counts->updated);
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace qarnet
