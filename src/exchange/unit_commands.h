#pragma once
// The two commands on all experts of one submitting unit (the experts whose
// a01f99 equals the unit text exactly): one exchange file for them all, or
// each one's expert sheet in the unit's sheet folder. Used by the chooser
// Dialog and by the batch tool.
#include <QList>
#include <QString>
#include <optional>

#include "sheet/sheet_paths.h"  // unitSheetFolder

namespace qarnet {

struct AppState;
class Database;
class Prompter;
class ProgressSink;

enum class UnitOutcome {
    Done,       // written; the success message was shown
    NoExperts,  // "您选择的选择报送单位没有专家" was shown
    Failed,     // a failure message was shown
};

// In the order the database returns them; the unit is a bound value.
// Nothing when the read failed (the reason in db.lastError()).
std::optional<QList<qint64>> expertKeysOfUnit(Database& db, const QString& unit);

UnitOutcome exportUnit(AppState& state, Prompter& prompter, const QString& unit, ProgressSink* progress = nullptr);

// Creates the sheet folders (even when the unit has no experts), then writes
// each expert's sheet, going on past one that fails.
UnitOutcome outputUnitSheets(AppState& state, Prompter& prompter, const QString& unit,
                             ProgressSink* progress = nullptr);

}  // namespace qarnet
