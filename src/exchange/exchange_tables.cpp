#include "exchange_tables.h"

#include <algorithm>

namespace qarnet {

namespace {
QStringList split(const char* names)
{
    return QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
}  // namespace

int ExchangeTable::fieldsNeeded() const
{
    int needed = matchFields.isEmpty() ? 0 : *std::max_element(matchFields.begin(), matchFields.end());
    if (reading == ImportReading::Summary)
        needed = std::max(needed, 2);
    return needed;
}

const QList<ExchangeTable>& exchangeTables()
{
    static const QList<ExchangeTable> tables = {
        {QStringLiteral("ZJA01"), QStringLiteral("zja01"),
         split("A0100 A0101 A0102 A0104 A0107 A0111 A0112 A0114 A0115 A0117 A0127 A0131 A0134 "
               "A0141A A0141B A0141C A0141D A0144 A0144A A0144B A0157 A0184 A0188 A01F01 A01F02A "
               "A01F02B A01F03 A01F06 A01F11 A01F14 A01F15 A01F16 A01F17 A01F18 A01F20 A01F22 "
               "A01F24 A01F25 A01F27 A01F99 A01F98 A0158 A0158A A0159 A0159A A0159B A01F28 A01F29"),
         {2, 21, 31}, ImportReading::Basic},
        {QStringLiteral("ZJA02"), QStringLiteral("zja02"),
         split("A0200 A0201B A0221 A0215 A0217 A02F02 A02F04 A02F05 A02F07 A02F08"), {2, 5, 6, 7, 8},
         ImportReading::AllRecords},
        {QStringLiteral("ZJA06"), QStringLiteral("zja06"), split("A0600 A0601 A0604 A0611 A0612 A0613"),
         {2, 3, 4}, ImportReading::AllRecords},
        {QStringLiteral("ZJA08"), QStringLiteral("zja08"),
         split("A0800 A0837 A0804 A0807 A0814 A0831 A08F01 A08F02 A0801"), {3, 4, 5}, ImportReading::AllRecords},
        {QStringLiteral("ZJA11"), QStringLiteral("zja11"), split("A1100 A1107 A1111 A1114 A1131 A1134"),
         {2, 3, 4}, ImportReading::AllRecords},
        {QStringLiteral("ZJA14"), QStringLiteral("zja14"), split("A1400 A1404 A1407 A1411 A14F01 A14F02 A14F03"),
         {2, 3, 4}, ImportReading::AllRecords},
        {QStringLiteral("ZJA36"), QStringLiteral("zja36"), split("A3600 A3601 A3604 A3607 A3611 A3627 A36F01"),
         {2}, ImportReading::AllRecords},
        {QStringLiteral("ZJA37"), QStringLiteral("zja37"),
         split("A3700 A3707 A3711 A3714 A3727 A37F01 A37F02 A3707A A3707B"), {}, ImportReading::AllRecords},
        {QStringLiteral("ZJA48"), QStringLiteral("zja48"), split("A4800 A4804 A4807 A4827"), {},
         ImportReading::Photo},
        {QStringLiteral("ZJZJ01"), QStringLiteral("zjzj01"),
         split("ZJZJ0100 ZJZJ0101 ZJZJ0102 ZJZJ0103 ZJZJ0104 ZJZJ0105"), {2}, ImportReading::AllRecords},
        {QStringLiteral("ZJZJ02"), QStringLiteral("zjzj02"), split("ZJZJ0200 ZJZJ0201 ZJZJ0202"), {},
         ImportReading::Summary},
        {QStringLiteral("ZJZJ03"), QStringLiteral("zjzj03"),
         split("ZJZJ0300 ZJZJ0301 ZJZJ0302 ZJZJ0303 ZJZJ0306 ZJZJ0307"), {2, 3, 4}, ImportReading::AllRecords},
        {QStringLiteral("ZJZJ04"), QStringLiteral("zjzj04"), split("ZJZJ0400 ZJZJ0402 ZJZJ0404 ZJZJ0409"),
         {2, 3, 4}, ImportReading::AllRecords},
        {QStringLiteral("tbl_cdkyxm"), QStringLiteral("tbl_cdkyxm"), split("a0100 xmmc xmbh xmly kssj jzsj jf px"),
         {2}, ImportReading::AllRecords},
        {QStringLiteral("tbl_xshy"), QStringLiteral("tbl_xshy"), split("a0100 hymc zbdw jbdd jbsj"), {2},
         ImportReading::AllRecords},
        {QStringLiteral("tbl_cj"), QStringLiteral("tbl_cj"), split("a0100 cjmc rddw rdsj yxsl px"), {2},
         ImportReading::AllRecords},
    };
    return tables;
}

const ExchangeTable* exchangeTableNamed(const QString& name)
{
    for (const ExchangeTable& table : exchangeTables()) {
        if (table.name == name)
            return &table;
    }
    return nullptr;
}

}  // namespace qarnet
