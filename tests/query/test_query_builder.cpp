// The query builder: for each condition tab the conditions, joined WHERE/AND
// in their fixed order, and the values bound to them.
#include <QTest>

#include "query/query_builder.h"
#include "utf8_text.h"

using namespace qarnet;

// Checks buildExpertQuery as plain text work, with no database: a tab number, the texts of the
// boxes and a year go in, and either conditions with their bound values or a refusal with a
// message and a box to focus comes out. Most cases are rows of data tables, and this declaration
// lets QueryBoxTexts be a column of such a table. The year is always passed as 2026, so the
// expected birth dates do not move with the calendar.
Q_DECLARE_METATYPE(qarnet::QueryBoxTexts)

namespace {

// Builds the box texts of one case. Box names are plain Latin-1 identifiers, while the texts hold
// Chinese characters and must be read as UTF-8.
QueryBoxTexts boxes(std::initializer_list<std::pair<const char*, const char*>> texts)
{
    QueryBoxTexts result;
    for (const auto& [name, text] : texts)
        result.insert(QLatin1String(name), QString::fromUtf8(text));
    return result;
}

using qarnet::testing::u;

}  // namespace

class QueryBuilderTest : public QObject {
    Q_OBJECT
private slots:
    void conditionsOfEachTab_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QueryBoxTexts>("texts");
        QTest::addColumn<QString>("conditions");
        QTest::addColumn<QVariantList>("values");

        // Both prefixes leave the bracket of the subquery open; each row adds its inner conditions
        // and the closing bracket.
        const QString honours = QStringLiteral(" where a0100 in (select distinct a1400 from zja14");
        const QString education = QStringLiteral(" where a0100 in (select distinct a0800 from zja08");

        // Tab 8 is left out because its empty boxes still give a condition, as its own row below
        // shows.
        for (int tab : {0, 1, 2, 3, 4, 5, 6, 7, 9})
            QTest::addRow("tab %d, every box empty: everyone", tab) << tab << QueryBoxTexts() << QString() << QVariantList();

        // The blanks stay inside the pattern, unlike on tab 9, where the same kind of text is
        // trimmed.
        QTest::newRow("tab 0, name contains, not trimmed")
            << 0 << boxes({{"txtA0101", " 张 "}}) << QStringLiteral(" where a0101 like ?")
            << QVariantList{u("% 张 %")};
        // The initials are dropped, not joined with AND: one condition and one value remain.
        QTest::newRow("tab 0, a name wins over the initials")
            << 0 << boxes({{"txtA0101", "张"}, {"txtA0102", "ZS"}}) << QStringLiteral(" where a0101 like ?")
            << QVariantList{u("%张%")};
        QTest::newRow("tab 0, initials alone")
            << 0 << boxes({{"txtA0102", "zs"}}) << QStringLiteral(" where a0102 like ?") << QVariantList{u("%zs%")};
        // The text reaches the statement as a bound value, so the quote cannot end a literal.
        // Inside LIKE, however, a typed _ or % still acts as a wildcard.
        QTest::newRow("tab 0, typed wildcards and quotes stay as typed")
            << 0 << boxes({{"txtA0101", "王_'%"}}) << QStringLiteral(" where a0101 like ?")
            << QVariantList{u("%王_'%%")};
        // A code list binds only what stands before the "--", here 01, and compares it for
        // equality.
        QTest::newRow("tab 1, party code")
            << 1 << boxes({{"comA0141A", "01--中国共产党"}}) << QStringLiteral(" where a0141a = ?")
            << QVariantList{u("01")};
        QTest::newRow("tab 2, unit contains")
            << 2 << boxes({{"txtA01F99", "省教育厅"}}) << QStringLiteral(" where a01f99 like ?")
            << QVariantList{u("%省教育厅%")};
        QTest::newRow("tab 3, category code")
            << 3 << boxes({{"comA01F03", "0100000--哲学"}}) << QStringLiteral(" where a01f03 = ?")
            << QVariantList{u("0100000")};
        // The restriction to a0612 = '1' is fixed text in the statement, so only the title code is
        // bound.
        QTest::newRow("tab 4, current title")
            << 4 << boxes({{"comA0601", "011--研究员"}})
            << QStringLiteral(" where a0100 in (select distinct a0600 from zja06 where a0601 = ? and a0612 = '1')")
            << QVariantList{u("011")};
        QTest::newRow("tab 5, congress")
            << 5 << boxes({{"comZJZJ0301", "1--全国人大"}})
            << QStringLiteral(" where a0100 in (select distinct zjzj0300 from zjzj03 where zjzj0301 = ?)")
            << QVariantList{u("1")};
        QTest::newRow("tab 6, honour and unit")
            << 6 << boxes({{"comA1404", "中国工程院院士"}, {"txtA1411", "国务院"}})
            << honours + QStringLiteral(" where a1404 like ? and a1411 like ?)")
            << QVariantList{u("%中国工程院院士%"), u("%国务院%")};
        QTest::newRow("tab 6, honour alone: any unit")
            << 6 << boxes({{"comA1404", "中国工程院院士"}}) << honours + QStringLiteral(" where a1404 like ?)")
            << QVariantList{u("%中国工程院院士%")};
        QTest::newRow("tab 6, unit alone: any honour")
            << 6 << boxes({{"txtA1411", "国务院"}}) << honours + QStringLiteral(" where a1411 like ?)")
            << QVariantList{u("%国务院%")};
        QTest::newRow("tab 7, employer contains")
            << 7 << boxes({{"txtA0157", "大学"}}) << QStringLiteral(" where a0157 like ?") << QVariantList{u("%大学%")};
        QTest::newRow("tab 8, neither list: everyone with an education row")
            << 8 << QueryBoxTexts() << education + QStringLiteral(")") << QVariantList();
        QTest::newRow("tab 8, highest education")
            << 8 << boxes({{"comA0801", "11--研究生"}})
            << education + QStringLiteral(" where a08f01 = '1' and a0801 = ?)") << QVariantList{u("11")};
        // Code 201 is cut to 20 and bound as 20%, so it also matches codes such as 202 or 203.
        QTest::newRow("tab 8, highest degree by its first two characters")
            << 8 << boxes({{"comA0837", "201--博士"}})
            << education + QStringLiteral(" where a08f02 = '1' and a0837 like ?)") << QVariantList{u("20%")};
        // Both conditions stand in one subquery, so a single zja08 row has to meet them all. An
        // expert whose highest education and highest degree are on different rows is not matched.
        QTest::newRow("tab 8, both lists")
            << 8 << boxes({{"comA0801", "11--研究生"}, {"comA0837", "201--博士"}})
            << education + QStringLiteral(" where a08f01 = '1' and a0801 = ? and a08f02 = '1' and a0837 like ?)")
            << QVariantList{u("11"), u("20%")};
        QTest::newRow("tab 9, three conditions: one WHERE, two AND, trimmed")
            << 9 << boxes({{"txtA0101Z", "  张 "}, {"comA0117", "01--汉族"}, {"txtA01F99Z", " 省科技厅 "}})
            << QStringLiteral(" where a0101 like ? and a0117 = ? and a01f99 like ?")
            << QVariantList{u("%张%"), u("01"), u("%省科技厅%")};
        // The boxes are given in a shuffled order to show that it has no influence. Values are
        // bound by position and must therefore follow the order of the conditions: age 40 gives
        // 2026 - 40 = 1986 and 19861231, age 60 gives 1966 and 19660101.
        QTest::newRow("tab 9, every box in its order")
            << 9
            << boxes({{"comA0159", "是"}, {"txtAge1", "60"}, {"txtAge", "40"}, {"txtA01F99Z", "厅"},
                      {"comA01F16Z", "530000--省"}, {"comA01F17", "1--正部"}, {"comA01F18", "2--工程院"},
                      {"comA0117", "01--汉族"}, {"comA0141AZ", "01--中共"}, {"comA01F03Z", "0100000--哲学"},
                      {"txtA0102Z", "ZS"}, {"txtA0101Z", "张"}})
            << QStringLiteral(" where a0101 like ? and a0102 like ? and a01f03 = ? and a0141a = ? and a0117 = ?"
                              " and a01f18 = ? and a01f17 = ? and a01f16 = ? and a01f99 like ?"
                              " and cast(a0107 as integer) <= ? and cast(a0107 as integer) >= ? and a0159 = ?")
            << QVariantList{u("%张%"),    u("%ZS%"), u("0100000"), u("01"),      u("01"),         u("2"),
                            u("1"),       u("530000"), u("%厅%"),  qint64(19861231), qint64(19660101), u("是")};
        // This list is not split at the "--" as the code lists are; the whole text is bound.
        QTest::newRow("tab 9, post-doctoral list: the typed text itself")
            << 9 << boxes({{"comA0159", "是--x"}}) << QStringLiteral(" where a0159 = ?") << QVariantList{u("是--x")};
    }
    void conditionsOfEachTab()
    {
        QFETCH(int, tab);
        QFETCH(QueryBoxTexts, texts);
        QFETCH(QString, conditions);
        QFETCH(QVariantList, values);
        const ExpertQueryBuild build = buildExpertQuery(tab, texts, 2026);
        QVERIFY(build.ok);
        QCOMPARE(build.query.conditions, conditions);
        QCOMPARE(build.query.values, values);
        // Each marker needs exactly one value. Counting characters is enough because no expected
        // condition holds a question mark inside a literal.
        QCOMPARE(build.query.conditions.count(QLatin1Char('?')), values.size());
    }

    void statementsAroundTheConditions()
    {
        const ExpertQuery query = buildExpertQuery(0, boxes({{"txtA0101", "张"}}), 2026).query;
        const QString columns = QStringLiteral("a0100, a0101, a0104, a0107, a0117, a0141a, a01f03, a0157, a01f99");
        QCOMPARE(query.selectSql(),
                 QStringLiteral("select %1 from zja01 where a0101 like ? order by a0100").arg(columns));
        QCOMPARE(query.countSql(), QStringLiteral("select count(*) from zja01 where a0101 like ?"));
        // The page statements have two markers more than query.values has entries; limit and
        // offset must be bound after the condition's values, in this order.
        QCOMPARE(query.pageSql(false),
                 QStringLiteral("select %1 from zja01 where a0101 like ? order by a0100 limit ? offset ?").arg(columns));
        // Only the sort order changes, so limit and offset now count from the highest a0100.
        QCOMPARE(query.pageSql(true),
                 QStringLiteral("select %1 from zja01 where a0101 like ? order by a0100 desc limit ? offset ?")
                     .arg(columns));
    }

    // Ages count by birth year: lower bound n -> born in (Y - n) or before,
    // upper bound m -> born in (Y - m) or later.
    void ageBounds_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("condition");
        // The type must be the one streamed in the rows and fetched in the test, hence the
        // explicit qint64 around each bound.
        QTest::addColumn<qint64>("bound");
        QTest::newRow("lower 40") << "txtAge" << "40" << " where cast(a0107 as integer) <= ?" << qint64(19861231);
        QTest::newRow("upper 60") << "txtAge1" << "60" << " where cast(a0107 as integer) >= ?" << qint64(19660101);
        QTest::newRow("blanks around") << "txtAge" << " 40 " << " where cast(a0107 as integer) <= ?" << qint64(19861231);
        QTest::newRow("40.5 to even 40") << "txtAge" << "40.5" << " where cast(a0107 as integer) <= ?" << qint64(19861231);
        // A half goes to the even neighbour: 41.5 becomes 42 and 2026 - 42 = 1984, whereas 40.5 in
        // the row above goes down to 40.
        QTest::newRow("41.5 to even 42") << "txtAge" << "41.5" << " where cast(a0107 as integer) <= ?" << qint64(19841231);
        QTest::newRow("40.6 to 41") << "txtAge1" << "40.6" << " where cast(a0107 as integer) >= ?" << qint64(19850101);
        // The year and 1231 are joined as digits, not added as numbers: 2026 - 32767 = -30741
        // gives -307411231, while -30741 * 10000 + 1231 would be -307408769.
        QTest::newRow("largest 16-bit") << "txtAge" << "32767" << " where cast(a0107 as integer) <= ?" << qint64(-307411231);
    }
    void ageBounds()
    {
        QFETCH(QString, box);
        QFETCH(QString, age);
        QFETCH(QString, condition);
        QFETCH(qint64, bound);
        QueryBoxTexts texts;
        texts.insert(box, age);
        // Only one box is filled, so the condition starts with WHERE and exactly one value is
        // bound.
        const ExpertQueryBuild build = buildExpertQuery(9, texts, 2026);
        QVERIFY(build.ok);
        QCOMPARE(build.query.conditions, condition);
        QCOMPARE(build.query.values, (QVariantList{bound}));
    }

    void badAgeStopsTheQuery_data()
    {
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("focus");
        QTest::newRow("lower not a number") << "四十" << "" << "txtAge";
        // The lower age is valid here, so the focus has to go to the upper box.
        QTest::newRow("upper not a number") << "40" << "60岁" << "txtAge1";
        QTest::newRow("both bad: the lower first") << "x" << "y" << "txtAge";
        // One above 32767, the largest age that ageBounds still accepts.
        QTest::newRow("lower too large for 16 bits") << "32768" << "" << "txtAge";
        QTest::newRow("upper far too large") << "" << "1e12" << "txtAge1";
        // Blanks are not the same as an empty box: an empty one sets no bound, blanks are refused
        // as no number.
        QTest::newRow("blanks only") << "   " << "" << "txtAge";
    }
    void badAgeStopsTheQuery()
    {
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        QFETCH(QString, focus);
        // A usable name stands beside the ages, to show that one bad age refuses the whole query
        // instead of just losing its own condition.
        QueryBoxTexts texts = boxes({{"txtA0101Z", "张"}});
        texts.insert(QStringLiteral("txtAge"), lower);
        texts.insert(QStringLiteral("txtAge1"), upper);
        const ExpertQueryBuild build = buildExpertQuery(9, texts, 2026);
        QVERIFY(!build.ok);
        QCOMPARE(build.message, u("年龄必须为数字，请重新输入！"));
        QCOMPARE(build.focusBox, focus);
    }
};

// No application object is created, since the builder needs neither an event loop nor widgets.
QTEST_APPLESS_MAIN(QueryBuilderTest)
#include "test_query_builder.moc"
