/*
 * Reads the experts once, in key order, and groups them in memory twice: by normalised identity
 * number, and by trimmed name plus birth date. Groups of two or more survive, and with a unit
 * given only those that hold one of its experts. The groups carry copies of the expert rows, so
 * the sub-record counts are filled in last, when it is known which experts need them. A failed
 * read leaves `ok` false and puts the message in `error`.
 */
#include "duplicate_finder.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

#include "identity_number.h"
#include "store/database.h"
#include "stored_pages.h"

namespace qarnet::quality {

QString basisText(DuplicateBasis basis)
{
    return basis == DuplicateBasis::IdNumber ? QStringLiteral("证件号码") : QStringLiteral("姓名和出生日期");
}

namespace {

// Bounds the length of the `in (...)` list: 1201 keys are asked for in three rounds of 500, 500
// and 201.
constexpr qsizetype kKeysPerStatement = 500;

QString failure(const QString& reason)
{
    return QStringLiteral("查找重复专家时无法读取数据库：%1").arg(reason);
}

// Adds every expert's number of sub-records to the members of the groups.
bool countSubRecords(Database& db, std::vector<DuplicateGroup>& groups, QString* error)
{
    // An expert can stand in a number group and in a name group. The hash doubles as the set of
    // keys already seen, because a key listed in two batches would have its rows added twice.
    QHash<qint64, qint64> counts;
    QList<qint64> keys;
    for (const DuplicateGroup& group : groups)
        for (const DuplicateMember& member : group.members)
            if (!counts.contains(member.expertKey)) {
                counts.insert(member.expertKey, 0);
                keys << member.expertKey;
            }
    for (qsizetype first = 0; first < keys.size(); first += kKeysPerStatement) {
        QStringList digits;  // keys are integers and stand in the text as their digits
        for (qint64 key : keys.mid(first, kKeysPerStatement))
            digits << QString::number(key);
        for (const SubRecordTable& table : subRecordTables()) {
            std::optional<QSqlQuery> found = db.select(QStringLiteral("select %1, count(*) from %2 where %1 in (%3) group by %1")
                                            .arg(table.expertColumn, table.table, digits.join(u',')));
            if (!found) {
                *error = failure(db.lastError());
                return false;
            }
            QSqlQuery& query = *found;
            // An expert without rows in a table is absent from its result and keeps the 0 set
            // above; the other counts add up over the tables.
            while (query.next())
                counts[query.value(0).toLongLong()] += query.value(1).toLongLong();
            // next() returns false at the end and on a failed fetch alike; lastError() tells a
            // complete result from a broken one.
            if (query.lastError().type() != QSqlError::NoError) {
                *error = failure(query.lastError().text());
                return false;
            }
        }
    }
    for (DuplicateGroup& group : groups)
        for (DuplicateMember& member : group.members)
            member.subRecords = counts.value(member.expertKey);
    return true;
}

}  // namespace

DuplicateOutcome findDuplicates(Database& db, const QString& unit)
{
    DuplicateOutcome outcome;
    std::optional<QSqlQuery> found = db.select(QStringLiteral("select a0100, A0101, A01F99, A0184, A0107, A01F14 from zja01 order by a0100"));
    if (!found) {
        outcome.error = failure(db.lastError());
        return outcome;
    }
    QSqlQuery& query = *found;
    std::vector<DuplicateMember> experts;
    // The values follow the member order of DuplicateMember, with 0 as the count until
    // countSubRecords runs. The select list and this initialiser must change together.
    while (query.next())
        experts.push_back({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
                           query.value(3).toString(), query.value(4).toString(), 0, query.value(5).toString()});
    if (query.lastError().type() != QSqlError::NoError) {
        outcome.error = failure(query.lastError().text());
        return outcome;
    }
    outcome.expertsCompared = qint64(experts.size());
    if (!unit.isEmpty())
        outcome.expertsOfUnit = std::count_if(experts.begin(), experts.end(),
                                              [&](const DuplicateMember& expert) { return expert.unit == unit; });

    QHash<QString, std::vector<int>> byNumber;
    QHash<QString, std::vector<int>> byNameAndBirth;
    // Both maps hold positions in `experts`, pushed in ascending order, which keeps the members of
    // a group sorted by expert key.
    for (int i = 0; i < int(experts.size()); ++i) {
        const DuplicateMember& expert = experts[i];
        const QString number = normalisedIdNumber(expert.idNumber);
        if (!number.isEmpty())
            byNumber[number].push_back(i);
        // Both parts must be present, or experts of one name whose birth date is blank would be
        // grouped on the name alone.
        const QString name = expert.name.trimmed();
        const QString birth = expert.birthDate.trimmed();
        if (!name.isEmpty() && !birth.isEmpty())
            byNameAndBirth[name + QLatin1Char(' ') + birth].push_back(i);
    }

    auto wanted = [&](const std::vector<int>& members) {
        if (unit.isEmpty())
            return true;
        return std::any_of(members.begin(), members.end(), [&](int i) { return experts[i].unit == unit; });
    };
    auto group = [&](DuplicateBasis basis, const QString& shared, const std::vector<int>& members) {
        DuplicateGroup made{basis, shared, {}};
        for (int i : members)
            made.members.push_back(experts[i]);
        return made;
    };

    QHash<int, QString> numberOf;  // expert -> the number of its number group
    std::vector<DuplicateGroup> numberGroups;
    for (auto it = byNumber.cbegin(); it != byNumber.cend(); ++it) {
        if (it->size() < 2)
            continue;
        // An expert has one number and so belongs to at most one number group, which is why a
        // single value per position is enough.
        for (int i : *it)
            numberOf.insert(i, it.key());
        if (wanted(*it))
            numberGroups.push_back(group(DuplicateBasis::IdNumber, it.key(), *it));
    }
    std::vector<DuplicateGroup> nameGroups;
    for (auto it = byNameAndBirth.cbegin(); it != byNameAndBirth.cend(); ++it) {
        if (it->size() < 2)
            continue;
        // An expert outside the number groups adds "" to `numbers`. If A and B share number, name
        // and birth date, `numbers` has one non-empty entry and the name group is dropped. With C
        // of the same name and birth date but a number of its own, it has two entries and all
        // three are shown.
        QSet<QString> units;
        QSet<QString> numbers;
        for (int i : *it) {
            units.insert(experts[i].unit.trimmed());
            numbers.insert(numberOf.value(i));
        }
        // Only across units; and a group the same number already shows whole is not shown twice.
        if (units.size() < 2 || (numbers.size() == 1 && !numbers.begin()->isEmpty()))
            continue;
        if (wanted(*it))
            nameGroups.push_back(group(DuplicateBasis::NameAndBirthDate, it.key(), *it));
    }
    // QHash iterates in no fixed order, so sorting makes the result repeatable. The shared values
    // within one list are distinct hash keys, so no ties arise.
    auto byShared = [](const DuplicateGroup& a, const DuplicateGroup& b) { return a.sharedValue < b.sharedValue; };
    std::sort(numberGroups.begin(), numberGroups.end(), byShared);
    std::sort(nameGroups.begin(), nameGroups.end(), byShared);
    outcome.groups = std::move(numberGroups);
    outcome.groups.insert(outcome.groups.end(), std::make_move_iterator(nameGroups.begin()),
                          std::make_move_iterator(nameGroups.end()));
    // The groups are already in the outcome here, so a failure returns them with incomplete
    // counts; `ok` has to be tested before they are used.
    if (!countSubRecords(db, outcome.groups, &outcome.error))
        return outcome;
    outcome.ok = true;
    return outcome;
}

}  // namespace qarnet::quality
