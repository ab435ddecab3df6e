/*
 * Checks small text functions that clean input, split list items, pick the word joining a
 * condition to a query, and format a date. Qt Test calls each _data slot first and then runs its
 * partner once per row, fetching the columns by name. The date check needs no table, and no
 * application object is created.
 */
#include <QTest>

#include "store/text_helpers.h"

using namespace qarnet;

class TextHelpersTest : public QObject {
    Q_OBJECT
private slots:
    void stripText_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("apostrophe and comma") << "Tom's, pen" << "Toms pen";
        QTest::newRow("double quote") << "a\"b\"c" << "abc";
        // Only the ASCII marks are removed; their full-width counterparts are ordinary text.
        QTest::newRow("full-width comma stays") << QString::fromUtf8("甲，乙") << QString::fromUtf8("甲，乙");
        QTest::newRow("full-width quotes stay") << QString::fromUtf8("“书”") << QString::fromUtf8("“书”");
        QTest::newRow("empty") << "" << "";
    }
    void stripText()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // Qualified because the slot of the same name hides the free function inside this class.
        QCOMPARE(qarnet::stripText(input), expected);
    }

    void listItemParts_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("code and text") << QString::fromUtf8("1--男") << "1" << QString::fromUtf8("男");
        // The first separator splits the item, and later ones stay in the text.
        QTest::newRow("two separators") << "a--b--c" << "a" << "b--c";
        QTest::newRow("leading separator") << "--x" << "" << "x";
        // Without a separator the whole item is the code and the text starts at its second
        // character: "abc" gives "abc" and "bc". A single character is the exception, with both
        // parts empty.
        QTest::newRow("no separator") << "abc" << "abc" << "bc";
        QTest::newRow("one character") << "a" << "" << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    void listItemParts()
    {
        QFETCH(QString, item);
        QFETCH(QString, code);
        QFETCH(QString, text);
        QCOMPARE(codeOf(item), code);
        QCOMPARE(textOf(item), text);
        // An empty code is a value, not a null: a statement binds it as ''.
        QVERIFY(!codeOf(item).isNull());
    }

    void whereOrAnd_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no where") << "select * from zja01" << " where ";
        QTest::newRow("where after start") << "select * from zja01 where a=1" << " and ";
        QTest::newRow("only upper case") << "select * from zja01 WHERE a=1" << " where ";
        // A match at position 0 counts as none, so the answer is still " where ". The search is
        // also case-sensitive, as the row above shows.
        QTest::newRow("where at the very start") << "where a=1" << " where ";
    }
    void whereOrAnd()
    {
        QFETCH(QString, query);
        QFETCH(QString, expected);
        QCOMPARE(qarnet::whereOrAnd(query), expected);
    }

    void todayText()
    {
        QCOMPARE(qarnet::todayText(QDate(2025, 12, 31)), QStringLiteral("20251231"));
        // Month and day are padded to two digits, which keeps the text eight characters long.
        QCOMPARE(qarnet::todayText(QDate(2024, 1, 5)), QStringLiteral("20240105"));
    }
};

QTEST_APPLESS_MAIN(TextHelpersTest)
#include "test_text_helpers.moc"
