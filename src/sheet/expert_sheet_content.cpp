/*
 * Reads one expert's record from the database and turns it into the cell values, photo and
 * overflow notes of an information sheet. ExpertSheetReader keeps the prepared statements and
 * starts a fresh SheetReader for each expert. That fills the basic cells first, then the list
 * sections, then the summary, whose row the first step has kept. Values travel as Text, so a
 * database null becomes a blank cell while an empty text stays a text. Cell positions are fixed in
 * this code, so a change to the template's layout must be repeated here.
 */
#include "expert_sheet_content.h"

#include <QSqlQuery>
#include <QHash>
#include <QSqlError>
#include <QSqlRecord>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>

#include "dotted_date.h"
#include "store/database.h"

namespace qarnet {

namespace {

// A database text that may be null: a null part of a joined text leaves the
// whole cell empty, so the difference between null and "" matters here.
using Text = std::optional<QString>;

// A name the record does not contain also gives an invalid, hence null, value: a column missing
// from the select shows as a blank cell, not as an error.
Text field(const QSqlRecord& record, const char* name)
{
    const QVariant value = record.value(QString::fromLatin1(name));
    if (value.isNull())
        return std::nullopt;
    return value.toString();
}

// Leading and trailing spaces removed (spaces only, as the stored texts
// may carry full-width spaces that belong to them).
Text trimmed(const Text& text)
{
    if (!text)
        return std::nullopt;
    // A text of spaces only ends as "" and not as null, so a join() that contains it still gives a
    // text. Trimming also matters ahead of dotted(), which goes by length: "201503 " has 7
    // characters and would give "".
    qsizetype begin = 0;
    qsizetype end = text->size();
    while (begin < end && text->at(begin) == u' ')
        ++begin;
    while (end > begin && text->at(end - 1) == u' ')
        --end;
    return text->mid(begin, end - begin);
}

// Null and "" count alike here, unlike in join() and set().
bool hasText(const Text& text)
{
    return text && !text->isEmpty();
}

// Empty parts are harmless but one null part makes the result null: "a", "/", "" gives "a/", while
// "a", "/", null gives null and so a blank cell.
Text join(std::initializer_list<Text> parts)
{
    QString joined;
    for (const Text& part : parts) {
        if (!part)
            return std::nullopt;
        joined += *part;
    }
    return joined;
}

Text literal(const QString& text)
{
    return text;
}

// Null becomes "" here, so a date never makes a join() null, and a cell set from it gets an empty
// text instead of a blank.
QString dotted(const Text& text)
{
    return dottedDate(text.value_or(QString()));
}

// Fills the content for one expert and is then thrown away. It holds references to the database,
// the statement cache and the content, so all three must outlive it.
class SheetReader {
public:
    SheetReader(Database& db, QHash<QString, QSqlQuery>& queries, qint64 key, ExpertSheetContent& content)
        : m_db(db), m_queries(queries), m_key(key), m_out(content)
    {
    }

    // Each step returns false only when a query fails, and the first failure skips the rest. Cells
    // set before that stay in the content, so the caller must not use it after a false result.
    bool run(QString* error)
    {
        bool ok = readBasicCells() && readLists() && writeSummary();
        // Code lookups return just a text, so a failure while reading the code tables is not seen
        // at the single cell. It is collected here once, after all lookups are done, and turns the
        // whole read into a failure.
        if (!ok)
            *error = m_failure;
        else if (const QString failure = m_db.codeTexts().takeReadFailure(); !failure.isEmpty())
            *error = failure, ok = false;
        return ok;
    }

private:
    using RowWriter = std::function<void(const QSqlRecord&, int row)>;

    // The rows of `sql` (key bound first), at most `capacity` of them
    // written from `firstRow` on. The number of rows found (at most
    // capacity + 1, enough to know whether any were left over), or -1.
    int readRows(const QString& sql, int firstRow, int capacity, const RowWriter& write)
    {
        // Each statement is prepared once for all the sheets of a command.
        auto cached = m_queries.find(sql);
        // The key is the statement's text without the limit, so the same text used with another
        // capacity shares one prepared statement.
        if (cached == m_queries.end()) {
            QSqlQuery prepared(m_db.connection());
            prepared.setForwardOnly(true);
            // The limit becomes the second placeholder, bound at index 1. The text passed in must
            // therefore hold exactly one "?", the expert's key, and end where a limit clause may
            // follow.
            if (!prepared.prepare(sql + QStringLiteral(" limit ?"))) {
                m_failure = prepared.lastError().text();
                return -1;
            }
            // Stored only after a successful prepare, so a statement that failed is prepared again
            // on the next call.
            cached = m_queries.insert(sql, prepared);
        }
        // This refers to the entry inside the hash. A row writer must not call readRows(): an
        // insert could move the entry, and the same statement would be restarted in the middle of
        // its rows.
        QSqlQuery& query = *cached;
        query.bindValue(0, m_key);
        // One row more than fits is asked for: with capacity 4 and 7 stored rows the limit is 5,
        // four rows are written and 5 is returned, which tells section() that some were left over.
        // The capacity must stay below the largest int for this sum, which is why the academician
        // query passes that value less one.
        query.bindValue(1, capacity + 1);
        if (!query.exec()) {
            m_failure = query.lastError().text();
            return -1;
        }
        int count = 0;
        while (query.next()) {
            if (count < capacity)
                write(query.record(), firstRow + count);
            ++count;
        }
        // next() returns false both at the end of the rows and on an error, so only lastError()
        // tells them apart. It must be read before finish(), which resets it. finish() ends the
        // read but keeps the statement prepared for the next expert.
        const bool failed = query.lastError().isValid();
        if (failed)
            m_failure = query.lastError().text();
        query.finish();
        return failed ? -1 : count;
    }

    // The first row of `sql`, or an empty record when there is none.
    bool readFirst(const QString& sql, QSqlRecord* record, bool* found)
    {
        *found = false;
        // Capacity 1 makes the limit 2, and a second row is counted but not written. True with
        // *found false means that the query worked and had no row; *record then keeps its earlier
        // value, so callers that reuse one record must test *found before reading it.
        return readRows(sql, 0, 1, [&](const QSqlRecord& r, int) {
                   *record = r;
                   *found = true;
               }) >= 0;
    }

    // The result is a plain QString and so never null: in a join() such as L20 only the other
    // parts can make the cell blank. A null code is passed on as a null QVariant, not as "".
    QString code(const char* codeSet, const Text& code)
    {
        return m_db.codeTexts().lookup(QString::fromLatin1(codeSet), code ? QVariant(*code) : QVariant());
    }

    void set(int row, char column, const Text& text)
    {
        // Columns count from 1, so 'A' is 1 and 'H' is 8. A single letter reaches no further than
        // 'Z'.
        m_out.cells.set(row, column - 'A' + 1, text ? SheetValue::ofText(*text) : SheetValue::blank());
    }
    void set(const char* address, const Text& text)
    {
        m_out.cells.set(QString::fromLatin1(address), text ? SheetValue::ofText(*text) : SheetValue::blank());
    }
    // One character (code point) per cell from `first` to `last`; a null
    // text empties them all.
    void setCharacters(int row, char first, char last, const Text& text)
    {
        // Counts UTF-16 units while the loop counts cells, as the two differ after a surrogate
        // pair. Cells past the end of the text are set blank, and characters past the last cell
        // are dropped: 'T' to 'Y' takes six.
        qsizetype at = 0;
        for (char column = first; column <= last; ++column) {
            Text character;
            if (text && at < text->size()) {
                // Both halves of a pair go into one cell; split, neither half would be a valid
                // character.
                const bool pair = text->at(at).isHighSurrogate() && at + 1 < text->size()
                    && text->at(at + 1).isLowSurrogate();
                character = text->mid(at, pair ? 2 : 1);
                at += pair ? 2 : 1;
            }
            set(row, column, character);
        }
    }

    bool readBasicCells()
    {
        QSqlRecord e;
        bool found = false;
        if (!readFirst(QStringLiteral("select a0101, a0157, a01f99, a01f14, a0184, a01f01, a0104, a0107, a0111, "
                                      "a0112, a0114, a0115, a0117, a0131, a0134, a0141a, a0127, a0144, a0141d, "
                                      "a0158, a0158a, a0159, a0159a, a0159b, a01f22, a01f17, a01f15, a01f16, "
                                      "a01f02a, a01f02b, a01f11, a01f25, a01f06, a01f28, a01f29, a01f24, a01f27 "
                                      "from zja01 where a0100 = ?"),
                       &e, &found))
            return false;
        // An unknown key is not an error: expertFound stays false and the caller decides what to
        // report.
        if (!found)
            return true;
        // Set as soon as the main row is there, ahead of the other queries, since writeSummary()
        // depends on it.
        m_out.expertFound = true;
        m_out.expertName = field(e, "a0101").value_or(QString());

        set("K6", field(e, "a0101"));
        set("K8", field(e, "a0157"));
        set("K10", field(e, "a01f99"));
        set("K12", dotted(field(e, "a01f14")));
        // G18 holds the space before the number, H18 to Y18 its 18 characters.
        setCharacters(18, 'G', 'Y', join({literal(QStringLiteral(" ")), field(e, "a0184")}));
        set("D19", field(e, "a0101"));
        set("K19", field(e, "a01f01"));
        set("Q19", code("1", field(e, "a0104")));
        set("E20", dotted(trimmed(field(e, "a0107"))));
        set("L20", join({code("15", field(e, "a0111")), trimmed(field(e, "a0112"))}));
        set("E21", join({code("15", field(e, "a0114")), trimmed(field(e, "a0115"))}));
        set("N21", code("2", trimmed(field(e, "a0117"))));
        set("E22", code("3", trimmed(field(e, "a0131"))));
        set("N22", dotted(field(e, "a0134")));
        set("E23", code("4", field(e, "a0141a")));
        set("N23", code("10", field(e, "a0127")));
        set("F24", dotted(trimmed(field(e, "a0144"))));
        set("F25", code("29", field(e, "a0141d")));

        QSqlRecord r;
        // Should several rows carry the flag, the order by rowid makes the lowest rowid win, so
        // repeated reads of the same data give the same sheet.
        if (!readFirst(QStringLiteral("select a0801, a0814 from zja08 where a0800 = ? and a08f01 = '1' order by rowid"),
                       &r, &found))
            return false;
        // Without a row the cells are not set at all, whereas a row with a null field sets a
        // blank. The other optional rows below follow the same pattern.
        if (found) {
            set("E26", code("8", trimmed(field(r, "a0801"))));
            set("E27", field(r, "a0814"));
        }
        // This goes by another flag than the query above, so M26 may come from a different
        // education row than E26 and E27.
        if (!readFirst(QStringLiteral("select a0837 from zja08 where a0800 = ? and a08f02 = '1' order by rowid"), &r,
                       &found))
            return false;
        if (found)
            set("M26", code("9", trimmed(field(r, "a0837"))));
        if (!readFirst(QStringLiteral("select a0613 from zja06 where a0600 = ? and a0612 = '1' order by rowid"), &r,
                       &found))
            return false;
        if (found)
            set("U26", field(r, "a0613"));

        set("P27", code("14", trimmed(field(e, "a0158"))));
        set("W27", field(e, "a0158a"));
        // A null compares unequal to any text, so M28 is set only when the stored answer is
        // exactly "是" after trimming.
        if (trimmed(field(e, "a0159")) == QStringLiteral("是"))
            set("M28", postDoctoralText(e));
        set("E29", trimmed(field(e, "a01f22")));
        if (!readFirst(QStringLiteral("select a0217 from zja02 where a0200 = ? and a02f07 = '1' order by rowid"), &r,
                       &found))
            return false;
        if (found)
            set("M29", field(r, "a0217"));
        set("V29", code("19", trimmed(field(e, "a01f17"))));

        // The row is kept in members because it serves two places: zjzj0202 goes to E30 here, and
        // zjzj0201 to A135 in writeSummary().
        if (!readFirst(QStringLiteral("select zjzj0201, zjzj0202 from zjzj02 where zjzj0200 = ? order by rowid"),
                       &m_summary, &m_hasSummary))
            return false;
        if (m_hasSummary)
            set("E30", field(m_summary, "zjzj0202"));

        if (!readFirst(QStringLiteral("select A4804 from zja48 where A4800 = ? order by rowid"), &r, &found))
            return false;
        // Taken as bytes and not through field(), whose conversion to text would damage binary
        // data. A null photo leaves an empty array.
        if (found)
            m_out.photo = r.value(0).toByteArray();

        set("G31", trimmed(field(e, "a0157")));
        set("F32", trimmed(field(e, "a01f15")));
        set("R32", code("20", trimmed(field(e, "a01f16"))));
        set("F33", join({code("15", field(e, "a01f02a")), trimmed(field(e, "a01f02b"))}));
        set("T33", code("18", trimmed(field(e, "a01f11"))));

        // Every academician row overwrites the one before: the last one read shows.
        if (readRows(QStringLiteral("select zjzj0102, zjzj0103, zjzj0104 from zjzj01 where zjzj0100 = ? "
                                    "order by rowid"),
                     35, std::numeric_limits<int>::max() - 1, [&](const QSqlRecord& a, int) {
                         set("F35", dotted(trimmed(field(a, "zjzj0102"))));
                         // The post is added only when zjzj0104 has text, so the cell does not end
                         // in a bare "担任". Each row sets both F35 and M35, which keeps the two
                         // from the same row.
                         QString division = QStringLiteral("在") + code("43", field(a, "zjzj0103"));
                         if (hasText(trimmed(field(a, "zjzj0104"))))
                             division += QStringLiteral("担任") + code("6", field(a, "zjzj0104"));
                         set("M35", division);
                     })
            < 0)
            return false;

        // Two texts "a" and "b" give "a;b"; a single one stands alone without the semicolon, and
        // with neither G37 is not set.
        const Text speciality = field(e, "a01f25");
        const Text hobbies = field(e, "a01f06");
        if (hasText(speciality) && hasText(hobbies))
            set("G37", *speciality + u';' + *hobbies);
        else if (hasText(speciality) || hasText(hobbies))
            set("G37", hasText(speciality) ? speciality : hobbies);

        if (!readFirst(QStringLiteral("select a3711, a3714, a37f01, a37f02, a3707a, a3707, a3707b, a3727 "
                                      "from zja37 where a3700 = ? order by rowid"),
                       &r, &found))
            return false;
        if (found) {
            set("I38", field(r, "a3711"));
            // Trimmed so that a leading space does not take up cell T, unlike row 18, where the
            // space in front is wanted. Only the first six characters have a cell.
            setCharacters(38, 'T', 'Y', trimmed(field(r, "a3714")));
            set("I39", field(r, "a37f01"));
            setCharacters(39, 'T', 'Y', trimmed(field(r, "a37f02")));
            set("E40", field(r, "a3707a"));
            set("R40", field(r, "a3707"));
            set("E41", field(r, "a3707b"));
            set("R41", field(r, "a3727"));
        }

        // "201503" with the text "X" gives "2015.03,X". The date must have text for the cell to be
        // set; a null a01f29 then still makes the whole cell blank through join().
        if (hasText(trimmed(field(e, "a01f28"))))
            set("G42", join({dotted(field(e, "a01f28")), literal(QStringLiteral(",")), field(e, "a01f29")}));
        if (hasText(trimmed(field(e, "a01f24"))))
            set("G43", join({dotted(field(e, "a01f24")), literal(QStringLiteral(",")), field(e, "a01f27")}));
        return true;
    }

    // "是", the time and the place of the post-doctoral research, each part
    // that is known, separated by "/".
    static QString postDoctoralText(const QSqlRecord& e)
    {
        // With "201503" and "X" the result is "是/2015.03/X"; with the place alone it is "是/X",
        // without a doubled slash.
        QStringList parts{QStringLiteral("是")};
        const QString time = dotted(trimmed(field(e, "a0159a")));
        const QString place = trimmed(field(e, "a0159b")).value_or(QString());
        // Also empty when the stored time has a length that dottedDate() does not know, and is
        // then left out like a missing one.
        if (!time.isEmpty())
            parts << time;
        if (!place.isEmpty())
            parts << place;
        return parts.join(u'/');
    }

    bool section(const QString& sql, int firstRow, int capacity, const RowWriter& write, const QString& overflow = {})
    {
        const int found = readRows(sql, firstRow, capacity, write);
        if (found < 0)
            return false;
        // Rows that do not fit are left out without failing the read. The caller hears of it only
        // for sections that pass a message.
        if (found > capacity && !overflow.isEmpty())
            m_out.overflowMessages << overflow;
        return true;
    }

    // Each section owns a fixed block of rows, first row plus capacity: projects, for example,
    // take 101 to 110 and meetings 114 to 119. A larger capacity must not reach the next block.
    // The sections are chained with &&, so the first failing query skips those after it.
    bool readLists()
    {
        // Education, then training in the rows left: six rows in all.
        const int education = readRows(
            QStringLiteral("select a0804, a0807, a0814, a0801, a0837 from zja08 where a0800 = ? order by rowid"), 47, 6,
            [&](const QSqlRecord& r, int row) {
                set(row, 'A', dotted(field(r, "a0804")) + u'-' + dotted(field(r, "a0807")));
                set(row, 'H',
                    join({literal(QStringLiteral("在")), field(r, "a0814"), literal(QStringLiteral(",")),
                          code("8", field(r, "a0801")), literal(QStringLiteral(",")), code("9", field(r, "a0837"))}));
            });
        // Tested before the sum below: -1 taken as a number of used rows would start the training
        // at row 46, above the block.
        if (education < 0)
            return false;
        // readRows() can return 7 for a capacity of 6, hence the cap. Two education rows put the
        // training at row 49 with four rows left; six leave none, and the training is not read at
        // all.
        const int used = std::min(education, 6);
        if (used < 6
            && readRows(QStringLiteral("select a1107, a1111, a1114, a1131 from zja11 where a1100 = ? order by rowid"),
                        47 + used, 6 - used,
                        [&](const QSqlRecord& r, int row) {
                            set(row, 'A', dotted(field(r, "a1107")) + u'-' + dotted(field(r, "a1111")));
                            set(row, 'H',
                                join({field(r, "a1114"), literal(QStringLiteral("主办的")), field(r, "a1131")}));
                        })
                < 0)
            return false;

        return section(QStringLiteral("select a0613, a0604, a0611 from zja06 where a0600 = ? order by rowid"), 56, 5,
                       [&](const QSqlRecord& r, int row) {
                           set(row, 'A', field(r, "a0613"));
                           set(row, 'F', dotted(trimmed(field(r, "a0604"))));
                           set(row, 'N', field(r, "a0611"));
                       })
            && section(QStringLiteral("select a02f04, a02f05, a0217, a0201b from zja02 where a0200 = ? order by rowid"),
                       64, 5,
                       [&](const QSqlRecord& r, int row) {
                           set(row, 'A', dotted(field(r, "a02f04")) + u'-' + dotted(field(r, "a02f05")));
                           set(row, 'H', field(r, "a0217"));
                           set(row, 'N', field(r, "a0201b"));
                       })
            && section(QStringLiteral("select zjzj0301, zjzj0302, zjzj0303, zjzj0306 from zjzj03 where zjzj0300 = ? "
                                      "order by rowid"),
                       72, 6,
                       [&](const QSqlRecord& r, int row) {
                           set(row, 'A', code("32", field(r, "zjzj0301")));
                           set(row, 'I', field(r, "zjzj0302"));
                           set(row, 'O', code("33", field(r, "zjzj0303")));
                           set(row, 'U', field(r, "zjzj0306"));
                       })
            && section(QStringLiteral("select zjzj0402, zjzj0404, zjzj0409 from zjzj04 where zjzj0400 = ? "
                                      "order by rowid"),
                       81, 4,
                       [&](const QSqlRecord& r, int row) {
                           set(row, 'A', field(r, "zjzj0402"));
                           set(row, 'O', field(r, "zjzj0404"));
                           set(row, 'U', dotted(field(r, "zjzj0409")));
                       },
                       QStringLiteral("学术组织不能超过4项，请根据实际情况调整打印表格的内容"))
            && section(QStringLiteral("select a1404, a14f01, a1411, a1407 from zja14 where a1400 = ? order by rowid"),
                       88, 10,
                       [&](const QSqlRecord& r, int row) {
                           set(row, 'A',
                               join({field(r, "a1404"), literal(QStringLiteral("(")), code("35", field(r, "a14f01")),
                                     literal(QStringLiteral(")"))}));
                           set(row, 'L', field(r, "a1411"));
                           set(row, 'T', dotted(trimmed(field(r, "a1407"))));
                       },
                       QStringLiteral("奖励荣誉不能超过10项，请根据实际情况调整打印表格的内容"))
            && section(QStringLiteral("select xmmc, xmbh, xmly, kssj, jzsj, jf, px from tbl_cdkyxm where a0100 = ? "
                                      "order by rowid"),
                       101, 10,
                       [&](const QSqlRecord& r, int row) {
                           set(row, 'A',
                               join({trimmed(field(r, "xmmc")), literal(QStringLiteral("/")), trimmed(field(r, "xmbh"))}));
                           set(row, 'K', field(r, "xmly"));
                           set(row, 'P',
                               dotted(trimmed(field(r, "kssj"))) + u'至' + dotted(trimmed(field(r, "jzsj"))));
                           // The raw value is passed, since field() would have turned the number
                           // into a text already.
                           setFunding(row, r.value(QStringLiteral("jf")));
                           set(row, 'X', field(r, "px"));
                       },
                       QStringLiteral("承担主要科研项目课题不能超过10项，请根据实际情况调整打印表格的内容"))
            && section(QStringLiteral("select hymc, zbdw, jbdd, jbsj from tbl_xshy where a0100 = ? order by rowid"), 114,
                       6,
                       [&](const QSqlRecord& r, int row) {
                           set(row, 'A', field(r, "hymc"));
                           set(row, 'K', field(r, "zbdw"));
                           set(row, 'P', field(r, "jbdd"));
                           set(row, 'U', dotted(trimmed(field(r, "jbsj"))));
                       })
            && section(QStringLiteral("select cjmc, rddw, rdsj, yxsl, px from tbl_cj where a0100 = ? order by rowid"),
                       123, 10,
                       [&](const QSqlRecord& r, int row) {
                           set(row, 'A', field(r, "cjmc"));
                           set(row, 'I', field(r, "rddw"));
                           set(row, 'P', dotted(trimmed(field(r, "rdsj"))));
                           set(row, 'S', field(r, "yxsl"));
                           set(row, 'X', field(r, "px"));
                       },
                       QStringLiteral("取得的代表性成就（或论文、专著等）不能超过10项，请根据实际情况调整打印表格的内容"))
            && section(QStringLiteral("select a3601, a3604, a3607, a3627, a3611 from zja36 where a3600 = ? "
                                      "order by rowid"),
                       141, 6, [&](const QSqlRecord& r, int row) {
                           set(row, 'A', field(r, "a3601"));
                           set(row, 'E', code("13", field(r, "a3604")));
                           set(row, 'J', dotted(trimmed(field(r, "a3607"))));
                           set(row, 'N', code("4", field(r, "a3627")));
                           set(row, 'R', field(r, "a3611"));
                       });
    }

    // The funding is a number column: written as a number, so that the
    // sheet can add it up; a text the import left in it stays a text.
    void setFunding(int row, const QVariant& value)
    {
        const int column = 'T' - 'A' + 1;
        bool isNumber = false;
        const double number = value.isNull() ? 0 : value.toDouble(&isNumber);
        if (value.isNull())
            m_out.cells.set(row, column, SheetValue::blank());
        else if (isNumber)
            m_out.cells.set(row, column, SheetValue::ofNumber(number));
        else
            m_out.cells.set(row, column, SheetValue::ofText(value.toString()));
    }

    // Runs no query and so cannot fail; it returns bool only to fit the chain in run(). It must
    // come after readBasicCells(), which fills m_summary.
    bool writeSummary()
    {
        if (m_out.expertFound && m_hasSummary)
            set("A135", trimmed(field(m_summary, "zjzj0201")));
        return true;
    }

    Database& m_db;
    // Belongs to the ExpertSheetReader and outlives this object, which is what lets the next
    // expert reuse the statements.
    QHash<QString, QSqlQuery>& m_queries;
    // Set by readRows() whenever it returns -1, and handed out by run().
    QString m_failure;
    qint64 m_key;
    ExpertSheetContent& m_out;
    // Holds a row only while m_hasSummary is true.
    QSqlRecord m_summary;
    bool m_hasSummary = false;
};

}  // namespace

ExpertSheetReader::ExpertSheetReader(Database& db) : m_db(db) {}

ExpertSheetReader::~ExpertSheetReader() = default;

// The content is reset first, so nothing of an expert read earlier into the same object remains,
// even when the read fails.
bool ExpertSheetReader::read(qint64 key, ExpertSheetContent* content, QString* error)
{
    *content = ExpertSheetContent();
    if (!m_db.ensureOpen()) {
        // Prepared statements belong to the connection they were made on. They are dropped here,
        // so that a later read prepares new ones.
        m_queries.clear();
        *error = QStringLiteral("数据库没有打开");
        return false;
    }
    // The reader is new for each key but the cache is shared, so a run over many experts prepares
    // each statement once.
    return SheetReader(m_db, m_queries, key, *content).run(error);
}

// For a single sheet: the statements are prepared for this call and dropped with the temporary
// reader. To read many experts, keep one ExpertSheetReader.
bool readExpertSheet(Database& db, qint64 key, ExpertSheetContent* content, QString* error)
{
    return ExpertSheetReader(db).read(key, content, error);
}

}  // namespace qarnet
