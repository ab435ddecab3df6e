#pragma once
// The data check: every expert of the database, or of one submitting unit,
// through the checks that saving each of its pages runs (applied to the
// stored values, without a message box), and beyond them: codes missing from
// their code tables, records without a basic row, dates after today.
#include <QDate>
#include <QString>
#include <vector>

#include "finding.h"

namespace qarnet {
class Database;
}

namespace qarnet::quality {

struct CheckOptions {
    QString unit;  // "" = every expert; otherwise the experts whose A01F99 equals it
    QDate today = QDate::currentDate();
};

struct CheckOutcome {
    bool ok = false;     // false: the database could not be read; `error` says why
    QString error;
    qint64 expertsChecked = 0;
    qint64 recordsChecked = 0;  // basic rows and sub-records
    std::vector<Finding> findings;  // by expert key, then page, then record
};

CheckOutcome runDataCheck(Database& db, const CheckOptions& options = {});

// The problem texts the check adds to the pages' own messages.
QString unknownCodeProblem();     // "代码不在代码表中"
QString orphanRecordProblem();    // "没有对应的基本信息"
QString futureDateProblem();      // "日期晚于今天"

}  // namespace qarnet::quality
