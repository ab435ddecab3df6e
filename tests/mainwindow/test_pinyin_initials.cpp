/*
 * Checks initialsOf, which turns each common Chinese character into its pinyin initial and leaves
 * other text as it is. Qt Test calls initials_data first to fill a table of inputs and expected
 * strings, then runs initials once per row.
 */
#include <QTest>

#include "mainwindow/pinyin_initials.h"

using namespace qarnet;

class PinyinInitialsTest : public QObject {
    Q_OBJECT
private slots:
    void initials_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Decodes both strings as UTF-8, so the source must stay in that encoding.
        const auto row = [](const char* name, const char* text, const char* expected) {
            QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(expected);
        };
        row("two-letter Zh then S", "张三", "ZhS");
        row("lower-case ch", "陈", "ch");
        row("X for xue", "学", "X");
        row("X for xue (surname)", "薛", "X");
        row("Sh", "沈", "Sh");
        row("Latin text unchanged", "Li Ming", "Li Ming");
        row("second-level character unchanged", "亍", "亍");
        row("full-width symbol unchanged", "，", "，");
        row("first code of the table", "啊", "A");
        // This row and the next sit on either side of a range edge, so a bound off by one fails
        // here.
        row("last code of A", "澳", "A");
        row("first code of B", "芭", "B");
        row("last of C", "蹭", "C");
        row("first of ch", "插", "ch");
        // The ch range runs to the end of C: 错 (cuo) also gives ch, whereas S and Z resume after
        // Sh and Zh.
        row("last of ch", "错", "ch");
        row("first of D", "搭", "D");
        row("last S before Sh", "僧", "S");
        row("first Sh", "莎", "Sh");
        row("last Sh", "烁", "Sh");
        row("S after Sh", "斯", "S");
        row("last Z before Zh", "赠", "Z");
        row("first Zh", "扎", "Zh");
        row("last Zh", "浊", "Zh");
        row("Z after Zh", "兹", "Z");
        row("last code of the table", "座", "Z");
        row("mixed", "王A李1", "WAL1");
        row("empty", "", "");
        // Seven characters give ten letters: O, Y, W, L, Zh, ch, Zh.
        row("longer than six", "欧阳王李张陈赵", "OYWLZhchZh");
    }
    void initials()
    {
        // Name and type must match a column added in initials_data, or the fetch aborts the test.
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(initialsOf(text), expected);
    }
};

QTEST_APPLESS_MAIN(PinyinInitialsTest)
#include "test_pinyin_initials.moc"
