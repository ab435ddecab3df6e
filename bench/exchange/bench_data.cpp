/*
 * Builds the data for the exchange benchmarks: a fresh copy of the delivered database, then rows
 * of invented experts inserted straight into its tables. Each generator first adds the basic row,
 * reads back the key the database gave it and puts that key first in every sub-record. Apart from
 * the key, values come from the expert number, a loop index and fixed texts, so repeated runs give
 * the same rows. The generators open no transaction themselves; callers wrap them in one, since
 * SQLite otherwise commits each insert separately.
 */
#include "bench_data.h"

#include <QDir>
#include <QFile>
#include <QVariant>

#include "exchange/exchange_tables.h"
#include "store/database.h"

namespace qarnet::bench {

const QString kUnit = QStringLiteral("省科学技术厅");

namespace {

QString deliveredDatabase()
{
    return QStringLiteral(QARNET_SHARE_DIR "/zjcj.db");
}

// The values fill the first columns of the table in list order, so a short list leaves the later
// columns out: three values name three columns and give ?,?,?. Table and column names are
// formatted into the text because SQL can bind only values.
void insert(Database& db, const ExchangeTable& table, const QVariantList& values)
{
    QStringList marks;
    for (qsizetype i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    db.exec(QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(table.dbTable, table.columns.mid(0, values.size()).join(u','), marks.join(u',')),
            values);
}

// The first column, the key, is left out so that the database assigns it. last_insert_rowid then
// reads it back, so no other insert may run on this connection in between.
qint64 insertBasic(Database& db, int n, const QString& name)
{
    const ExchangeTable& basicTable = exchangeTables().at(0);
    const QStringList columns = basicTable.columns.mid(1);
    QVariantList basic;
    QStringList marks;
    // One value is added per mark, in column order, which keeps the two lists matched. Expert 98
    // gets 第1研究所 (98 % 97) and 19680315 (50 + 98 % 40). A column without its own rule gets the
    // last two characters of its name, so A01F06 holds 06.
    for (const QString& column : columns) {
        marks << QStringLiteral("?");
        if (column == QLatin1String("A0101"))
            basic << (name.isEmpty() ? QStringLiteral("专家%1").arg(n) : name);
        else if (column == QLatin1String("A01F99"))
            basic << kUnit;
        else if (column == QLatin1String("A0157"))
            basic << QStringLiteral("第%1研究所").arg(n % 97);
        else if (column == QLatin1String("A01F15"))
            basic << QStringLiteral("第%1研究室").arg(n);
        else if (column == QLatin1String("A0107"))
            basic << QStringLiteral("19%1%2").arg(50 + n % 40).arg(QStringLiteral("0315"));
        else
            basic << QStringLiteral("%1").arg(column.right(2));
    }
    db.exec(QStringLiteral("insert into zja01 (%1) values (%2)").arg(columns.join(u','), marks.join(u',')), basic);
    return db.scalar(QStringLiteral("select last_insert_rowid()")).value().toLongLong();
}

// Each byte is 31 more than the one before, modulo 256, starting from n: expert 1 begins 1, 32,
// 63. Numbers that are 256 apart give equal photos.
QByteArray photoOf(int n)
{
    QByteArray photo(20 * 1024, '\0');
    for (qsizetype i = 0; i < photo.size(); ++i)
        photo[i] = char((i * 31 + n) & 0xFF);
    return photo;
}

}  // namespace

bool makeHomeFolder(const QString& home)
{
    QDir().mkpath(home + QStringLiteral("/data"));
    // QFile::copy does not overwrite, so the database of an earlier round must go first. On a
    // first call there is nothing to remove, which is no error.
    QFile::remove(home + QStringLiteral("/data/zjcj.db"));
    if (!QFile::copy(deliveredDatabase(), home + QStringLiteral("/data/zjcj.db")))
        return false;
    // The copy takes over the permissions of its source, which may be read-only, but the
    // generators and imports write to it.
    return QFile::setPermissions(home + QStringLiteral("/data/zjcj.db"), QFile::ReadOwner | QFile::WriteOwner);
}

// Table positions and the order of values in each row depend on exchangeTables(): if a table or
// column moves there, these calls must follow. The basic row comes first because all the others
// need its key.
void generateExpert(Database& db, int n, const QString& name)
{
    const auto& t = exchangeTables();
    const qint64 key = insertBasic(db, n, name);
    // Makes texts differ by expert and by record: 单位 with n = 7 and i = 1 becomes 单位7-1.
    auto text = [n](const char* what, int i) {
        return QStringLiteral("%1%2-%3").arg(QString::fromUtf8(what)).arg(n).arg(i);
    };
    auto row = [](std::initializer_list<QVariant> values) { return QVariantList(values); };
    for (int i = 0; i < 2; ++i)
        insert(db, t.at(1), row({key, text("单位", i), QStringLiteral("0%1").arg(i), QStringLiteral("11%1").arg(i),
                                 text("职务", i), QStringLiteral("001"), QStringLiteral("20%1001").arg(10 + i),
                                 QString(), QStringLiteral("1"), QString()}));
    for (int i = 0; i < 2; ++i)
        insert(db, t.at(2), row({key, QStringLiteral("06%1").arg(i), QStringLiteral("2005%1").arg(i + 10),
                                 text("聘任单位", i), QStringLiteral("1"), text("高级工程师", i)}));
    for (int i = 0; i < 3; ++i)
        insert(db, t.at(3), row({key, QStringLiteral("%1").arg(i + 2), QStringLiteral("19%109").arg(80 + 4 * i),
                                 QStringLiteral("19%107").arg(84 + 4 * i), text("大学专业", i), QStringLiteral("1"),
                                 QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("2%1").arg(i)}));
    insert(db, t.at(4), row({key, QStringLiteral("200103"), QStringLiteral("200106"), text("培训单位", 0),
                             text("培训内容", 0), QStringLiteral("2")}));
    for (int i = 0; i < 2; ++i)
        insert(db, t.at(5), row({key, text("科学技术进步奖", i), QStringLiteral("2010%1").arg(i + 10),
                                 text("省人民政府", i), QStringLiteral("1"), QString(), QString()}));
    for (int i = 0; i < 3; ++i)
        insert(db, t.at(6), row({key, text("家属", i), QStringLiteral("1%1").arg(i), QStringLiteral("19700101"),
                                 text("单位职务", i), QStringLiteral("01"), QString::number(i + 1)}));
    // The modulo keeps the number suffix to at most four digits: expert 12345 gets 2345.
    insert(db, t.at(7), row({key, QStringLiteral("0451-8888%1").arg(n % 10000), text("家庭住址", 0),
                             QStringLiteral("150001"), QStringLiteral("e%1@example.cn").arg(n), text("单位地址", 0),
                             QStringLiteral("150001"), QStringLiteral("0451-6666"),
                             QStringLiteral("1390000%1").arg(n % 10000)}));
    const QByteArray photo = photoOf(n);
    insert(db, t.at(8), row({key, photo, QStringLiteral("1"), double(photo.size())}));
    insert(db, t.at(9), row({key, QStringLiteral("01"), QStringLiteral("20011201"), QStringLiteral("02"),
                             QStringLiteral("03"), text("备注", 0)}));
    // Twenty lines that each end in CR LF, so a longer text with line breaks is part of the data
    // too.
    insert(db, t.at(10), row({key, QString(text("主要成就", 0) + QStringLiteral("长期从事研究工作\r\n")).repeated(20),
                              text("研究方向", 0)}));
    insert(db, t.at(11), row({key, QStringLiteral("01"), QStringLiteral("11"), QStringLiteral("02"), text("备注", 0),
                              text("会议", 0)}));
    insert(db, t.at(12), row({key, text("学会", 0), text("理事", 0), QStringLiteral("20050101")}));
    for (int i = 0; i < 2; ++i)
        insert(db, t.at(13), row({key, text("科研项目", i), QStringLiteral("XM%1").arg(i), text("国家自然科学基金", i),
                                  QStringLiteral("20150101"), QStringLiteral("20181231"), 35.5 + i,
                                  QString::number(i + 1)}));
    for (int i = 0; i < 2; ++i)
        insert(db, t.at(14), row({key, text("学术会议", i), text("主办单位", i), text("北京", i),
                                  QStringLiteral("20160510")}));
    for (int i = 0; i < 2; ++i)
        insert(db, t.at(15), row({key, text("代表性成果", i), text("期刊", i), QStringLiteral("20170101"),
                                  QStringLiteral("SCI"), QString::number(i + 1)}));
}

void generateFamily(Database& db, int rows)
{
    const ExchangeTable& family = *exchangeTableNamed(QStringLiteral("ZJA36"));
    const qint64 key = insertBasic(db, 1, QStringLiteral("李家大"));
    // Only the name and the post carry the full row number; the other counters wrap. Row 123 is
    // 家属123 with 13 and 23.
    for (int i = 1; i <= rows; ++i)
        insert(db, family, {key, QStringLiteral("家属%1").arg(i), QStringLiteral("1%1").arg(i % 10),
                            QStringLiteral("19700101"), QStringLiteral("单位职务%1").arg(i), QStringLiteral("01"),
                            QString::number(i % 100)});
}

}  // namespace qarnet::bench
