// The expert information sheet as an independent reader sees it: every cell
// of the map for two experts whose records cover the edge cases, the
// template's boxes kept, the messages, the file names, and the failures
// that must leave nothing half-written.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTest>

#include "app_folder.h"
#include "scripted_prompter.h"
#include "sheet/dotted_date.h"
#include "sheet/expert_sheet.h"
#include "sheet/expert_sheet_writer.h"
#include "sheet/sheet_paths.h"
#include "sheet_fixture.h"
#include "store/app_state.h"
#include "workbook_dump.h"

using namespace qarnet;
using namespace qarnet::testing;

namespace {

// The messages are spelled out in full here, so a change of wording in the program fails the
// tests. The rich expert gets one record more than each limit: eleven awards, five organisations,
// eleven projects and eleven achievements.
const QString awardsMessage = QStringLiteral("奖励荣誉不能超过10项，请根据实际情况调整打印表格的内容");
const QString organisationsMessage = QStringLiteral("学术组织不能超过4项，请根据实际情况调整打印表格的内容");
const QString projectsMessage =
    QStringLiteral("承担主要科研项目课题不能超过10项，请根据实际情况调整打印表格的内容");
const QString achievementsMessage =
    QStringLiteral("取得的代表性成就（或论文、专著等）不能超过10项，请根据实际情况调整打印表格的内容");

using Expected = QMap<QString, QVariant>;  // cell -> text or number; invalid = empty cell

// The template as delivered. Its dump is the measure for everything the two shared sheets must
// leave unchanged.
QString templatePath()
{
    return QDir(deliveredShareFolder()).filePath(QStringLiteral("resource/输出表格.xlsx"));
}

}  // namespace

// initTestCase writes the sheets of two experts once and keeps their dumps; the tests from
// richRecord to overflowMessagesInOrderOnce only read them. The later sheet tests replace the
// template, block folders or add other experts, so each of them works in an AppFolder of its own.
class TestExpertSheet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void richRecord_data();
    void richRecord();
    void contrastingRecord_data();
    void contrastingRecord();
    void onlyMappedCellsChange_data();
    void onlyMappedCellsChange();
    void templateBoxesSurvive();
    void overflowMessagesInOrderOnce();

    void templateSavedByAnotherProgram();
    void unitSheetsNamedWithoutBracketsAndReplaced();
    void namesAreMadeSafeForFileNames();
    void longNameGetsItsSheet();
    void writerSaysWhatBecameOfEachSheet();
    void oneCharacterPerCell_data();
    void oneCharacterPerCell();
    void unitSheetsGoOnPastAFailure();
    void missingOrBrokenTemplateWritesNothing_data();
    void missingOrBrokenTemplateWritesNothing();
    void unwritableFolderIsReported();
    void unknownExpertWritesNothing();

    void dottedDate_data();
    void dottedDate();

private:
    // Both record tests share this pair: the first turns a map into one data row per cell, the
    // second checks the current row against a dump.
    void addExpectedRows(const Expected& expected);
    void compareCell(const WorkbookDump& dump);
    void buildRichExpert();
    void buildContrastingExpert();

    AppFolder m_folder;
    // Created in initTestCase, after the folder has proved valid, since its paths come from that
    // folder.
    AppState* m_state = nullptr;
    // Kept beyond initTestCase because overflowMessagesInOrderOnce examines the messages of that
    // one run.
    ScriptedPrompter m_richPrompter;
    qint64 m_rich = 0;
    qint64 m_contrasting = 0;
    // Filled while the records are inserted, so that each stored value stands next to the cells it
    // should produce. A cell missing from the map is expected to stay as in the template.
    Expected m_richExpected;
    Expected m_contrastingExpected;
    WorkbookDump m_template;
    WorkbookDump m_richSheet;
    WorkbookDump m_contrastingSheet;
    QString m_richPath;
};

// Qt Test runs this before any data function, which is why the _data functions can read the
// expected maps. If a check fails here, the other tests are not run.
void TestExpertSheet::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_state = new AppState(m_folder.path(), m_folder.sharePath());
    QVERIFY(m_state->db.open(m_state->databasePath()));

    // Reading the template first separates a broken template or reader from a faulty sheet:
    // otherwise every later comparison would fail without saying why.
    m_template = dumpWorkbook(templatePath());
    QVERIFY2(m_template.ok, qPrintable(QStringLiteral("openpyxl cannot read the template: ") + m_template.error));

    // Both records must be complete before the first output, as the sheets are made from what the
    // database holds then.
    buildRichExpert();
    buildContrastingExpert();

    // An empty folder name asks for the sheet of the current expert. It goes into the common
    // folder with the name in full-width brackets, and the command reports its success.
    QVERIFY(outputExpertSheet(*m_state, m_richPrompter, m_rich, QString()));
    m_richPath = m_folder.filePath(QStringLiteral("专家信息/专家信息表（张三）.xlsx"));
    QVERIFY(QFile::exists(m_richPath));
    // This way of output also makes the expert the current one in the shared state.
    QCOMPARE(m_state->currentExpertName, QStringLiteral("张三"));
    m_richSheet = dumpWorkbook(m_richPath);
    QVERIFY2(m_richSheet.ok, qPrintable(m_richSheet.error));

    ScriptedPrompter prompter;
    QVERIFY(outputExpertSheet(*m_state, prompter, m_contrasting, QString()));
    const QString contrastingPath = m_folder.filePath(QStringLiteral("专家信息/专家信息表（李四）.xlsx"));
    // This expert exceeds no limit, not even with exactly ten awards, so the success message has
    // to be the only one.
    QCOMPARE(prompter.shown, QStringList{QStringLiteral("专家已经成功输出到") + QDir::toNativeSeparators(contrastingPath)});
    m_contrastingSheet = dumpWorkbook(contrastingPath);
    QVERIFY2(m_contrastingSheet.ok, qPrintable(m_contrastingSheet.error));
}

// Builds an expert with nearly every field set and with lists longer than the sheet has room for.
// Expected code texts are looked up in the same tables as the program uses, so the test does not
// depend on their wording.
void TestExpertSheet::buildRichExpert()
{
    Database& db = m_state->db;
    auto code = [&](const char* set) { return firstCode(db, QString::fromLatin1(set)); };
    // Stops the run if a code has no text. An empty expected text would be satisfied by an empty
    // cell, and the check would prove nothing.
    auto text = [&](const char* set) {
        const QString t = codeText(db, QString::fromLatin1(set), code(set));
        if (t.isEmpty())
            qFatal("code set %s is empty", set);
        return t;
    };
    // Several values carry blanks at their ends. What becomes of those blanks differs from cell to
    // cell, as the expectations below show.
    m_rich = insertRow(db, QStringLiteral("zja01"),
                       {{"A0101", "张三"}, {"A0157", " 北京大学 "}, {"A01F99", "省教育厅"}, {"A01F14", "20240315"},
                        {"A0184", "110101800101123"}, {"A01F01", "张老三"}, {"A0104", code("1")},
                        {"A0107", " 198001"}, {"A0111", "110000"}, {"A0112", " 朝阳区 "}, {"A0114", "110000"},
                        {"A0115", "海淀"}, {"A0117", code("2") + " "}, {"A0131", code("3")}, {"A0134", "200007"},
                        {"A0141A", code("4")}, {"A0127", code("10")}, {"A0144", "19990701"},
                        {"A0141D", code("29")}, {"A0158", code("14")}, {"A0158A", "熟练"}, {"A0159", "是"},
                        {"A0159A", "200509"}, {"A0159B", "清华大学"}, {"A01F22", " 理学 "}, {"A01F17", code("19")},
                        {"A01F15", " 物理系"}, {"A01F16", "110000"}, {"A01F02A", "110000"}, {"A01F02B", "东城"},
                        {"A01F11", code("18")}, {"A01F25", "量子计算"}, {"A01F06", QVariant()},
                        {"A01F28", "201001"}, {"A01F29", "美国"}, {"A01F24", "  "}, {"A01F27", "加拿大"}});
    const qint64 k = m_rich;
    const QString beijing = codeText(db, QStringLiteral("15"), QStringLiteral("110000"));
    Expected& e = m_richExpected;
    e["K6"] = "张三";
    // The unit name keeps its blanks in this cell, unlike the place names and the dates.
    e["K8"] = " 北京大学 ";
    e["K10"] = "省教育厅";
    e["K12"] = "2024.03.15";
    // A 15-character number fills G18 (the space) to V18; W18 to Y18 stay empty.
    const QString idNumber = QStringLiteral(" 110101800101123");
    // The 19 columns run from G to Y. The text has 16 characters with its leading space, so index
    // 15 is the last one and falls on V; indexes 16 to 18 get an invalid value, which means an
    // empty cell.
    for (int i = 0; i < 19; ++i)
        e[QString(QChar(u'G' + i)) + QStringLiteral("18")] = i < idNumber.size() ? QVariant(idNumber.mid(i, 1)) : QVariant();
    e["D19"] = "张三";
    e["K19"] = "张老三";
    e["Q19"] = text("1");
    // The stored " 198001" is trimmed before its length decides the format; with the blank it
    // would count seven characters and give no date.
    e["E20"] = "1980.01";
    // A place is the text of its code followed directly by the trimmed free text.
    e["L20"] = beijing + "朝阳区";
    e["E21"] = beijing + "海淀";
    // The code is stored with a blank behind it, so this text is only found if the code is trimmed
    // first.
    e["N21"] = text("2");
    e["E22"] = text("3");
    e["N22"] = "2000.07";
    e["E23"] = text("4");
    e["N23"] = text("10");
    e["F24"] = "1999.07.01";
    e["F25"] = text("29");
    e["P27"] = text("14");
    e["W27"] = "熟练";
    // Three fields are joined by slashes, with the date among them already dotted.
    e["M28"] = "是/2005.09/清华大学";
    // Stored as " 理学 " and shown without the blanks.
    e["E29"] = "理学";
    e["V29"] = text("19");
    e["G31"] = "北京大学";
    e["F32"] = "物理系";
    // The stored code is the same 110000 as for the places above, but its text comes from set 20
    // and not from set 15.
    e["R32"] = codeText(db, QStringLiteral("20"), QStringLiteral("110000"));
    e["F33"] = beijing + "东城";
    e["T33"] = text("18");
    e["G37"] = "量子计算";  // a speciality without hobbies
    e["G42"] = "2010.01,美国";
    // G43 stays untouched: the date of permanent residence is blank.

    // Education: four rows, the first the highest education, the second the highest degree.
    const QString level = text("8");
    const QString degree = text("9");
    const char* schools[] = {"北京大学物理系", "清华大学", "复旦大学", "南京大学"};
    for (int i = 0; i < 4; ++i) {
        // The start has a month and the end only a year, so the first row gives "1980.09-1981":
        // each end of a range is formatted by its own length.
        insertRow(db, QStringLiteral("zja08"),
                  {{"a0800", k}, {"a0801", code("8")}, {"a0804", QStringLiteral("19%1").arg(80 + i) + QStringLiteral("09")},
                   {"a0807", QStringLiteral("19%1").arg(81 + i)}, {"a0814", schools[i]}, {"a0837", code("9")},
                   {"a08f01", i == 0 ? "1" : "0"}, {"a08f02", i == 1 ? "1" : "0"}});
        const QString row = QString::number(47 + i);
        e["A" + row] = QStringLiteral("19%1.09-19%2").arg(80 + i).arg(81 + i);
        e["H" + row] = QStringLiteral("在") + QString::fromUtf8(schools[i]) + u',' + level + u',' + degree;
    }
    // These cells repeat single education rows. All four rows share one level and one degree, so
    // only the school in E27 shows which row was taken, namely the one flagged in a08f01.
    e["E26"] = level;
    e["E27"] = "北京大学物理系";
    e["M26"] = degree;
    // Training: three rows, room for the first two only, and no message.
    for (int i = 0; i < 3; ++i) {
        // Training follows directly on education: four rows from 47 on leave 51 and 52 for the
        // first two trainings.
        insertRow(db, QStringLiteral("zja11"),
                  {{"a1100", k}, {"a1107", "201001"}, {"a1111", "20100630"}, {"a1114", QStringLiteral("机构%1").arg(i)},
                   {"a1131", "进修"}});
    }
    e["A51"] = e["A52"] = "2010.01-2010.06.30";
    // The text joins the institution and the content with "主办的"; the number in the name shows that
    // the rows keep their order.
    e["H51"] = "机构0主办的进修";
    e["H52"] = "机构1主办的进修";

    // This one row appears twice, as the title in U26 and as the first line of the list at row 56.
    // Its date has blanks on both sides, which must not reach F56.
    insertRow(db, QStringLiteral("zja06"),
              {{"a0600", k}, {"a0613", "教授"}, {"a0604", " 200001 "}, {"a0611", "北京大学"}, {"a0612", "1"}});
    e["U26"] = e["A56"] = "教授";
    e["F56"] = "2000.01";
    e["N56"] = "北京大学";
    insertRow(db, QStringLiteral("zja02"),
              {{"a0200", k}, {"a0217", "系主任"}, {"a02f04", "201001"}, {"a02f05", ""}, {"a0201b", "物理系"},
               {"a02f07", "1"}});
    e["M29"] = e["H64"] = "系主任";
    // The end date is empty, and the dash stays to show an open period.
    e["A64"] = "2010.01-";
    e["N64"] = "物理系";

    // An academician row without a post: the division alone.
    insertRow(db, QStringLiteral("zjzj01"),
              {{"zjzj0100", k}, {"zjzj0102", "20111201"}, {"zjzj0103", code("43")}, {"zjzj0104", QVariant()}});
    e["F35"] = "2011.12.01";
    // Without a post the text ends after the division. The contrasting expert shows the longer
    // form with "担任".
    e["M35"] = QStringLiteral("在") + text("43");
    insertRow(db, QStringLiteral("zjzj02"),
              {{"zjzj0200", k}, {"zjzj0201", "  在凝聚态物理方面取得成果。\n第二段  "}, {"zjzj0202", "凝聚态物理"}});
    e["E30"] = "凝聚态物理";
    // Only the outer blanks are cut off; the line break between the two paragraphs has to survive
    // in the cell.
    e["A135"] = "在凝聚态物理方面取得成果。\n第二段";

    for (int i = 0; i < 2; ++i) {
        insertRow(db, QStringLiteral("zjzj03"),
                  {{"zjzj0300", k}, {"zjzj0301", code("32")}, {"zjzj0302", QString::number(10 + i)},
                   {"zjzj0303", code("33")}, {"zjzj0306", "备注"}});
        const QString row = QString::number(72 + i);
        e["A" + row] = text("32");
        e["I" + row] = QString::number(10 + i);
        e["O" + row] = text("33");
        e["U" + row] = "备注";
    }
    // Five academic organisations: four written, then the message.
    for (int i = 0; i < 5; ++i) {
        insertRow(db, QStringLiteral("zjzj04"),
                  {{"zjzj0400", k}, {"zjzj0402", QStringLiteral("学会%1").arg(i)}, {"zjzj0404", "理事"},
                   {"zjzj0409", "2015"}});
        // The fifth organisation gets no expected cell. onlyMappedCellsChange therefore checks
        // that row 85, where it would come next, still equals the template.
        if (i < 4) {
            const QString row = QString::number(81 + i);
            e["A" + row] = QStringLiteral("学会%1").arg(i);
            e["O" + row] = "理事";
            e["U" + row] = "2015";
        }
    }
    // Eleven awards: the first ten read fill rows 88 to 97.
    for (int i = 0; i < 11; ++i) {
        insertRow(db, QStringLiteral("zja14"),
                  {{"a1400", k}, {"a1404", QStringLiteral("奖项%1").arg(i)}, {"a14f01", code("35")},
                   {"a1411", "国务院"}, {"a1407", "200312 "}});
        // As with the organisations, the eleventh award has no expectation, so row 98 must stay as
        // the template has it.
        if (i < 10) {
            const QString row = QString::number(88 + i);
            // The kind of award follows the name in plain brackets, taken as the text of its code.
            e["A" + row] = QStringLiteral("奖项%1(").arg(i) + text("35") + u')';
            e["L" + row] = "国务院";
            e["T" + row] = "2003.12";
        }
    }
    for (int i = 0; i < 11; ++i) {
        // The funding is passed as a double, 12.5 for the first project and 21.5 for the tenth, so
        // a mixed-up row shows in T as well as in the title.
        insertRow(db, QStringLiteral("tbl_cdkyxm"),
                  {{"a0100", k}, {"xmmc", QStringLiteral(" 项目%1 ").arg(i)}, {"xmbh", "NSFC-01"},
                   {"xmly", "国家自然科学基金"}, {"kssj", "201001"}, {"jzsj", "20121231"}, {"jf", 12.5 + i},
                   {"px", "1"}});
        if (i < 10) {
            const QString row = QString::number(101 + i);
            e["A" + row] = QStringLiteral("项目%1/NSFC-01").arg(i);
            e["K" + row] = "国家自然科学基金";
            // The two dates of a project are joined by "至", not by the dash used for education,
            // training and posts.
            e["P" + row] = "2010.01至2012.12.31";
            e["T" + row] = 12.5 + i;  // funding stays a number
            e["X" + row] = "1";
        }
    }
    for (int i = 0; i < 2; ++i) {
        insertRow(db, QStringLiteral("tbl_xshy"),
                  {{"a0100", k}, {"hymc", "国际物理大会"}, {"zbdw", "IUPAP"}, {"jbdd", "日内瓦"}, {"jbsj", "20180905"}});
        const QString row = QString::number(114 + i);
        e["A" + row] = "国际物理大会";
        e["K" + row] = "IUPAP";
        e["P" + row] = "日内瓦";
        e["U" + row] = "2018.09.05";
    }
    for (int i = 0; i < 11; ++i) {
        insertRow(db, QStringLiteral("tbl_cj"),
                  {{"a0100", k}, {"cjmc", QStringLiteral("论文%1").arg(i)}, {"rddw", "Nature"}, {"rdsj", "2019"},
                   {"yxsl", "SCI"}, {"px", "2"}});
        // The ten achievements fill rows 123 to 132.
        if (i < 10) {
            const QString row = QString::number(123 + i);
            e["A" + row] = QStringLiteral("论文%1").arg(i);
            e["I" + row] = "Nature";
            e["P" + row] = "2019";
            e["S" + row] = "SCI";
            e["X" + row] = "2";
        }
    }
    for (int i = 0; i < 2; ++i) {
        // The stored order numbers 1 and 2 agree with the order of insertion, so the rows are
        // expected at 141 and 142 either way.
        insertRow(db, QStringLiteral("zja36"),
                  {{"a3600", k}, {"a36f01", QString::number(i + 1)}, {"a3601", QStringLiteral("家人%1").arg(i)},
                   {"a3604", code("13")}, {"a3607", "19550101"}, {"a3627", code("4")}, {"a3611", "退休"}});
        const QString row = QString::number(141 + i);
        e["A" + row] = QStringLiteral("家人%1").arg(i);
        e["E" + row] = text("13");
        e["J" + row] = "1955.01.01";
        e["N" + row] = text("4");
        e["R" + row] = "退休";
    }
    insertRow(db, QStringLiteral("zja37"),
              {{"a3700", k}, {"a3711", "北京市海淀区颐和园路5号"}, {"a3714", "100871"}, {"a37f01", "北京大学"},
               {"a37f02", "10008"}, {"a3707a", "010-62751234"}, {"a3707", "010-62750000"}, {"a3707b", "13800138000"},
               {"a3727", "zhang@pku.edu.cn"}});
    e["I38"] = "北京市海淀区颐和园路5号";
    e["I39"] = "北京大学";
    // Both postcodes are spread over T to Y. The second has only five digits, so Y39 must be empty
    // while Y38 holds the last "1".
    for (int i = 0; i < 6; ++i) {
        const QString column(QChar(u'T' + i));
        e[column + "38"] = QString::fromLatin1("100871").mid(i, 1);
        e[column + "39"] = i < 5 ? QVariant(QString::fromLatin1("10008").mid(i, 1)) : QVariant();
    }
    // The two telephone numbers differ, so fields that changed places would be noticed.
    e["E40"] = "010-62751234";
    e["R40"] = "010-62750000";
    e["E41"] = "13800138000";
    e["R41"] = "zhang@pku.edu.cn";
}

// Builds an expert with many null fields, the counterpart to the rich one: cells that must be
// emptied, parts of the sheet that must not be touched, and lists that just fit.
void TestExpertSheet::buildContrastingExpert()
{
    Database& db = m_state->db;
    auto code = [&](const char* set) { return firstCode(db, QString::fromLatin1(set)); };
    auto text = [&](const char* set) { return codeText(db, QString::fromLatin1(set), code(set)); };
    // The last code of the set, where code("43") gives the first. The two academician rows below
    // thus have different divisions, and M35 tells which of them was shown.
    const QString lastDivision = db.scalar(QStringLiteral("select max(code0301) from code03 where code0300 = '43'")).value().toString();
    // The post-doctoral answer is "否" although a date is stored with it. The date alone must not
    // cause M28 to be written.
    m_contrasting = insertRow(db, QStringLiteral("zja01"),
                              {{"A0101", "李四"}, {"A0184", "11010119800101123X"}, {"A0107", "1980011"},
                               {"A0111", "110000"}, {"A0112", QVariant()}, {"A0159", "否"}, {"A0159A", "200101"},
                               {"A01F25", "书法"}, {"A01F06", "篮球"}, {"A01F24", "2015"}, {"A01F27", QVariant()}});
    const qint64 k = m_contrasting;
    Expected& e = m_contrastingExpected;
    e["K6"] = e["D19"] = "李四";
    // With the leading space this number has 19 characters, one for each cell from G18 to Y18.
    const QString idNumber = QStringLiteral(" 11010119800101123X");
    for (int i = 0; i < 19; ++i)
        e[QString(QChar(u'G' + i)) + QStringLiteral("18")] = idNumber.mid(i, 1);
    // Written, but empty: a null part empties the whole native place, a
    // seven-character birth date gives no date, a null country no text.
    for (const char* empty : {"K8", "K10", "K12", "K19", "Q19", "E20", "L20", "E21", "N21", "E22", "N22", "E23",
                              "N23", "F24", "F25", "P27", "W27", "E29", "V29", "G31", "F32", "R32", "F33", "T33",
                              "G43"})
        e[QString::fromLatin1(empty)] = QVariant();
    // With both fields present the speciality comes first, and a semicolon separates it from the
    // hobbies.
    e["G37"] = "书法;篮球";
    // M28 is not written for an expert without post-doctoral research, and
    // rows 38 to 41 not without an address row.

    // Two academician rows: the last one read shows, with its post.
    insertRow(db, QStringLiteral("zjzj01"),
              {{"zjzj0100", k}, {"zjzj0102", "2001"}, {"zjzj0103", code("43")}, {"zjzj0104", code("6")}});
    insertRow(db, QStringLiteral("zjzj01"),
              {{"zjzj0100", k}, {"zjzj0102", "200312"}, {"zjzj0103", lastDivision}, {"zjzj0104", code("6")}});
    // Taken from the second row inserted: "200312" gives 2003.12, while the first row would have
    // given 2001.
    e["F35"] = "2003.12";
    e["M35"] = QStringLiteral("在") + codeText(db, QStringLiteral("43"), lastDivision) + QStringLiteral("担任")
        + text("6");
    // Training alone starts at row 47; a null content empties its text.
    insertRow(db, QStringLiteral("zja11"),
              {{"a1100", k}, {"a1107", "2010"}, {"a1111", "2011"}, {"a1114", "中组部"}, {"a1131", QVariant()}});
    // Dates that consist of a year alone pass through unchanged.
    e["A47"] = "2010-2011";
    e["H47"] = QVariant();
    // Exactly ten awards: no message.
    for (int i = 0; i < 10; ++i) {
        insertRow(db, QStringLiteral("zja14"), {{"a1400", k}, {"a1404", QVariant()}, {"a1411", "省政府"}});
        const QString row = QString::number(88 + i);
        // With a null name the whole text is empty, so no pair of brackets may be left over from
        // the kind of award.
        e["A" + row] = QVariant();
        e["L" + row] = "省政府";
        e["T" + row] = QVariant();
    }
    // The project has a title but a null number, and that is enough to leave A101 empty: one null
    // part empties the joined text.
    insertRow(db, QStringLiteral("tbl_cdkyxm"), {{"a0100", k}, {"xmmc", "课题"}, {"xmbh", QVariant()}, {"jf", QVariant()}});
    for (const char* empty : {"A101", "K101", "T101", "X101"})
        e[QString::fromLatin1(empty)] = QVariant();
    // The period is the exception: with both dates null the joining word is still written.
    e["P101"] = "至";
}

// Makes a data row for each cell and names it after the cell. One wrong cell is then reported by
// name and does not hide the others.
void TestExpertSheet::addExpectedRows(const Expected& expected)
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QVariant>("expected");
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.key() << it.value();
}

// The kind of the expected value selects the check: an invalid value wants an empty cell, a double
// a numeric cell, and anything else is compared as text.
void TestExpertSheet::compareCell(const WorkbookDump& dump)
{
    QFETCH(QString, cell);
    QFETCH(QVariant, expected);
    if (!expected.isValid()) {
        // The cell must be absent from the dumped values altogether; a text the template had there
        // would be found and reported.
        QVERIFY2(!dump.values.contains(cell), qPrintable(cell + QStringLiteral(" holds ") + dump.text(cell)));
    } else if (expected.typeId() == QMetaType::Double) {
        // The type is checked before the amount, because a cell holding the text "12.5" would look
        // the same on the sheet but could not be summed.
        QVERIFY2(dump.values.value(cell).isDouble(), qPrintable(cell + QStringLiteral(" is no number")));
        QCOMPARE(dump.values.value(cell).toDouble(), expected.toDouble());
    } else {
        QCOMPARE(dump.text(cell), expected.toString());
    }
}

void TestExpertSheet::richRecord_data()
{
    addExpectedRows(m_richExpected);
}

void TestExpertSheet::richRecord()
{
    compareCell(m_richSheet);
}

void TestExpertSheet::contrastingRecord_data()
{
    addExpectedRows(m_contrastingExpected);
}

void TestExpertSheet::contrastingRecord()
{
    compareCell(m_contrastingSheet);
}

void TestExpertSheet::onlyMappedCellsChange_data()
{
    QTest::addColumn<bool>("rich");
    QTest::newRow("rich record") << true;
    QTest::newRow("contrasting record") << false;
}

// The reverse of the record tests: those check the cells in the map, this one checks that every
// other cell equals the template.
void TestExpertSheet::onlyMappedCellsChange()
{
    QFETCH(bool, rich);
    const WorkbookDump& sheet = rich ? m_richSheet : m_contrastingSheet;
    const Expected& expected = rich ? m_richExpected : m_contrastingExpected;
    // Taking the cells of both sides finds a label that vanished as well as a value that appeared
    // where the template has none.
    QStringList cells = sheet.values.keys() + m_template.values.keys();
    cells.removeDuplicates();
    for (const QString& cell : cells) {
        if (expected.contains(cell))
            continue;
        // A cell absent on both sides gives the same default value twice and passes; one absent on
        // a single side does not.
        QVERIFY2(sheet.values.value(cell) == m_template.values.value(cell),
                 qPrintable(cell + QStringLiteral(": ") + sheet.text(cell) + QStringLiteral(" instead of ")
                            + m_template.text(cell)));
    }
}

void TestExpertSheet::templateBoxesSurvive()
{
    // Borders, fonts, alignment, fills and number formats of every cell,
    // the merged boxes, the row heights and the page set-up.
    QVERIFY(!m_template.merged.isEmpty());
    // Comparing the lists means something only because the template's list was just shown not to
    // be empty.
    QCOMPARE(m_richSheet.merged, m_template.merged);
    QCOMPARE(m_richSheet.heights, m_template.heights);
    QCOMPARE(m_richSheet.page, m_template.page);
    // Fixed values are checked too, since a dump that left out the page set-up would make both
    // sides equal and pass the comparison above.
    QCOMPARE(m_template.page.value(QStringLiteral("paper")).toString(), QStringLiteral("9"));  // A4
    QCOMPARE(m_template.page.value(QStringLiteral("fit")).toBool(), true);
    // Runs over the template's cells, so every style it defines has to be found again at the same
    // cell.
    for (auto it = m_template.styles.begin(); it != m_template.styles.end(); ++it)
        QVERIFY2(m_richSheet.styles.value(it.key()) == it.value(), qPrintable(it.key()));
    // The value boxes are the top-left cells of merged, bordered ranges.
    for (const char* box : {"K6:W6", "D19:G19", "M28:Y28", "H47:Y47", "A135:Y135"})
        QVERIFY2(m_template.merged.contains(QString::fromLatin1(box)), box);
    // Shows that the dump really carries borders; without them the style comparison could not
    // notice a lost box.
    QCOMPARE(m_richSheet.styles.value(QStringLiteral("H47")).toArray().at(0).toString(), QStringLiteral("thin"));
}

// The whole list is compared, which fixes the order, excludes repeats and puts the success message
// last. It also shows that the third training, for which there is no room, is dropped without a
// message.
void TestExpertSheet::overflowMessagesInOrderOnce()
{
    QCOMPARE(m_richPrompter.shown,
             QStringList({organisationsMessage, awardsMessage, projectsMessage, achievementsMessage,
                          QStringLiteral("专家已经成功输出到") + QDir::toNativeSeparators(m_richPath)}));
}

void TestExpertSheet::templateSavedByAnotherProgram()
{
    // The template as LibreOffice saves it after a user changed it: shared
    // strings, rows without cells, its own attributes and styles.
    const QString edited = QStringLiteral(QARNET_SHEET_TEST_DATA "/template_saved_by_libreoffice.xlsx");
    // This file differs from the delivered template, so it needs its own dump as the measure for
    // labels, boxes and styles.
    const WorkbookDump before = dumpWorkbook(edited);
    QVERIFY2(before.ok, qPrintable(before.error));
    AppFolder folder;
    AppState state(folder.path(), folder.sharePath());
    QVERIFY(state.db.open(state.databasePath()));
    const QString templateFile = state.resourcePath(QStringLiteral("输出表格.xlsx"));
    // QFile::copy does not overwrite an existing file, so the template in place has to be removed
    // first.
    QVERIFY(QFile::remove(templateFile));
    QVERIFY(QFile::copy(edited, templateFile));
    // The number has 15 digits. After the space in G18 they run from H18 to V18, so V18 must hold
    // the final "3" and W18 nothing.
    const qint64 key = insertRow(state.db, QStringLiteral("zja01"), {{"A0101", "周九"}, {"A0184", "110101800101123"}});
    // The funding is an integer here, and it too has to arrive as a number in T101.
    insertRow(state.db, QStringLiteral("tbl_cdkyxm"), {{"a0100", key}, {"xmmc", "课题"}, {"xmbh", "1"}, {"jf", 3}});
    insertRow(state.db, QStringLiteral("zjzj02"), {{"zjzj0200", key}, {"zjzj0201", "业绩"}});
    ScriptedPrompter prompter;
    QVERIFY(outputExpertSheet(state, prompter, key, QString()));
    const WorkbookDump after = dumpWorkbook(folder.filePath(QStringLiteral("专家信息/专家信息表（周九）.xlsx")));
    QVERIFY2(after.ok, qPrintable(after.error));
    QCOMPARE(after.text(QStringLiteral("K6")), QStringLiteral("周九"));
    QCOMPARE(after.text(QStringLiteral("G18")), QStringLiteral(" "));
    QCOMPARE(after.text(QStringLiteral("V18")), QStringLiteral("3"));
    QVERIFY(!after.values.contains(QStringLiteral("W18")));
    QCOMPARE(after.values.value(QStringLiteral("T101")).toDouble(), 3.0);
    QCOMPARE(after.text(QStringLiteral("A135")), QStringLiteral("业绩"));
    QCOMPARE(after.text(QStringLiteral("A18")), before.text(QStringLiteral("A18")));  // a shared-string label
    QCOMPARE(after.merged, before.merged);
    QCOMPARE(after.heights, before.heights);
    for (auto it = before.styles.begin(); it != before.styles.end(); ++it)
        QVERIFY2(after.styles.value(it.key()) == it.value(), qPrintable(it.key()));
}

// Two experts share a name and an authority but have different units, so both sheets claim the
// same file and the unit in K8 tells which one remained.
void TestExpertSheet::unitSheetsNamedWithoutBracketsAndReplaced()
{
    AppFolder folder;
    AppState state(folder.path(), folder.sharePath());
    QVERIFY(state.db.open(state.databasePath()));
    const qint64 first = insertRow(state.db, QStringLiteral("zja01"),
                                   {{"A0101", "王五"}, {"A0157", "第一单位"}, {"A01F99", "省科技厅"}});
    const qint64 second = insertRow(state.db, QStringLiteral("zja01"),
                                    {{"A0101", "王五"}, {"A0157", "第二单位"}, {"A01F99", "省科技厅"}});
    // The folder name ends with a slash, and the tests append file names to it directly.
    const QString unitFolder = unitSheetFolder(state, QStringLiteral("省科技厅"));
    QCOMPARE(unitFolder, folder.filePath(QStringLiteral("专家信息/省科技厅的专家信息/")));
    QVERIFY(QDir().mkpath(unitFolder));

    ScriptedPrompter prompter;
    QVERIFY(outputExpertSheet(state, prompter, first, unitFolder));
    // The second output has to replace the first without asking and without a second file under
    // another name.
    QVERIFY(outputExpertSheet(state, prompter, second, unitFolder));
    QVERIFY(prompter.shown.isEmpty());  // the chooser reports at the end
    QCOMPARE(QDir(unitFolder).entryList(QDir::Files), QStringList{QStringLiteral("专家信息表王五.xlsx")});
    const WorkbookDump dump = dumpWorkbook(unitFolder + QStringLiteral("专家信息表王五.xlsx"));
    QVERIFY2(dump.ok, qPrintable(dump.error));
    // The second expert's unit proves that the file was really replaced and not just left in
    // place.
    QCOMPARE(dump.text(QStringLiteral("K8")), QStringLiteral("第二单位"));
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("专家信息/专家信息表（王五）.xlsx"))));
}

void TestExpertSheet::namesAreMadeSafeForFileNames()
{
    AppFolder folder;
    AppState state(folder.path(), folder.sharePath());
    QVERIFY(state.db.open(state.databasePath()));
    // The name holds a path step and characters that Windows forbids in file names. Each forbidden
    // character becomes one underscore: the six after "c" give six, while the dots stay.
    const qint64 key = insertRow(state.db, QStringLiteral("zja01"), {{"A0101", "../a\\b:c*?\"<>|"}});
    ScriptedPrompter prompter;
    QVERIFY(outputExpertSheet(state, prompter, key, QString()));
    const QString expected = folder.filePath(QStringLiteral("专家信息/专家信息表（.._a_b_c______）.xlsx"));
    QVERIFY(QFile::exists(expected));
    // Exactly one file in the folder: the slash in the name must not have led to another place or
    // to a second file.
    QCOMPARE(QDir(folder.filePath(QStringLiteral("专家信息"))).entryList(QDir::Files).size(), 1);
    // Folder names made from a unit follow the same rule, so "a/../b" remains a single folder and
    // does not climb out.
    QCOMPARE(unitSheetFolder(state, QStringLiteral("a/../b")), folder.filePath(QStringLiteral("专家信息/a_.._b的专家信息/")));
    // The name inside the sheet stays as stored.
    QCOMPARE(dumpWorkbook(expected).text(QStringLiteral("K6")), QStringLiteral("../a\\b:c*?\"<>|"));
}

void TestExpertSheet::longNameGetsItsSheet()
{
    AppFolder folder;
    AppState state(folder.path(), folder.sharePath());
    QVERIFY(state.db.open(state.databasePath()));
    // 300 characters, one of them beyond the BMP, in more bytes than a file name may have.
    const QString name = QString(150, u'张') + QStringLiteral("𠀋") + QString(149, u'a');
    // In UTF-8 the name takes 150 * 3 + 4 + 149 = 603 bytes, far more than the 255 allowed below
    // for the whole file name.
    const qint64 key = insertRow(state.db, QStringLiteral("zja01"), {{"A0101", name}});
    ScriptedPrompter prompter;
    QVERIFY2(outputExpertSheet(state, prompter, key, QString()), qPrintable(prompter.last()));
    const QStringList files = QDir(folder.filePath(QStringLiteral("专家信息"))).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString file = files.first();
    // The limit is counted in bytes and not in characters: 100 characters of this name's first
    // half would already take 300.
    QVERIFY(file.toUtf8().size() <= 255);
    QVERIFY(file.startsWith(QStringLiteral("专家信息表（张")));
    // The cut has to fall inside the name, so that the closing bracket and the extension are kept.
    QVERIFY(file.endsWith(QStringLiteral("）.xlsx")));
    // The message must give the shortened file name, the one the user will find in the folder.
    QCOMPARE(prompter.last(), QStringLiteral("专家已经成功输出到")
                                  + QDir::toNativeSeparators(folder.filePath(QStringLiteral("专家信息/") + file)));
    // The sheet itself holds the whole name.
    QCOMPARE(dumpWorkbook(folder.filePath(QStringLiteral("专家信息/") + file)).text(QStringLiteral("K6")), name);
}

void TestExpertSheet::writerSaysWhatBecameOfEachSheet()
{
    // The writer shows nothing itself: each sheet's result carries where it
    // went, the messages its command shows, or why nothing was written.
    AppFolder folder;
    AppState state(folder.path(), folder.sharePath());
    QVERIFY(state.db.open(state.databasePath()));
    const qint64 key = insertRow(state.db, QStringLiteral("zja01"), {{"A0101", "郑十"}});
    // One organisation more than fits gives the written sheet exactly one note.
    for (int i = 0; i < 5; ++i)
        insertRow(state.db, QStringLiteral("zjzj04"), {{"zjzj0400", key}, {"zjzj0402", QStringLiteral("学会%1").arg(i)}});
    // Another expert's name is put in the state beforehand. outputExpertSheet would replace it;
    // the writer must not.
    state.currentExpertName = QStringLiteral("别人");
    ExpertSheetWriter writer(state);
    QString reason;
    // The writer is prepared once and then used for all three sheets, including those after a
    // failed one.
    QVERIFY2(writer.prepare(&reason), qPrintable(reason));

    const SheetResult written = writer.writeCurrentExpert(key);
    QVERIFY(written.written);
    QVERIFY(written.expertFound);
    QCOMPARE(written.expertName, QStringLiteral("郑十"));
    QCOMPARE(written.path, folder.filePath(QStringLiteral("专家信息/专家信息表（郑十）.xlsx")));
    // The overflow message comes back as a note of the result, and the sheet still counts as
    // written.
    QCOMPARE(written.notes, QStringList{organisationsMessage});
    QVERIFY(written.reason.isEmpty());
    QVERIFY(QFileInfo(written.path).isFile());
    QCOMPARE(state.currentExpertName, QStringLiteral("别人"));  // the writer leaves the state alone

    // No expert has this key. The result separates this case from a failed write through
    // expertFound.
    const SheetResult unknown = writer.writeCurrentExpert(4711);
    QVERIFY(!unknown.written);
    QVERIFY(!unknown.expertFound);
    QCOMPARE(unknown.reason, QStringLiteral("找不到这位专家的基本信息"));

    const QString blocked = folder.filePath(QStringLiteral("专家信息/被占用/"));
    // A folder bearing the sheet's own file name makes the write fail, whatever rights the test
    // runs with.
    QVERIFY(QDir().mkpath(blocked + QStringLiteral("专家信息表郑十.xlsx")));
    const SheetResult failed = writer.writeIntoFolder(key, blocked);
    QVERIFY(!failed.written);
    QVERIFY(failed.expertFound);
    QVERIFY2(failed.reason.startsWith(QStringLiteral("专家信息表“")) && failed.reason.contains(QStringLiteral("无法写入（")),
             qPrintable(failed.reason));
    // A reason that holds only an empty bracket or a library's "no error" would tell the user
    // nothing, so these texts are ruled out.
    for (const char* empty : {"No error", "Unknown error", "（）"})
        QVERIFY2(!failed.reason.contains(QString::fromUtf8(empty)), qPrintable(failed.reason));
}

void TestExpertSheet::oneCharacterPerCell_data()
{
    // The identity number fills G18 (a space) to Y18, the home postcode T38
    // to Y38: one character each, a character beyond the BMP included.
    QTest::addColumn<QString>("idNumber");
    QTest::addColumn<QString>("postcode");
    QTest::addColumn<QStringList>("idCells");        // H18 to Y18
    QTest::addColumn<QStringList>("postcodeCells");  // T38 to Y38
    // This character takes two QChars in a QString. Code that steps through a text by QChar would
    // put half of it into each of two cells.
    const QString rare = QStringLiteral("𠀋");
    // Splitting at the empty string gives one entry per QChar. That suits these plain digits, but
    // the rare character has to be added whole in the rows below.
    QTest::newRow("plain digits") << QStringLiteral("11010119800101123X") << QStringLiteral("100871")
                                  << QString("11010119800101123X").split(QString(), Qt::SkipEmptyParts)
                                  << QStringList{"1", "0", "0", "8", "7", "1"};
    QTest::newRow("last character beyond the BMP")
        << QStringLiteral("11010119800101123") + rare << QStringLiteral("10087") + rare
        << QString("11010119800101123").split(QString(), Qt::SkipEmptyParts) + QStringList{rare}
        << QStringList{"1", "0", "0", "8", "7", rare};
    // Four digits, the rare character and thirteen more make 18 characters, so the digits behind
    // it must not be shifted by one cell. The postcode has only three characters and leaves W38 to
    // Y38 empty.
    QTest::newRow("one in the middle")
        << QStringLiteral("1101") + rare + QStringLiteral("0198001011239") << QStringLiteral("1") + rare + QStringLiteral("2")
        << QStringList{"1", "1", "0", "1", rare} + QString("0198001011239").split(QString(), Qt::SkipEmptyParts)
        << QStringList{"1", rare, "2", "", "", ""};
}

void TestExpertSheet::oneCharacterPerCell()
{
    QFETCH(QString, idNumber);
    QFETCH(QString, postcode);
    QFETCH(QStringList, idCells);
    QFETCH(QStringList, postcodeCells);
    AppFolder folder;
    AppState state(folder.path(), folder.sharePath());
    QVERIFY(state.db.open(state.databasePath()));
    const qint64 key = insertRow(state.db, QStringLiteral("zja01"), {{"A0101", "吴一"}, {"A0184", idNumber}});
    // The address row is needed for the postcode: without one, rows 38 to 41 are not written at
    // all.
    insertRow(state.db, QStringLiteral("zja37"), {{"a3700", key}, {"a3714", postcode}});
    ScriptedPrompter prompter;
    QVERIFY(outputExpertSheet(state, prompter, key, QString()));
    const WorkbookDump dump = dumpWorkbook(folder.filePath(QStringLiteral("专家信息/专家信息表（吴一）.xlsx")));
    QVERIFY2(dump.ok, qPrintable(dump.error));
    QCOMPARE(dump.text(QStringLiteral("G18")), QStringLiteral(" "));
    QStringList ids;
    // H to Y are 18 cells, one for each character after the space in G18.
    for (char column = 'H'; column <= 'Y'; ++column)
        ids << dump.text(QChar(column) + QStringLiteral("18"));
    QCOMPARE(ids, idCells);
    QStringList codes;
    for (char column = 'T'; column <= 'Y'; ++column)
        codes << dump.text(QChar(column) + QStringLiteral("38"));
    QCOMPARE(codes, postcodeCells);
}

void TestExpertSheet::unitSheetsGoOnPastAFailure()
{
    AppFolder folder;
    AppState state(folder.path(), folder.sharePath());
    QVERIFY(state.db.open(state.databasePath()));
    QList<qint64> keys;
    for (const char* name : {"甲", "乙", "丙"})
        keys << insertRow(state.db, QStringLiteral("zja01"), {{"A0101", name}, {"A01F99", "省科技厅"}});
    // The list is now 甲, 4711, 乙, 丙. Both failures stand between two experts that succeed, so the
    // sheet of 丙 proves that the run went on.
    keys.insert(1, 4711);  // no such expert
    const QString unitFolder = unitSheetFolder(state, QStringLiteral("省科技厅"));
    // A folder stands where the second expert's sheet should go.
    QVERIFY(QDir().mkpath(unitFolder + QStringLiteral("专家信息表乙.xlsx")));
    // What a run killed halfway left behind.
    QFile leftover(unitFolder + QStringLiteral(".qarnet-sheet-Ab12Cd.tmp"));
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    // The file has the name of a temporary sheet. The listing below, which includes hidden files,
    // requires that the run clears it away.
    leftover.write("PK half a workbook");
    leftover.close();
    ScriptedPrompter prompter;
    // The call reports failure although two sheets were written: one expert without a sheet is
    // enough.
    QVERIFY(!outputSheetsIntoFolder(state, prompter, keys, QStringLiteral("省科技厅"), unitFolder));
    // The written sheets and the folder in the way; no temporary file, no leftover.
    QCOMPARE(QDir(unitFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({QStringLiteral("专家信息表丙.xlsx"), QStringLiteral("专家信息表乙.xlsx"),
                          QStringLiteral("专家信息表甲.xlsx")}));
    QCOMPARE(prompter.shown.size(), 1);  // every failure in one report at the end
    const QString report = prompter.last();
    // The counts are 4 keys asked for, 2 failed and 2 written; the key that matches no expert is
    // counted too.
    QVERIFY2(report.startsWith(QStringLiteral("省科技厅的 4 位专家中有 2 位的专家信息没有输出（其余 2 位已输出到")),
             qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("编号为 4711 的专家：找不到这位专家的基本信息")), qPrintable(report));
    // Index 2 is 乙, moved up by the key inserted before it. The reason of the failed write follows
    // the name and the key.
    QVERIFY2(report.contains(QStringLiteral("专家“乙”（编号 %1）：专家信息表“").arg(keys.at(2))), qPrintable(report));
    for (const char* name : {"甲", "丙"})
        QVERIFY(QFileInfo(unitFolder + QStringLiteral("专家信息表") + QString::fromUtf8(name) + QStringLiteral(".xlsx")).isFile());
}

void TestExpertSheet::missingOrBrokenTemplateWritesNothing_data()
{
    QTest::addColumn<QByteArray>("templateBytes");  // empty: no template at all
    QTest::addColumn<QString>("messageStart");
    QTest::newRow("missing") << QByteArray() << QStringLiteral("找不到专家信息表的模板文件");
    // The file exists but can't be read, so its message starts differently from that for a missing
    // one.
    QTest::newRow("not a workbook") << QByteArray("not a zip file") << QStringLiteral("专家信息表的模板文件");
    QFile source(templatePath());
    QVERIFY(source.open(QIODevice::ReadOnly));
    // A zip file keeps its directory at the end, so this piece begins like a workbook and still
    // cannot be opened as one.
    QTest::newRow("cut off") << source.readAll().left(3000) << QStringLiteral("专家信息表的模板文件");
}

void TestExpertSheet::missingOrBrokenTemplateWritesNothing()
{
    QFETCH(QByteArray, templateBytes);
    QFETCH(QString, messageStart);
    AppFolder folder;
    AppState state(folder.path(), folder.sharePath());
    QVERIFY(state.db.open(state.databasePath()));
    const qint64 key = insertRow(state.db, QStringLiteral("zja01"), {{"A0101", "赵六"}, {"A0157", "旧单位"}});
    ScriptedPrompter prompter;
    // A good sheet is written first. Only with an earlier file in place can the test show that a
    // failed output leaves it alone.
    QVERIFY(outputExpertSheet(state, prompter, key, QString()));
    const QString sheetPath = folder.filePath(QStringLiteral("专家信息/专家信息表（赵六）.xlsx"));
    QFile written(sheetPath);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray before = written.readAll();
    // Closed because the same QFile is opened again after the failed output to compare the bytes.
    written.close();

    const QString templateFile = state.resourcePath(QStringLiteral("输出表格.xlsx"));
    QVERIFY(QFile::remove(templateFile));
    // For the "missing" row the bytes are empty and no file is put back.
    if (!templateBytes.isEmpty()) {
        // The file object ends with this block, which flushes and closes it before the output
        // reads the template.
        QFile broken(templateFile);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(templateBytes);
    }
    // Forgets the success message of the first output, so the count of one below is that of the
    // refusal alone.
    prompter.reset();
    QVERIFY(!outputExpertSheet(state, prompter, key, QString()));
    QCOMPARE(prompter.shown.size(), 1);
    QVERIFY2(prompter.last().startsWith(messageStart), qPrintable(prompter.last()));
    QVERIFY(prompter.last().endsWith(QStringLiteral("专家信息没有输出")));
    // The message must name the template's full path, so that the user knows which file to
    // restore.
    QVERIFY(prompter.last().contains(QDir::toNativeSeparators(templateFile)));
    // The sheet written before is untouched, and nothing was left beside it.
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), before);
    // Hidden files are counted as well, since a temporary sheet has a name that starts with a dot.
    QCOMPARE(QDir(folder.filePath(QStringLiteral("专家信息"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void TestExpertSheet::unwritableFolderIsReported()
{
    AppFolder folder;
    AppState state(folder.path(), folder.sharePath());
    QVERIFY(state.db.open(state.databasePath()));
    const qint64 key = insertRow(state.db, QStringLiteral("zja01"), {{"A0101", "钱七"}});
    // A file stands where the unit folder should be: it cannot be created or written.
    const QString blocker = folder.filePath(QStringLiteral("专家信息/被占用的专家信息"));
    // The parent folder has to exist before the blocking file can be created in it.
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("专家信息"))));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    ScriptedPrompter prompter;
    // The path given lies below an ordinary file, so the folder can neither be found nor made.
    QVERIFY(!outputExpertSheet(state, prompter, key, blocker + u'/'));
    QCOMPARE(prompter.shown.size(), 1);
    QVERIFY2(prompter.last().endsWith(QStringLiteral("，专家信息没有输出")), qPrintable(prompter.last()));
    // The file in the way must survive: the output may not delete it to make room for its folder.
    QVERIFY(QFileInfo(blocker).isFile());

    // The sheet of the current expert where a folder of its name stands.
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("专家信息/专家信息表（钱七）.xlsx"))));
    prompter.reset();
    // The second obstacle is the target itself, reached through the other naming with brackets.
    // Here the message has to name the sheet that can't be written.
    QVERIFY(!outputExpertSheet(state, prompter, key, QString()));
    QVERIFY2(prompter.last().startsWith(QStringLiteral("专家信息表“")), qPrintable(prompter.last()));
    QVERIFY(prompter.last().contains(QStringLiteral("无法写入")));
}

void TestExpertSheet::unknownExpertWritesNothing()
{
    AppFolder folder;
    AppState state(folder.path(), folder.sharePath());
    QVERIFY(state.db.open(state.databasePath()));
    state.currentExpertName = QStringLiteral("前一位专家");
    ScriptedPrompter prompter;
    // The database holds no experts at all, so any key would do.
    QVERIFY(!outputExpertSheet(state, prompter, 4711, QString()));
    QCOMPARE(prompter.shown, QStringList{QStringLiteral("找不到这位专家的基本信息，专家信息没有输出")});
    // The current expert changes only with a successful output; after a refusal the earlier name
    // must still stand.
    QCOMPARE(state.currentExpertName, QStringLiteral("前一位专家"));
    // The list is empty both when the folder has no files and when it was never created, and
    // either is accepted.
    QVERIFY(QDir(folder.filePath(QStringLiteral("专家信息"))).entryList(QDir::Files).isEmpty());
}

// Only lengths of four, six and eight characters are dates; any other length gives an empty text
// instead of a partly dotted one. QCOMPARE treats a null and an empty QString as equal, so the two
// are not told apart here.
void TestExpertSheet::dottedDate_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("dotted");
    QTest::newRow("null") << QString() << QString();
    QTest::newRow("empty") << QString("") << QString();
    QTest::newRow("year") << "1980" << "1980";
    QTest::newRow("year and month") << "198001" << "1980.01";
    QTest::newRow("full date") << "19800102" << "1980.01.02";
    // The same length as the contrasting expert's birth date, whose cell E20 is therefore expected
    // to be empty.
    QTest::newRow("seven characters") << "1980011" << QString();
    QTest::newRow("five characters") << "19801" << QString();
    QTest::newRow("nine characters") << "198001021" << QString();
}

void TestExpertSheet::dottedDate()
{
    QFETCH(QString, stored);
    QFETCH(QString, dotted);
    // The namespace is spelled out because the test method of the same name would otherwise hide
    // the function.
    QCOMPARE(qarnet::dottedDate(stored), dotted);
}

// No widget is used here, so the tests run with a QCoreApplication and need no display.
QTEST_GUILESS_MAIN(TestExpertSheet)
#include "test_expert_sheet.moc"
