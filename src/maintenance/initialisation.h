#pragma once
// "系统初始化": empties every table of expert data for a new collection; the
// code tables and the user table keep their rows.
#include <QString>
#include <QStringList>

namespace qarnet {

class Database;

// The tables whose counter restarts at 1, and those that are only emptied.
const QStringList& countedExpertTables();
const QStringList& uncountedExpertTables();

// Empties the expert tables and restarts their counters, all in one
// transaction: either every table is emptied or none is. False with a
// Chinese reason in `error` when the database refused a step.
bool emptyExpertTables(Database& db, QString* error);

}  // namespace qarnet
