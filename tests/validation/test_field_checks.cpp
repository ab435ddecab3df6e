/*
 * Pins down the single-field checks: dates, identity numbers, names, digit strings and the
 * patterns for telephone, mobile, postcode and e-mail boxes. Most tests are a pair of slots: Qt
 * Test runs the _data slot first to fill a table, then runs the slot of the same name once per row
 * and hands the values over by column name. In the message columns an empty text stands for a
 * pass, so one column settles both the outcome and the wording. Several rows break two rules at
 * once to fix which message wins. The identity check gets the current day as a column, so its
 * results do not depend on the clock.
 */
#include <QTest>

#include "validation/field_checks.h"

using namespace qarnet;

// The pattern table stores FieldKind in a column and QFETCH reads it back by type, both through
// Qt's metatype system. The macro has to stand at global scope, hence the qualified name.
Q_DECLARE_METATYPE(qarnet::FieldKind)

namespace {
const QString kFormat = QStringLiteral("输入日期请按YYYYMMDD的格式输入，不能包含非法字符！！！");
const QString kLength = QStringLiteral("输入日期长度必须为6或8，请重新录入");
const QString kMonthHigh = QStringLiteral("日期数据月份不能大于12！！！");
const QString kMonthZero = QStringLiteral("日期数据月份不能为零！！！");
const QString kDayHigh = QStringLiteral("日期数据天不能大于31！！！");
const QString kDayZero = QStringLiteral("日期数据天不能为零！！！");

const QString kIdLength = QStringLiteral("身份证号共有 15 码或18位");
const QString kIdDigits = QStringLiteral("身份证除最后一位外，必须为数字！");
const QString kIdDay = QStringLiteral("身份证天输入错误！");
const QString kIdYear = QStringLiteral("身份证年份输入错误！");
const QString kIdMismatch =
    QStringLiteral("出生日期项目输入的日期信息与身份证号码中的日期信息不一致，请检查！");
const QString kIdWrong = QStringLiteral("身份证输入错误！");

// The identity rows are built around this day: 20240602 is the future, 20240601 is not, and 1884
// is exactly 140 calendar years back. Moving it means reworking those rows.
const QDate kToday(2024, 6, 1);
}  // namespace

class FieldChecksTest : public QObject {
    Q_OBJECT
private slots:
    // The rows fix the order of the date rules: outer blanks are dropped, then come the
    // characters, the length, the month and last the day. An empty text passes, so a box that must
    // be filled needs a separate test for that.
    void checkDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");  // empty: passes
        QTest::newRow("empty") << "" << "";
        QTest::newRow("only blanks") << "   " << "";
        QTest::newRow("year and month") << "200112" << "";
        QTest::newRow("full date") << "20011231" << "";
        // Month and day are each held to a range and not looked up in a calendar: 02 is within 12
        // and 31 is within 31. The identity number check is stricter and refuses such days.
        QTest::newRow("31st of February passes") << "20010231" << "";
        QTest::newRow("blanks around") << " 20010101 " << "";
        QTest::newRow("year zero passes") << "00000101" << "";
        QTest::newRow("month 13") << "200113" << kMonthHigh;
        QTest::newRow("month 99 of full date") << "20019901" << kMonthHigh;
        QTest::newRow("month 0") << "200100" << kMonthZero;
        // Both month and day are 00 here, and only the month is reported.
        QTest::newRow("month checked before day") << "20010000" << kMonthZero;
        QTest::newRow("day 32") << "20011232" << kDayHigh;
        QTest::newRow("day 0") << "20011200" << kDayZero;
        QTest::newRow("seven digits") << "2001011" << kLength;
        QTest::newRow("four digits") << "2001" << kLength;
        QTest::newRow("nine digits") << "200101011" << kLength;
        // With eight characters this text has a permitted length, so the length test alone would
        // let it through to be cut at the wrong places.
        QTest::newRow("hyphens before length") << "2001-1-1" << kFormat;
        // Six characters, and a plain conversion to a number would accept the sign. Only a test of
        // each character refuses it.
        QTest::newRow("plus sign") << "+20011" << kFormat;
        QTest::newRow("inner blank") << "2001 0101" << kFormat;
        QTest::newRow("full-width digits") << QStringLiteral("２００１０１") << kFormat;
        // QString::trimmed would strip this wide blank as well as the tab in the next row.
        // Trimming must therefore be limited to the ordinary blank.
        QTest::newRow("full-width blank is no blank") << QStringLiteral("　20010101") << kFormat;
        QTest::newRow("tab is no blank") << "20010101\t" << kFormat;
    }
    void checkDate()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        const CheckResult result = qarnet::checkDate(text, QStringLiteral("txtA0804"));
        QCOMPARE(result.ok, message.isEmpty());
        QCOMPARE(result.message, message);
        // The box name is handed back only on failure. A passing result must leave it empty, or
        // the focus could move without cause.
        QCOMPARE(result.focus, message.isEmpty() ? QString() : QStringLiteral("txtA0804"));
    }

    // Each row gives the number, the text of the birth date box and the day to measure age
    // against. Length is judged before characters, and the comparison with the birth date comes
    // before the check character.
    void checkIdNumber_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("birthDate");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("message");
        // The weighted sum of the first 17 digits is 247, and 247 mod 11 is 5, which calls for a
        // final 7. The number ending in 8 below therefore fails, as does the one ending in x.
        QTest::newRow("18 digits") << "440301198002291237" << "19800229" << kToday << "";
        QTest::newRow("check x lower-case") << "11010519491231002x" << "19491231" << kToday << "";
        QTest::newRow("check x upper-case") << "11010519491231002X" << "19491231" << kToday << "";
        QTest::newRow("wrong check character") << "440301198002291238" << "19800229" << kToday << kIdWrong;
        QTest::newRow("x where a digit is due") << "44030119800229123x" << "19800229" << kToday << kIdWrong;
        QTest::newRow("digit where x is due") << "110105194912310020" << "19491231" << kToday << kIdWrong;
        // The short form has a two-digit year and no check character: 491231 is read as 19491231,
        // and the last digit may be anything, but it must be a digit.
        QTest::newRow("15 digits") << "110105491231002" << "19491231" << kToday << "";
        QTest::newRow("15 digits, any last digit") << "110105491231009" << "19491231" << kToday << "";
        QTest::newRow("15 characters, last a letter") << "11010549123100x" << "19491231" << kToday << kIdDigits;
        QTest::newRow("15 characters read with 19") << "110105491231002" << "20491231" << kToday << kIdMismatch;
        // The date in the number is compared with the whole text of the box. Six characters that
        // agree as far as they go are still a mismatch, and so is a trailing blank, which the date
        // check would have dropped.
        QTest::newRow("birth date as year and month") << "440301198002291237" << "198002" << kToday << kIdMismatch;
        QTest::newRow("birth date with a blank") << "440301198002291237" << "19800229 " << kToday << kIdMismatch;
        QTest::newRow("mismatch before check character") << "440301198002291238" << "19800301" << kToday << kIdMismatch;
        QTest::newRow("16 characters") << "4403011980022912" << "19800229" << kToday << kIdLength;
        QTest::newRow("17 characters") << "44030119800229123" << "19800229" << kToday << kIdLength;
        QTest::newRow("empty") << "" << "" << kToday << kIdLength;
        QTest::newRow("letter in the body") << "4403011980022912a7" << "19800229" << kToday << kIdDigits;
        // These are 16 characters with a letter among them, so the row shows the length being
        // refused before the letter is noticed.
        QTest::newRow("letter in a 15-character body") << "11010549123100a2" << "19491231" << kToday << kIdLength;
        QTest::newRow("15 with letter") << "1101054912310a2" << "19491231" << kToday << kIdDigits;
        QTest::newRow("full-width digit") << QStringLiteral("４40301198002291237") << "19800229" << kToday << kIdDigits;
        QTest::newRow("month 13") << "440301198013011237" << "19801301" << kToday << kIdDay;
        // Read as day then month, 1312 would be the 13th of December. The row guards against a
        // date parser that tries such a swap.
        QTest::newRow("month 13 day 12 is no swapped date") << "440301198013121237" << "19801312" << kToday << kIdDay;
        QTest::newRow("30th of February") << "440301198002301237" << "19800230" << kToday << kIdDay;
        QTest::newRow("29th of February, no leap year") << "440301198102291237" << "19810229" << kToday << kIdDay;
        QTest::newRow("day 00") << "440301198002001237" << "19800200" << kToday << kIdDay;
        QTest::newRow("tomorrow") << "440301202406021237" << "20240602" << kToday << kIdYear;
        // The date is accepted here and the number fails only later, at its check character: the
        // sum 192 leaves 5, which asks for 7 and not 1. Getting the later message proves that the
        // earlier date test passed.
        QTest::newRow("today") << "440301202406011231" << "20240601" << kToday << kIdWrong;
        QTest::newRow("141 years ago") << "440301188301011237" << "18830101" << kToday << kIdYear;
        QTest::newRow("140 years ago") << "440301188412311237" << "18841231" << kToday << kIdWrong;
        // The same number as in the row above, judged seven months later: 2025 - 1884 = 141, so
        // the year message now comes before the check character is looked at.
        QTest::newRow("age limit follows today") << "440301188412311237" << "18841231" << QDate(2025, 1, 1) << kIdYear;
    }
    void checkIdNumber()
    {
        QFETCH(QString, number);
        QFETCH(QString, birthDate);
        QFETCH(QDate, today);
        QFETCH(QString, message);
        const CheckResult result = qarnet::checkIdNumber(number, birthDate, today);
        QCOMPARE(result.message, message);
        QCOMPARE(result.ok, message.isEmpty());
        QVERIFY(result.focus.isEmpty());  // the caller names the box
    }

    // Only emptiness and the first character count. Unlike a date, a name is not trimmed, so a
    // lone blank is a filled name and a digit behind a blank is not first.
    void checkName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("plain") << QStringLiteral("张三") << "";
        QTest::newRow("digit further on") << QStringLiteral("张3") << "";
        QTest::newRow("full-width digit first") << QStringLiteral("３张") << "";
        QTest::newRow("blank then digit") << QStringLiteral(" 3张") << "";
        QTest::newRow("only a blank") << " " << "";
        QTest::newRow("empty") << "" << QStringLiteral("姓名不能为空,");
        QTest::newRow("digit first") << QStringLiteral("3张") << QStringLiteral("姓名不能以数字开头,请修改");
        QTest::newRow("zero first") << "0" << QStringLiteral("姓名不能以数字开头,请修改");
    }
    void checkName()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        const CheckResult result = qarnet::checkName(text, QStringLiteral("txtA3601"));
        QCOMPARE(result.ok, message.isEmpty());
        QCOMPARE(result.message, message);
        QCOMPARE(result.focus, message.isEmpty() ? QString() : QStringLiteral("txtA3601"));
    }

    // Only 0 to 9 count as digits. QChar::isDigit would also accept the full-width and
    // Arabic-Indic rows, and QChar::isNumber the superscript too. Empty text is true because no
    // character breaks the rule, so callers have to test for emptiness themselves.
    void isDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("digits");
        QTest::newRow("two digits") << "09" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("blank") << "1 " << false;
        QTest::newRow("sign") << "-1" << false;
        QTest::newRow("full-width") << QStringLiteral("１２") << false;
        QTest::newRow("arabic-indic") << QString(QChar(0x0663)) << false;
        QTest::newRow("superscript") << QString(QChar(0x00B2)) << false;
    }
    void isDigits()
    {
        QFETCH(QString, text);
        QFETCH(bool, digits);
        QCOMPARE(qarnet::isDigits(text), digits);
    }

    // Rows for one kind share the pattern that patternOf returns, and each row varies one property
    // of the text, so a failing row points to the part of the pattern that changed.
    void patterns_data()
    {
        QTest::addColumn<FieldKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        const auto phone = FieldKind::Telephone;
        QTest::newRow("phone 4-8") << phone << "0123-12345678" << true;
        QTest::newRow("phone 3-7") << phone << "012-1234567" << true;
        QTest::newRow("phone no area") << phone << "12345678" << false;
        QTest::newRow("phone 9 digits") << phone << "0123-123456789" << false;
        QTest::newRow("phone extension") << phone << "0123-12345678-1" << false;
        QTest::newRow("phone brackets") << phone << "(0123)12345678" << false;
        QTest::newRow("phone prefix") << phone << "x0123-12345678" << false;
        QTest::newRow("phone 5-digit area") << phone << "01234-1234567" << false;
        // In many regex engines a dollar sign also matches just before a final line break. Here it
        // must mean the very end, and the mobile and mail rows repeat the demand.
        QTest::newRow("phone trailing line break") << phone << "0123-12345678\n" << false;
        QTest::newRow("phone full-width digits") << phone << QStringLiteral("０１２３-12345678") << false;
        const auto mobile = FieldKind::Mobile;
        QTest::newRow("mobile 139") << mobile << "13912345678" << true;
        QTest::newRow("mobile 150") << mobile << "15012345678" << true;
        QTest::newRow("mobile 186") << mobile << "18612345678" << true;
        QTest::newRow("mobile country code") << mobile << "+8613912345678" << true;
        // The mobile pattern is tied to the end of the text but not to its start, so a country
        // code or any other prefix gets through while trailing text does not.
        QTest::newRow("mobile any prefix") << mobile << "abc13912345678" << true;
        QTest::newRow("mobile 147") << mobile << "14712345678" << true;
        QTest::newRow("mobile 166") << mobile << "16612345678" << true;
        QTest::newRow("mobile 177") << mobile << "17712345678" << true;
        QTest::newRow("mobile 199") << mobile << "19912345678" << true;
        QTest::newRow("mobile 129") << mobile << "12912345678" << false;
        QTest::newRow("mobile 109") << mobile << "10912345678" << false;
        QTest::newRow("mobile 239") << mobile << "23912345678" << false;
        QTest::newRow("mobile too short") << mobile << "1391234567" << false;
        QTest::newRow("mobile trailing text") << mobile << "13912345678a" << false;
        QTest::newRow("mobile trailing line break") << mobile << "13912345678\n" << false;
        const auto post = FieldKind::Postcode;
        QTest::newRow("postcode") << post << "100000" << true;
        // Six digits in a row anywhere are enough, so longer runs and surrounding letters pass. A
        // blank between the digits breaks the run.
        QTest::newRow("postcode within text") << post << "a1234567" << true;
        QTest::newRow("postcode five digits") << post << "10000" << false;
        QTest::newRow("postcode split") << post << "100 000" << false;
        QTest::newRow("postcode full-width") << post << QStringLiteral("１０００００") << false;
        const auto mail = FieldKind::Email;
        QTest::newRow("mail") << mail << "a@b.cn" << true;
        QTest::newRow("mail upper-case end") << mail << "A@B.COM" << true;
        QTest::newRow("mail dots inside") << mail << "a.b@c.d.org" << true;
        QTest::newRow("mail Chinese user") << mail << QStringLiteral("张@b.cn") << true;
        QTest::newRow("mail dot after at") << mail << "a@.b.cn" << false;
        QTest::newRow("mail nothing before at") << mail << "@b.cn" << false;
        QTest::newRow("mail one-letter end") << mail << "a@b.c" << false;
        QTest::newRow("mail digits at end") << mail << "a@b.c12" << false;
        QTest::newRow("mail no dot") << mail << "a@bcn" << false;
        QTest::newRow("mail no at") << mail << "ab.cn" << false;
        QTest::newRow("mail trailing line break") << mail << "a@b.cn\n" << false;
        // Unicode case folding pairs these two with k and s; ECMAScript's ignore-case does not.
        QTest::newRow("mail Kelvin sign in the end") << mail << QString("a@b.c" + QString(QChar(0x212A))) << false;
        QTest::newRow("mail long s in the end") << mail << QString("a@b.c" + QString(QChar(0x017F))) << false;
        // Before the at sign any character will do except a line break, so the Kelvin sign is fine
        // here although it is refused among the closing letters.
        QTest::newRow("mail Kelvin sign before the at") << mail << QString(QString(QChar(0x212A)) + "@b.cn") << true;
        QTest::newRow("mail line break inside") << mail << "a\n@b.cn" << false;
    }
    void patterns()
    {
        QFETCH(FieldKind, kind);
        QFETCH(QString, text);
        QFETCH(bool, matches);
        QCOMPARE(matchPattern(patternOf(kind), text), matches);
    }

    void matchPatternIsACaseInsensitiveSearch()
    {
        // The match BC lies in the middle of the text and in the other case, so this one line
        // covers both searching and ignoring case.
        QVERIFY(matchPattern(QStringLiteral("b[a-z]"), QStringLiteral("aBCd")));
        QVERIFY(!matchPattern(QStringLiteral("^b"), QStringLiteral("ab")));
        // A dollar sign inside brackets is an ordinary character, so giving the end anchor its
        // strict meaning must not touch it.
        QVERIFY(matchPattern(QStringLiteral("a[.$]"), QStringLiteral("xa$y")));  // literal in a class
        QVERIFY(!matchPattern(QStringLiteral("("), QStringLiteral("(")));  // a broken rule matches nothing
    }
};

// Starts the tests under a QCoreApplication, so no display is needed. The moc file has to be
// included after the class, because a Q_OBJECT class defined in a source file has no header for
// moc to process.
QTEST_GUILESS_MAIN(FieldChecksTest)
#include "test_field_checks.moc"
