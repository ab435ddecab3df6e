// Built queries run on a real database: which experts each kind of condition
// finds, and the pages read from a result.
#include <QTest>

#include "app_folder.h"
#include "expert_rows.h"
#include "query/query_builder.h"
#include "query/result_pages.h"
#include "store/app_state.h"
#include "utf8_text.h"

using namespace qarnet;
using namespace qarnet::testing;

Q_DECLARE_METATYPE(qarnet::PagingButtons)

namespace {

using qarnet::testing::u;

// The keys of the whole result, in the order read.
QList<qint64> keysOf(Database& db, const ExpertQuery& query)
{
    QList<qint64> keys;
    QSqlQuery rows = db.select(query.selectSql(), query.values).value();
    while (rows.next())
        keys << rows.value(0).toLongLong();
    return keys;
}

QList<qint64> keysOf(const ResultPage& page)
{
    QList<qint64> keys;
    for (const QStringList& row : page.rows)
        keys << row.at(0).toLongLong();
    return keys;
}

ExpertQuery built(int tab, const QueryBoxTexts& texts)
{
    return buildExpertQuery(tab, texts, 2026).query;
}

QueryBoxTexts one(const char* box, const QString& text)
{
    QueryBoxTexts texts;
    texts.insert(QLatin1String(box), text);
    return texts;
}

}  // namespace

class QuerySearchTest : public QObject {
    Q_OBJECT

    struct Fixture {
        Fixture() : state(folder.path(), folder.sharePath()) { opened = state.db.open(state.databasePath()); }
        AppFolder folder;
        AppState state;
        bool opened = false;
        qint64 expert(const QString& name, const QStringList& columns = {}, const QVariantList& values = {})
        {
            return addExpertRow(state.db, QStringList{QStringLiteral("a0101")} + columns, QVariantList{name} + values);
        }
    };

private slots:
    // A date of six digits (YYYYMM) is the six-digit number it spells: under
    // every lower age bound, never over an upper one.
    void agesCountByBirthYear()
    {
        Fixture f;
        QVERIFY(f.opened);
        const QStringList birth{QStringLiteral("a0107")};
        const qint64 born1970 = f.expert(u("甲"), birth, {QStringLiteral("19700312")});
        const qint64 sixDigits = f.expert(u("乙"), birth, {QStringLiteral("197003")});
        const qint64 lastDay1986 = f.expert(u("丙"), birth, {QStringLiteral("19861231")});
        const qint64 firstDay1987 = f.expert(u("丁"), birth, {QStringLiteral("19870101")});
        const qint64 born2020six = f.expert(u("戊"), birth, {QStringLiteral("202001")});
        f.expert(u("己"));  // no birth date: never within a bound

        // 40 or older in 2026: born in 1986 or before.
        QCOMPARE(keysOf(f.state.db, built(9, one("txtAge", QStringLiteral("40")))),
                 (QList<qint64>{born1970, sixDigits, lastDay1986, born2020six}));
        // At most 39 in 2026: born in 1987 or later.
        QCOMPARE(keysOf(f.state.db, built(9, one("txtAge1", QStringLiteral("39")))), (QList<qint64>{firstDay1987}));
        // Both bounds: 40 to 56 -> born 1970 to 1986.
        QueryBoxTexts both = one("txtAge", QStringLiteral("40"));
        both.insert(QStringLiteral("txtAge1"), QStringLiteral("56"));
        QCOMPARE(keysOf(f.state.db, built(9, both)), (QList<qint64>{born1970, lastDay1986}));
    }

    void conditionsFindTheirExperts()
    {
        Fixture f;
        QVERIFY(f.opened);
        Database& db = f.state.db;
        const qint64 top = f.expert(u("张一"), {QStringLiteral("a01f03"), QStringLiteral("a0102")},
                                    {QStringLiteral("1100000"), QStringLiteral("ZY")});
        const qint64 sub = f.expert(u("张二"), {QStringLiteral("a01f03")}, {QStringLiteral("1101100")});
        const qint64 wildcard = f.expert(u("王%五"));
        const qint64 nameless = addExpertRow(db, {QStringLiteral("a0102")}, {QStringLiteral("WW")});

        // Tab 3 takes the chosen top-level code exactly.
        QCOMPARE(keysOf(db, built(3, one("comA01F03", u("1100000--数学")))), (QList<qint64>{top}));
        // Tab 0: a name wins over the initials; initials alone search a0102.
        QueryBoxTexts nameAndInitials = one("txtA0101", u("张"));
        nameAndInitials.insert(QStringLiteral("txtA0102"), QStringLiteral("WW"));
        QCOMPARE(keysOf(db, built(0, nameAndInitials)), (QList<qint64>{top, sub}));
        QCOMPARE(keysOf(db, built(0, one("txtA0102", QStringLiteral("zy")))), (QList<qint64>{top}));
        // A typed wildcard keeps its meaning.
        QCOMPARE(keysOf(db, built(0, one("txtA0101", u("张_")))), (QList<qint64>{top, sub}));
        QCOMPARE(keysOf(db, built(0, one("txtA0101", u("%五")))), (QList<qint64>{wildcard}));
        // Empty boxes list everyone, also an expert without a name.
        QCOMPARE(keysOf(db, built(0, {})), (QList<qint64>{top, sub, wildcard, nameless}));
        // The name is not trimmed on tab 0 but is on tab 9.
        QCOMPARE(keysOf(db, built(0, one("txtA0101", u(" 张一 ")))), QList<qint64>());
        QCOMPARE(keysOf(db, built(9, one("txtA0101Z", u(" 张一 ")))), (QList<qint64>{top}));
    }

    // A one-character text in a code list has the empty code: it finds the
    // experts whose code is empty, neither those with a code nor those with none.
    void oneCharacterItemFindsEmptyCodes_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("column");
        QTest::newRow("ethnic group") << 9 << "comA0117" << "a0117";
        QTest::newRow("party") << 1 << "comA0141A" << "a0141a";
        QTest::newRow("category") << 3 << "comA01F03" << "a01f03";
    }
    void oneCharacterItemFindsEmptyCodes()
    {
        QFETCH(int, tab);
        QFETCH(QString, list);
        QFETCH(QString, column);
        Fixture f;
        QVERIFY(f.opened);
        const QStringList columns{column};
        const qint64 empty1 = f.expert(u("甲"), columns, {QStringLiteral("")});
        f.expert(u("乙"), columns, {QStringLiteral("01")});
        f.expert(u("丙"), columns, {QVariant()});
        const qint64 empty2 = f.expert(u("丁"), columns, {QStringLiteral("")});
        QCOMPARE(keysOf(f.state.db, built(tab, one(list.toLatin1().constData(), QStringLiteral("1")))),
                 (QList<qint64>{empty1, empty2}));
    }

    void subRecordConditions()
    {
        Fixture f;
        QVERIFY(f.opened);
        Database& db = f.state.db;
        const qint64 professor = f.expert(u("教授"));
        const qint64 formerProfessor = f.expert(u("前教授"));
        const qint64 doctor = f.expert(u("博士"));
        const qint64 graduate = f.expert(u("研究生"));
        f.expert(u("无学历"));
        const qint64 honoured = f.expert(u("院士"));
        const qint64 honouredWithUnit = f.expert(u("院士二"));

        QVERIFY(db.exec(QStringLiteral("insert into zja06 (a0600, a0601, a0612) values (?, '011', '1'), (?, '011', '0')"),
                        {professor, formerProfessor}));
        QVERIFY(db.exec(QStringLiteral("insert into zja08 (a0800, a0801, a08f01, a0837, a08f02) values"
                                       " (?, '11', '1', '201', '1'), (?, '11', '0', '202', '0'),"
                                       " (?, '11', '1', '203', '1'), (?, '11', '1', '301', '1')"),
                        {doctor, graduate, graduate, professor}));
        QVERIFY(db.exec(QStringLiteral("insert into zja14 (a1400, a1404, a1411) values (?, ?, null), (?, ?, ?)"),
                        {honoured, u("中国工程院院士"), honouredWithUnit, u("中国工程院院士"), u("国务院")}));

        // Tab 4: only the current title counts.
        QCOMPARE(keysOf(db, built(4, one("comA0601", u("011--教授")))), (QList<qint64>{professor}));
        // Tab 8 with neither list: everyone with an education row, once each.
        QCOMPARE(keysOf(db, built(8, {})), (QList<qint64>{professor, doctor, graduate}));
        // Highest degree by the first two characters of its code ("20" of 201).
        QCOMPARE(keysOf(db, built(8, one("comA0837", u("201--哲学博士学位")))), (QList<qint64>{doctor, graduate}));
        QueryBoxTexts both = one("comA0837", u("2--博士"));
        both.insert(QStringLiteral("comA0801"), u("11--博士研究生毕业"));
        QCOMPARE(keysOf(db, built(8, both)), (QList<qint64>{doctor, graduate}));
        // Tab 6: an empty awarding unit matches any, also none recorded.
        QCOMPARE(keysOf(db, built(6, one("comA1404", u("中国工程院院士")))), (QList<qint64>{honoured, honouredWithUnit}));
        QCOMPARE(keysOf(db, built(6, one("txtA1411", u("国务")))), (QList<qint64>{honouredWithUnit}));
    }

    // Pages hold exactly the rows of the whole result at their positions,
    // whether read from the start or from the end.
    void pagesOfAResult_data()
    {
        QTest::addColumn<int>("experts");
        QTest::addColumn<int>("pageCount");
        QTest::newRow("50") << 50 << 1;
        QTest::newRow("51") << 51 << 2;
        QTest::newRow("120") << 120 << 3;
        QTest::newRow("250") << 250 << 5;
    }
    void pagesOfAResult()
    {
        QFETCH(int, experts);
        QFETCH(int, pageCount);
        Fixture f;
        QVERIFY(f.opened);
        f.expert(u("他人"));
        const QList<qint64> keys = addNumberedExperts(f.state.db, experts, u("专家"));
        const ExpertQuery query = built(0, one("txtA0101", u("专家")));
        QCOMPARE(keysOf(f.state.db, query), keys);

        for (int page = 1; page <= pageCount; ++page) {
            const ResultPage shown = fetchResultPage(f.state.db, query, page, 50);
            QVERIFY2(shown.ok, qPrintable(shown.error));
            QCOMPARE(shown.total, qint64(experts));
            QCOMPARE(pageCountOf(shown.total, 50), pageCount);
            QCOMPARE(keysOf(shown), keys.mid((page - 1) * 50, 50));
        }
        QVERIFY(fetchResultPage(f.state.db, query, pageCount + 1, 50).rows.isEmpty());
        QVERIFY(fetchResultPage(f.state.db, query, 0, 50).rows.isEmpty());
    }

    void cellsOfARow()
    {
        Fixture f;
        QVERIFY(f.opened);
        const qint64 key = addNumberedExperts(f.state.db, 1, u("专家")).first();
        const qint64 bare = f.expert(u("空"));
        const ResultPage page = fetchResultPage(f.state.db, ExpertQuery(), 1, 50);
        QCOMPARE(page.rows.size(), 2);
        QCOMPARE(page.rows.at(0),
                 (QStringList{QString::number(key), u("专家1"), u("男性"), u("汉族"), QStringLiteral("19650312"),
                              u("中国共产党党员"), u("数学"), u("工作单位1"), u("报送单位")}));
        QCOMPARE(page.rows.at(1), (QStringList{QString::number(bare), u("空"), {}, {}, {}, {}, {}, {}, {}}));
    }

    void refusedQueryIsReported()
    {
        Fixture f;
        QVERIFY(f.opened);
        QVERIFY(f.state.db.exec(QStringLiteral("drop table zja06")));
        const ResultPage page = fetchResultPage(f.state.db, built(4, one("comA0601", u("011--教授"))), 1, 50);
        QVERIFY(!page.ok);
        QVERIFY(!page.error.isEmpty());
    }

    void pagingButtons_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("pages");
        QTest::addColumn<PagingButtons>("buttons");
        QTest::newRow("one page") << 1 << 1 << PagingButtons{false, false, false, false};
        QTest::newRow("first of three") << 1 << 3 << PagingButtons{false, false, true, true};
        QTest::newRow("middle of three") << 2 << 3 << PagingButtons{true, true, true, true};
        QTest::newRow("last of three") << 3 << 3 << PagingButtons{true, true, false, false};
        QTest::newRow("last of two") << 2 << 2 << PagingButtons{true, true, false, false};
    }
    void pagingButtons()
    {
        QFETCH(int, page);
        QFETCH(int, pages);
        QFETCH(PagingButtons, buttons);
        QCOMPARE(pagingButtonsFor(page, pages), buttons);
    }
};

QTEST_GUILESS_MAIN(QuerySearchTest)
#include "test_query_search.moc"
