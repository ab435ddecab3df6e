/*
 * Fills a fresh copy of the delivered database with made-up experts, one row in zja01 and 24
 * sub-records each. A single loop derives names, dates, units, faults and duplicates from the
 * running number n alone, so the same count gives the same data on each run. Rows go through an
 * Inserter, which keeps one prepared statement per table, and all of them belong to one
 * transaction that is committed only if each insert succeeded. The first failure ends the loop and
 * its text is handed to the caller. The statements and the database handle must be gone before the
 * named connection is removed at the end.
 */
#include "generated_experts.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <map>

#include "validation/field_checks.h"

namespace qarnet::bench {

namespace {

// Stored as UTF-8, where each of these characters takes three bytes, so both strings are converted
// to QString before they are indexed by character.
const char* const kSurnames = "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏魏吕丁任沈";
const char* const kGiven = "伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华建国文斌志红玲萍";

// Prepares an insert on the first call for a table and reuses it afterwards. Later calls do not
// look at the column list, so a table must be given the same columns in the same order each time.
// Values are matched to columns by position.
class Inserter {
public:
    explicit Inserter(QSqlDatabase db) : m_db(db) {}
    bool add(const QString& table, const QStringList& columns, const QVariantList& values)
    {
        // The map creates a null pointer for a new table, and the reference lets the assignment
        // below store the statement in the map itself. A statement that failed to prepare stays
        // there too, so the caller has to stop at the first false, as the generator does.
        QSqlQuery*& query = m_queries[table];
        if (!query) {
            query = new QSqlQuery(m_db);
            // One mark for each column: three columns give ?,?,? in the statement.
            QStringList marks;
            for (qsizetype i = 0; i < columns.size(); ++i)
                marks << QStringLiteral("?");
            if (!query->prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                                    .arg(table, columns.join(u','), marks.join(u','))))
                return fail(*query);
        }
        // Positions count from 0. Binding replaces the values of the previous row, so the list
        // must be as long as the column list, or an old value would be written again.
        for (qsizetype i = 0; i < values.size(); ++i)
            query->bindValue(int(i), values.at(i));
        return query->exec() || fail(*query);
    }
    // The queries use the connection, and so must be deleted before it is removed.
    ~Inserter()
    {
        for (auto& entry : m_queries)
            delete entry.second;
    }
    // Text of the latest failure; it has a meaning only after add has returned false.
    QString error;

private:
    // Returns false in each case, so that add can both record the error and pass on the failure in
    // one expression.
    bool fail(const QSqlQuery& query)
    {
        error = query.lastError().text();
        return false;
    }
    // A copy of the handle shares the connection of the original and counts as a use of it.
    QSqlDatabase m_db;
    std::map<QString, QSqlQuery*> m_queries;
};

// Builds 18 characters: six fixed digits, eight of the birth date, three of the sequence, and the
// check character computed over those 17. Birth on 1 January 1940 with sequence 7 gives
// 33010619400101007 before the check character. Sequences 1000 apart share their three digits, so
// only a different birth date keeps their numbers apart.
QString idNumber(const QDate& birth, int sequence)
{
    const QString body = QStringLiteral("330106") + birth.toString(QStringLiteral("yyyyMMdd"))
        + QStringLiteral("%1").arg(sequence % 1000, 3, 10, QLatin1Char('0'));
    return body + idCheckCharacter(body).toUpper();
}

}  // namespace

// Needs valid pointers for made and error. Counters in made are added to, and are complete only
// when the result is true.
bool generateExperts(const QString& home, int experts, Generated* made, QString* error)
{
    const QString database = home + QStringLiteral("/data/zjcj.db");
    QDir().mkpath(home + QStringLiteral("/data"));
    // QFile::copy does not overwrite, so a database left from an earlier run has to go first.
    QFile::remove(database);
    if (!QFile::copy(QStringLiteral(QARNET_SHARE_DIR "/zjcj.db"), database)) {
        *error = QStringLiteral("cannot copy the delivered database");
        return false;
    }
    // A connection with its own name leaves the default connection of the process alone.
    const QString connection = QStringLiteral("generator");
    bool ok = true;
    {
        // The inner block ends the life of this handle and of the Inserter before the connection
        // is removed below.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(database);
        if (!db.open()) {
            *error = db.lastError().text();
            return false;
        }
        // One transaction for the whole run: 100,000 experts mean 2.5 million inserts, and a
        // commit for each would take far longer.
        db.transaction();
        Inserter insert(db);
        const QString surnames = QString::fromUtf8(kSurnames);
        const QString given = QString::fromUtf8(kGiven);
        const QDate firstBirth(1940, 1, 1);
        // These three hold the person inserted last, from which the planted duplicates are copied.
        QString previousNumber;
        QString previousName;
        QString previousBirth;
        for (int n = 1; ok && n <= experts; ++n) {
            // Names and birth dates drawn independently (of 50 x 31 x 31 names
            // and 18,000 days), so that a few people share both by chance.
            const quint64 draw = quint64(n) * 6364136223846793005ull + 1442695040888963407ull;
            // The unsigned product wraps around in a defined way, so the draw is the same
            // everywhere. Its upper bits are used because the low bits of such a product repeat
            // after short periods. The dates run from 1 January 1940 to 12 April 1989.
            const QDate birth = firstBirth.addDays(qint64((draw >> 33) % 18000));
            const quint64 pick = (draw >> 17) * 2654435761ull;
            // Three indexes are cut out of one number. A pick of 151 gives surname 151 % 50 = 1
            // (李), then given characters 151 / 50 = 3 (敏) and 151 / 1550 = 0 (伟).
            QString name = QString(surnames.at(pick % surnames.size()))
                + given.at((pick / 50) % given.size()) + given.at((pick / 1550) % given.size());
            const QString unit = QStringLiteral("报送单位%1").arg(n % 20, 2, 10, QLatin1Char('0'));
            QString number = idNumber(birth, n);
            QString birthText = birth.toString(QStringLiteral("yyyyMMdd"));
            // Expert 500 takes the number of expert 499 but keeps its own drawn name. Lower case
            // turns a final X into x, so the pair matches only if case is ignored. The birth date
            // is read from positions 6 to 13 of the number, to agree with it. If the previous
            // person has no number, nothing is copied.
            if (n % 500 == 0 && !previousNumber.isEmpty()) {  // the previous person again, from another unit
                number = previousNumber.toLower();
                birthText = number.mid(6, 8);
                ++made->duplicatePairs;
            }
            // Expert 997 takes the name and birth date of expert 996, and with the number cleared
            // these alone connect the two.
            if (n % 997 == 0) {  // the previous person again, from another unit, without a number
                name = previousName;
                birthText = previousBirth;
                number.clear();
                ++made->sameNamePairs;
            }
            // Remembered after the two changes above, so the next expert copies what was really
            // written, not what was drawn.
            previousNumber = number;
            previousName = name;
            previousBirth = birthText;
            // The first match wins, so an expert has one fault at most: 8633 is 89 x 97 and gets
            // fault 1. Fault 1 drops the prefix from a3707, fault 2 empties a0814 in the first
            // zja08 row, and fault 3 writes 9x to A0117.
            const int fault = n % 97 == 0 ? 1 : n % 89 == 0 ? 2 : n % 101 == 0 ? 3 : 0;
            made->faultyExperts += fault != 0;
            // Writes n itself as the key, since the sub-records below refer to their expert by the
            // same n. Columns and values are paired by position, so a change to one list needs the
            // same change in the other.
            ok = insert.add(QStringLiteral("zja01"),
                            {QStringLiteral("a0100"), QStringLiteral("A0101"), QStringLiteral("A0104"),
                             QStringLiteral("A0107"), QStringLiteral("A0111"), QStringLiteral("A0117"),
                             QStringLiteral("A0184"), QStringLiteral("A0134"), QStringLiteral("A0157"),
                             QStringLiteral("A01F98"), QStringLiteral("A01F99"), QStringLiteral("A01F14"),
                             QStringLiteral("A0188"), QStringLiteral("A0159"), QStringLiteral("A01F03")},
                            {n, name, QStringLiteral("1"), birthText, QStringLiteral("330000"),
                             fault == 3 ? QStringLiteral("9x") : QStringLiteral("01"), number,
                             QStringLiteral("198507"), QStringLiteral("省科学院"), QStringLiteral("01"), unit,
                             QStringLiteral("20240115"), QStringLiteral("20240110"), QStringLiteral("否"),
                             QStringLiteral("1100000")});
            // Makes a text that differs by expert and row: 单位 with n = 12 and i = 0 becomes
            // 单位12-0.
            auto text = [n](const char* what, int i) {
                return QStringLiteral("%1%2-%3").arg(QString::fromUtf8(what)).arg(n).arg(i);
            };
            // Qt takes up to two digits for a marker, so %1001 is marker %10 followed by 01, and
            // a02f04 becomes 201001 and 201101.
            for (int i = 0; ok && i < 2; ++i)
                ok = insert.add(QStringLiteral("zja02"),
                                {QStringLiteral("a0200"), QStringLiteral("a0201b"), QStringLiteral("a0215"),
                                 QStringLiteral("a0217"), QStringLiteral("a02f02"), QStringLiteral("a02f04"),
                                 QStringLiteral("a02f07")},
                                {n, text("单位", i), QStringLiteral("001A"), text("职务", i), QStringLiteral("001"),
                                 QStringLiteral("20%1001").arg(10 + i), QStringLiteral("1")});
            for (int i = 0; ok && i < 2; ++i)
                ok = insert.add(QStringLiteral("zja06"),
                                {QStringLiteral("a0600"), QStringLiteral("a0601"), QStringLiteral("a0604"),
                                 QStringLiteral("a0611"), QStringLiteral("a0612"), QStringLiteral("a0613")},
                                {n, QStringLiteral("011"), QStringLiteral("2005%1").arg(i + 10), text("聘任单位", i),
                                 QStringLiteral("1"), text("高级工程师", i)});
            // The periods follow each other without overlap: 198009 to 198407, 198409 to 198807,
            // 198809 to 199207.
            for (int i = 0; ok && i < 3; ++i)
                ok = insert.add(QStringLiteral("zja08"),
                                {QStringLiteral("a0800"), QStringLiteral("a0801"), QStringLiteral("a0804"),
                                 QStringLiteral("a0807"), QStringLiteral("a0814"), QStringLiteral("a0831"),
                                 QStringLiteral("a0837")},
                                {n, QStringLiteral("11"), QString::number(1980 + 4 * i) + QStringLiteral("09"),
                                 QString::number(1984 + 4 * i) + QStringLiteral("07"),
                                 fault == 2 && i == 0 ? QString() : text("大学专业", i), QStringLiteral("1"),
                                 QStringLiteral("2")});
            // The test of ok in front keeps a later insert from running after a failure and
            // replacing its error text.
            ok = ok && insert.add(QStringLiteral("zja11"),
                                  {QStringLiteral("a1100"), QStringLiteral("a1107"), QStringLiteral("a1111"),
                                   QStringLiteral("a1114"), QStringLiteral("a1131"), QStringLiteral("a1134")},
                                  {n, QStringLiteral("200103"), QStringLiteral("200106"), text("培训单位", 0),
                                   text("培训内容", 0), QStringLiteral("2")});
            for (int i = 0; ok && i < 2; ++i)
                ok = insert.add(QStringLiteral("zja14"),
                                {QStringLiteral("a1400"), QStringLiteral("a1404"), QStringLiteral("a1407"),
                                 QStringLiteral("a1411"), QStringLiteral("a14f01")},
                                {n, text("科学技术进步奖", i), QStringLiteral("2010%1").arg(i + 10),
                                 text("省人民政府", i), QStringLiteral("10")});
            // Rows are numbered 1 to 3 in a36f01, while a3604 gets 10, 11 and 12.
            for (int i = 0; ok && i < 3; ++i)
                ok = insert.add(QStringLiteral("zja36"),
                                {QStringLiteral("a3600"), QStringLiteral("a36f01"), QStringLiteral("a3601"),
                                 QStringLiteral("a3604"), QStringLiteral("a3607"), QStringLiteral("a3611"),
                                 QStringLiteral("a3627")},
                                {n, QString::number(i + 1), text("家属", i), QStringLiteral("1%1").arg(i),
                                 QStringLiteral("19700101"), text("单位职务", i), QStringLiteral("01")});
            // The last value is padded to eleven digits: expert 7 gets 13900000007. It repeats
            // after 10,000 experts.
            ok = ok && insert.add(QStringLiteral("zja37"),
                                  {QStringLiteral("a3700"), QStringLiteral("a3707"), QStringLiteral("a3711"),
                                   QStringLiteral("a3714"), QStringLiteral("a3727"), QStringLiteral("a37f01"),
                                   QStringLiteral("a37f02"), QStringLiteral("a3707a"), QStringLiteral("a3707b")},
                                  {n, fault == 1 ? QStringLiteral("88886666") : QStringLiteral("0571-88886666"),
                                   text("家庭住址", 0), QStringLiteral("310000"), QStringLiteral("e%1@example.cn").arg(n),
                                   text("单位地址", 0), QStringLiteral("310000"), QStringLiteral("0571-66668888"),
                                   QStringLiteral("1390000%1").arg(n % 10000, 4, 10, QLatin1Char('0'))});
            ok = ok && insert.add(QStringLiteral("zjzj01"),
                                  {QStringLiteral("zjzj0100"), QStringLiteral("zjzj0101"), QStringLiteral("zjzj0102"),
                                   QStringLiteral("zjzj0103")},
                                  {n, QStringLiteral("1"), QStringLiteral("20011201"), QStringLiteral("11")});
            // The first text is one line repeated twenty times, so each expert also has a long
            // field with line breaks.
            ok = ok && insert.add(QStringLiteral("zjzj02"),
                                  {QStringLiteral("zjzj0200"), QStringLiteral("zjzj0201"), QStringLiteral("zjzj0202")},
                                  {n, QString(text("主要成就", 0) + QStringLiteral("长期从事研究工作\n")).repeated(20),
                                   text("研究方向", 0)});
            ok = ok && insert.add(QStringLiteral("zjzj03"),
                                  {QStringLiteral("zjzj0300"), QStringLiteral("zjzj0301"), QStringLiteral("zjzj0302"),
                                   QStringLiteral("zjzj0303")},
                                  {n, QStringLiteral("01"), QStringLiteral("11"), QStringLiteral("02")});
            ok = ok && insert.add(QStringLiteral("zjzj04"),
                                  {QStringLiteral("zjzj0400"), QStringLiteral("zjzj0402"), QStringLiteral("zjzj0404"),
                                   QStringLiteral("zjzj0409")},
                                  {n, text("学会", 0), text("理事", 0), QStringLiteral("20050101")});
            // The amount is bound as a number, 35.5 and 36.5, while px gets its 1 and 2 as text.
            for (int i = 0; ok && i < 2; ++i)
                ok = insert.add(QStringLiteral("tbl_cdkyxm"),
                                {QStringLiteral("a0100"), QStringLiteral("xmmc"), QStringLiteral("xmbh"),
                                 QStringLiteral("xmly"), QStringLiteral("kssj"), QStringLiteral("jzsj"),
                                 QStringLiteral("jf"), QStringLiteral("px")},
                                {n, text("科研项目", i), QStringLiteral("XM%1").arg(i), text("国家自然科学基金", i),
                                 QStringLiteral("20150101"), QStringLiteral("20181231"), 35.5 + i,
                                 QString::number(i + 1)});
            for (int i = 0; ok && i < 2; ++i)
                ok = insert.add(QStringLiteral("tbl_xshy"),
                                {QStringLiteral("a0100"), QStringLiteral("hymc"), QStringLiteral("zbdw"),
                                 QStringLiteral("jbdd"), QStringLiteral("jbsj")},
                                {n, text("学术会议", i), text("主办单位", i), text("北京", i),
                                 QStringLiteral("20160510")});
            for (int i = 0; ok && i < 2; ++i)
                ok = insert.add(QStringLiteral("tbl_cj"),
                                {QStringLiteral("a0100"), QStringLiteral("cjmc"), QStringLiteral("rddw"),
                                 QStringLiteral("rdsj"), QStringLiteral("yxsl"), QStringLiteral("px")},
                                {n, text("代表性成果", i), text("期刊", i), QStringLiteral("20170101"),
                                 QStringLiteral("SCI"), QString::number(i + 1)});
            // A fixed sum of the rows above: 2 + 2 + 3 + 1 + 2 + 3 + 1, four from the zjzj tables,
            // and 2 + 2 + 2. It has to follow when a loop bound or a table changes.
            made->subRecords += 24;
        }
        // Has to be read here, while the Inserter still exists.
        if (!ok)
            *error = insert.error;
        // After a failed insert there is no commit, and SQLite rolls the open transaction back
        // when the connection closes.
        ok = ok && db.commit();
        db.close();
    }
    // Frees the name, so that a second call in the same process can add the connection again.
    QSqlDatabase::removeDatabase(connection);
    made->experts = experts;
    return ok;
}

}  // namespace qarnet::bench
