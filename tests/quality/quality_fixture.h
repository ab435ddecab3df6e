#pragma once
// Application folders with experts whose every stored value passes the
// checks of its page, for the data check and the duplicate finder.
#include <QStringList>
#include <QVariant>

#include "opened_folder.h"

namespace qarnet::testing {

using QualityFolder = OpenedFolder;

// The day the tests take as today.
inline QDate fixedToday()
{
    return QDate(2025, 6, 1);
}

// A correct 18-digit number of someone born on 31 December 1949.
inline QString sampleIdNumber()
{
    return QStringLiteral("11010519491231002X");
}

// An expert with a basic row, an address, an education, a post, a family
// member, a project and a photo, all as the pages accept them. Returns its key.
inline qint64 addCleanExpert(Database& db, const QString& name = QStringLiteral("张三"),
                             const QString& unit = QStringLiteral("省科技厅"),
                             const QString& idNumber = sampleIdNumber(),
                             const QString& birthDate = QStringLiteral("19491231"))
{
    insertRow(db, QStringLiteral("zja01"),
              {QStringLiteral("A0101"), QStringLiteral("A0104"), QStringLiteral("A0107"), QStringLiteral("A0117"),
               QStringLiteral("A0184"), QStringLiteral("A0134"), QStringLiteral("A01F98"), QStringLiteral("A01F99"),
               QStringLiteral("A01F14"), QStringLiteral("A0188"), QStringLiteral("A0159")},
              {name, QStringLiteral("1"), birthDate, QStringLiteral("01"), idNumber, QStringLiteral("197007"),
               QStringLiteral("01"), unit, QStringLiteral("20250115"), QStringLiteral("20250115"), QStringLiteral("否")});
    const qint64 key = db.scalar(QStringLiteral("select max(a0100) from zja01")).value().toLongLong();
    insertRow(db, QStringLiteral("zja37"),
              {QStringLiteral("a3700"), QStringLiteral("a3707"), QStringLiteral("a3707b"), QStringLiteral("a3714"),
               QStringLiteral("a3727")},
              {key, QStringLiteral("0571-87654321"), QStringLiteral("13912345678"), QStringLiteral("310000"),
               QStringLiteral("zhang@example.cn")});
    insertRow(db, QStringLiteral("zja08"),
              {QStringLiteral("a0800"), QStringLiteral("a0801"), QStringLiteral("a0804"), QStringLiteral("a0807"),
               QStringLiteral("a0814"), QStringLiteral("a0837"), QStringLiteral("a0831")},
              {key, QStringLiteral("11"), QStringLiteral("196809"), QStringLiteral("197307"),
               QStringLiteral("浙江大学物理系"), QStringLiteral("2"), QStringLiteral("1")});
    insertRow(db, QStringLiteral("zja02"),
              {QStringLiteral("a0200"), QStringLiteral("a0201b"), QStringLiteral("a0215"), QStringLiteral("a02f02"),
               QStringLiteral("a02f04"), QStringLiteral("a02f07")},
              {key, QStringLiteral("省科学院"), QStringLiteral("001A"), QStringLiteral("001"), QStringLiteral("199001"),
               QStringLiteral("1")});
    insertRow(db, QStringLiteral("zja36"),
              {QStringLiteral("a3600"), QStringLiteral("a36f01"), QStringLiteral("a3601"), QStringLiteral("a3604"),
               QStringLiteral("a3607"), QStringLiteral("a3611"), QStringLiteral("a3627")},
              {key, QStringLiteral("1"), QStringLiteral("李梅"), QStringLiteral("02"), QStringLiteral("19520304"),
               QStringLiteral("省医院医生"), QStringLiteral("01")});
    insertRow(db, QStringLiteral("tbl_cdkyxm"),
              {QStringLiteral("a0100"), QStringLiteral("xmmc"), QStringLiteral("xmbh"), QStringLiteral("kssj"),
               QStringLiteral("px")},
              {key, QStringLiteral("高温超导"), QStringLiteral("2001AA01"), QStringLiteral("200101"), QStringLiteral("1")});
    insertRow(db, QStringLiteral("zja48"), {QStringLiteral("A4800"), QStringLiteral("A4807")},
              {key, QStringLiteral("1")});
    return key;
}

// Beside a clean expert (张三, 省科技厅), an expert (李四, 省教育厅) with one
// fault of each kind the data check knows, and an honour of no expert.
// Returns the problems the check must list, in its order.
inline QStringList addOneFaultOfEachKind(Database& db)
{
    addCleanExpert(db);
    const qint64 faulty = addCleanExpert(db, QStringLiteral("李四"), QStringLiteral("省教育厅"));
    db.exec(QStringLiteral("update zja01 set A01F98 = null, A0117 = '99x', A0134 = '29990101' where a0100 = ?"),
            {faulty});
    db.exec(QStringLiteral("update zja08 set a0814 = '' where a0800 = ?"), {faulty});
    db.exec(QStringLiteral("insert into zja14 (a1400, a1404) values (999, '奖')"));
    return {QStringLiteral("代码不在代码表中"), QStringLiteral("日期晚于今天"), QStringLiteral("信息类型不能为空！！！"),
            QStringLiteral("毕业学校及专业不能为空！！！"), QStringLiteral("没有对应的基本信息")};
}

}  // namespace qarnet::testing
