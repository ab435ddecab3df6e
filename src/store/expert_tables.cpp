/*
 * Describes the tables of an expert's record as constant data and answers lookups by name and by
 * column. Each row starts as plain literals that are turned into an ExpertTable when the list is
 * first asked for; the list then stays unchanged until the program ends, so the pointers given out
 * by the lookup remain valid. Table and column names are compared without regard to letter case,
 * because the rows themselves mix both spellings.
 */
#include "expert_tables.h"

namespace qarnet {

namespace {

// Empty pieces are dropped, so a doubled or trailing space adds no column; a list spread over
// several literals needs the space at each line's end, or two names would fuse.
QStringList split(const char* names)
{
    return QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

ExpertTable table(const char* name, const char* expertColumn, const char* counter, const char* exchangeName,
                  const char* caption, const char* columns)
{
    // The values are assigned by position, so they must follow the member order of ExpertTable:
    // five of them are QString, and a swap would still compile. Only the caption may hold
    // non-ASCII text.
    return {QString::fromLatin1(name),         QString::fromLatin1(expertColumn), QString::fromLatin1(counter),
            QString::fromLatin1(exchangeName), QString::fromUtf8(caption),        split(columns)};
}

}  // namespace

bool ExpertTable::holds(const QString& column) const
{
    // The counter is tested apart because `columns` leaves out `id`: for zja02 both "ID" and
    // "a0201b" are held. Without hasCounter(), an empty name would match the empty counter of
    // zja36.
    return columns.contains(column, Qt::CaseInsensitive)
        || (hasCounter() && column.compare(counter, Qt::CaseInsensitive) == 0);
}

const QList<ExpertTable>& expertTables()
{
    // In zja01 the expert column is also the counter, so here the counter does appear among the
    // columns.
    static const QList<ExpertTable> tables = {
        table("zja01", "A0100", "A0100", "ZJA01", "基本",
              "A0100 A0101 A0102 A0104 A0107 A0111 A0112 A0114 A0115 A0117 A0127 A0131 A0134 "
              "A0141A A0141B A0141C A0141D A0144 A0144A A0144B A0157 A0184 A0188 A01F01 A01F02A "
              "A01F02B A01F03 A01F06 A01F11 A01F14 A01F15 A01F16 A01F17 A01F18 A01F20 A01F22 "
              "A01F24 A01F25 A01F27 A01F99 A01F98 A0158 A0158A A0159 A0159A A0159B A01F28 A01F29"),
        table("zja02", "a0200", "id", "ZJA02", "行政职务",
              "A0200 A0201B A0221 A0215 A0217 A02F02 A02F04 A02F05 A02F07 A02F08"),
        table("zja06", "a0600", "id", "ZJA06", "专业技术职务", "A0600 A0601 A0604 A0611 A0612 A0613"),
        table("zja08", "a0800", "id", "ZJA08", "学习简历", "A0800 A0837 A0804 A0807 A0814 A0831 A08F01 A08F02 A0801"),
        table("zja11", "a1100", "id", "ZJA11", "培训", "A1100 A1107 A1111 A1114 A1131 A1134"),
        table("zja14", "a1400", "id", "ZJA14", "奖励或荣誉", "A1400 A1404 A1407 A1411 A14F01 A14F02 A14F03"),
        table("zja36", "a3600", "", "ZJA36", "家庭", "A3600 A3601 A3604 A3607 A3611 A3627 A36F01"),
        table("zja37", "a3700", "", "ZJA37", "地址", "A3700 A3707 A3711 A3714 A3727 A37F01 A37F02 A3707A A3707B"),
        table("zja48", "A4800", "", "ZJA48", "照片", "A4800 A4804 A4807 A4827"),
        table("zjzj01", "zjzj0100", "id", "ZJZJ01", "院士", "ZJZJ0100 ZJZJ0101 ZJZJ0102 ZJZJ0103 ZJZJ0104 ZJZJ0105"),
        table("zjzj02", "zjzj0200", "", "ZJZJ02", "业绩", "ZJZJ0200 ZJZJ0201 ZJZJ0202"),
        table("zjzj03", "zjzj0300", "id", "ZJZJ03", "三会", "ZJZJ0300 ZJZJ0301 ZJZJ0302 ZJZJ0303 ZJZJ0306 ZJZJ0307"),
        table("zjzj04", "zjzj0400", "id", "ZJZJ04", "学术组织", "ZJZJ0400 ZJZJ0402 ZJZJ0404 ZJZJ0409"),
        table("tbl_cdkyxm", "a0100", "id", "tbl_cdkyxm", "科研项目", "a0100 xmmc xmbh xmly kssj jzsj jf px"),
        table("tbl_xshy", "a0100", "id", "tbl_xshy", "学术会议", "a0100 hymc zbdw jbdd jbsj"),
        table("tbl_cj", "a0100", "id", "tbl_cj", "重要成就", "a0100 cjmc rddw rdsj yxsl px"),
    };
    return tables;
}

const ExpertTable* expertTable(const QString& name)
{
    // "ZJA02" finds the zja02 row; a reference table such as "code03" is not in this list and
    // gives nullptr.
    for (const ExpertTable& table : expertTables())
        if (table.name.compare(name, Qt::CaseInsensitive) == 0)
            return &table;
    return nullptr;
}

const QStringList& referenceTables()
{
    static const QStringList tables = {
        QStringLiteral("code03"),   QStringLiteral("zjxxlb"), QStringLiteral("jgb01"),
        QStringLiteral("tbl_tbdw"), QStringLiteral("qx01"),
    };
    return tables;
}

}  // namespace qarnet
