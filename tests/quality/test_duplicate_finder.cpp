// The duplicate finder: one person entered twice, under one identity number
// written differently, or under one name and birth date in two units.
#include <QTest>

#include "quality/duplicate_finder.h"
#include "quality/identity_number.h"
#include "quality_fixture.h"

using namespace qarnet;
using namespace qarnet::quality;
using namespace qarnet::testing;

namespace {

// One expert as UTF-8 literals, passed on to addCleanExpert. The pointers refer to string
// literals, so copying a Person into the test table is harmless.
struct Person {
    const char* name;
    const char* unit;
    const char* idNumber;
    const char* birthDate;
};

// Turns the outcome into one line of text, such as "证件号码 11010519491231002X:1,2", with "; "
// between groups. Keys stay in the order the finder gave them, so that order is tested too; no
// groups give an empty string.
QString describe(const DuplicateOutcome& outcome)
{
    QStringList lines;
    for (const DuplicateGroup& group : outcome.groups) {
        QStringList keys;
        for (const DuplicateMember& member : group.members)
            keys << QString::number(member.expertKey);
        lines << basisText(group.basis) + QLatin1Char(' ') + group.sharedValue + QLatin1Char(':') + keys.join(u',');
    }
    return lines.join(QStringLiteral("; "));
}

}  // namespace

// Lets the vector be a column of the test table. It has to stand at global scope and before the
// first addColumn or QFETCH with this type.
Q_DECLARE_METATYPE(std::vector<Person>)

class TestDuplicateFinder : public QObject {
    Q_OBJECT
private slots:
    void normalisedNumbers_data();
    void normalisedNumbers();
    void groups_data();
    void groups();
    void membersShowTheirRecordsAndFillingDate();
    void aUnitShowsTheGroupsItTakesPartIn();
};

// Widening puts 19 before the two-digit year and appends a check character: 110105 491231 002
// becomes 110105 19491231 002, whose weighted digit sum is 167, remainder 2 modulo 11, which gives
// X. The second number has the sum 190, remainder 3, which gives 9. In the passport row the last x
// is raised while the leading e stays small.
void TestDuplicateFinder::normalisedNumbers_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("normalised");
    QTest::newRow("final x raised") << " 11010519491231002x " << "11010519491231002X";
    QTest::newRow("15 digits widened") << "110105491231002" << "11010519491231002X";
    QTest::newRow("15 digits widened, digit check") << "440304800101123" << "440304198001011239";
    QTest::newRow("passport kept") << "e1234567x" << "e1234567X";
    QTest::newRow("blank") << "   " << "";
}

void TestDuplicateFinder::normalisedNumbers()
{
    QFETCH(QString, number);
    QFETCH(QString, normalised);
    QCOMPARE(normalisedIdNumber(number), normalised);
}

void TestDuplicateFinder::groups_data()
{
    QTest::addColumn<std::vector<Person>>("people");
    QTest::addColumn<QString>("expected");  // describe() of the outcome; experts are keyed 1, 2, ...

    // The names differ, so the number alone can join these two, once the blank is trimmed and the
    // x raised.
    QTest::newRow("one number, x in two cases")
        << std::vector<Person>{{"张三", "甲", "11010519491231002x", "19491231"},
                               {"张叁", "甲", " 11010519491231002X", "19491231"}}
        << "证件号码 11010519491231002X:1,2";
    // The first number widens to the second. The third expert, with another number, must stay out
    // of the group.
    QTest::newRow("old 15-digit number and its 18-digit form")
        << std::vector<Person>{{"张三", "甲", "110105491231002", "19491231"},
                               {"张三", "乙", "11010519491231002X", "19491231"},
                               {"李四", "乙", "440304198001011239", "19800101"}}
        << "证件号码 11010519491231002X:1,2";
    QTest::newRow("equal names, different birth dates")
        << std::vector<Person>{{"王芳", "甲", "", "19700101"}, {"王芳", "乙", "", "19710101"}} << "";
    // The trailing blank in the second name must not count, while a birth date one day later keeps
    // the third expert out.
    QTest::newRow("name and birth date in two units")
        << std::vector<Person>{{"王芳", "甲", "", "19700101"}, {"王芳 ", "乙", "", "19700101"},
                               {"王芳", "乙", "", "19700102"}}
        << "姓名和出生日期 王芳 19700101:1,2";
    // The same name and date within one unit are not reported; this basis needs two units.
    QTest::newRow("name and birth date twice in one unit")
        << std::vector<Person>{{"王芳", "甲", "", "19700101"}, {"王芳", "甲", "", "19700101"}} << "";
    // Both bases apply to this pair, and the identity number takes precedence.
    QTest::newRow("one number and one name: shown once")
        << std::vector<Person>{{"王芳", "甲", "440304198001011239", "19800101"},
                               {"王芳", "乙", "440304198001011239", "19800101"}}
        << "证件号码 440304198001011239:1,2";
    // Both numbers normalise to an empty string. Were that treated as a shared number, these two
    // different people would form a group.
    QTest::newRow("empty numbers are no number")
        << std::vector<Person>{{"甲某", "甲", "", "19800101"}, {"乙某", "甲", " ", "19800101"}} << "";
}

void TestDuplicateFinder::groups()
{
    QFETCH(std::vector<Person>, people);
    QFETCH(QString, expected);
    QualityFolder home;
    QVERIFY(home.opened);
    // Inserting into a fresh database in table order gives the keys 1, 2, ... that the expected
    // texts use.
    for (const Person& person : people)
        addCleanExpert(home.state.db, QString::fromUtf8(person.name), QString::fromUtf8(person.unit),
                       QString::fromUtf8(person.idNumber), QString::fromUtf8(person.birthDate));
    const DuplicateOutcome outcome = findDuplicates(home.state.db);
    QVERIFY2(outcome.ok, qPrintable(outcome.error));
    // Counts the experts looked at, including those in no group. The cast is needed because
    // QCOMPARE wants the same type on both sides.
    QCOMPARE(outcome.expertsCompared, qint64(people.size()));
    QCOMPARE(describe(outcome), expected);
}

void TestDuplicateFinder::membersShowTheirRecordsAndFillingDate()
{
    QualityFolder home;
    QVERIFY(home.opened);
    // No number is passed, so both experts get the helper's default identity number and form one
    // group.
    const qint64 first = addCleanExpert(home.state.db, QStringLiteral("张三"), QStringLiteral("甲"));
    const qint64 second = addCleanExpert(home.state.db, QStringLiteral("张三"), QStringLiteral("乙"));
    // Removes one of the six attached records, which is why the second member must show 5.
    home.state.db.exec(QStringLiteral("delete from zja08 where a0800 = ?"), {second});
    home.state.db.exec(QStringLiteral("update zja01 set A01F14 = '20240301' where a0100 = ?"), {second});
    const DuplicateOutcome outcome = findDuplicates(home.state.db);
    QCOMPARE(outcome.groups.size(), size_t(1));
    const auto& members = outcome.groups.front().members;
    QCOMPARE(members.size(), size_t(2));
    QCOMPARE(members[0].expertKey, first);
    QCOMPARE(members[0].unit, QStringLiteral("甲"));
    QCOMPARE(members[0].subRecords, qint64(6));  // address, education, post, family, project, photo
    QCOMPARE(members[0].lastFilled, QStringLiteral("20250115"));
    QCOMPARE(members[1].subRecords, qint64(5));
    QCOMPARE(members[1].lastFilled, QStringLiteral("20240301"));
}

void TestDuplicateFinder::aUnitShowsTheGroupsItTakesPartIn()
{
    QualityFolder home;
    QVERIFY(home.opened);
    addCleanExpert(home.state.db, QStringLiteral("张三"), QStringLiteral("甲"));
    addCleanExpert(home.state.db, QStringLiteral("张三"), QStringLiteral("乙"));
    addCleanExpert(home.state.db, QStringLiteral("李四"), QStringLiteral("丙"), QStringLiteral("440304198001011239"),
                   QStringLiteral("19800101"));
    // The old 15-digit form of the number above, so the second pair is matched through widening.
    addCleanExpert(home.state.db, QStringLiteral("李四"), QStringLiteral("丁"), QStringLiteral("440304800101123"),
                   QStringLiteral("19800101"));
    QCOMPARE(findDuplicates(home.state.db).groups.size(), size_t(2));
    const DuplicateOutcome ofUnit = findDuplicates(home.state.db, QStringLiteral("乙"));
    // The unit selects groups and not members: expert 1 from 甲 is still listed beside expert 2,
    // while the pair from 丙 and 丁 is left out.
    QCOMPARE(describe(ofUnit), QStringLiteral("证件号码 11010519491231002X:1,2"));
}

// The finder needs no widgets, so a QCoreApplication is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestDuplicateFinder)
#include "test_duplicate_finder.moc"
