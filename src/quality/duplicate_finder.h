#pragma once
// Experts that are probably one person entered twice: the same identity
// number (compared in its normalised form), or the same name and birth date
// in different submitting units. Nothing is merged: which record of a group
// is right is for the operator to judge.
#include <QString>
#include <vector>

namespace qarnet {
class Database;
}

namespace qarnet::quality {

struct DuplicateMember {
    qint64 expertKey = 0;
    QString name;
    QString unit;
    QString idNumber;    // as stored
    QString birthDate;   // as stored
    qint64 subRecords = 0;  // rows of the expert in the sub-record tables and the photo
    QString lastFilled;     // 填报时间 (A01F14) as stored
};

enum class DuplicateBasis { IdNumber, NameAndBirthDate };

struct DuplicateGroup {
    DuplicateBasis basis;
    QString sharedValue;  // the normalised number, or "name birth date"
    std::vector<DuplicateMember> members;  // by expert key
};

struct DuplicateOutcome {
    bool ok = false;
    QString error;
    qint64 expertsCompared = 0;
    qint64 expertsOfUnit = 0;  // with a unit: how many of the experts compared are its
    std::vector<DuplicateGroup> groups;  // numbers first, then names; each by its shared value
};

// With a unit, only the groups that hold at least one of its experts (the
// others of such a group may belong to any unit).
DuplicateOutcome findDuplicates(Database& db, const QString& unit = QString());

QString basisText(DuplicateBasis basis);  // "证件号码" / "姓名和出生日期"

}  // namespace qarnet::quality
