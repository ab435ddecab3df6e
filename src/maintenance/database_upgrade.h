#pragma once
// "数据库升级": brings an older database file to the current layout, where
// the six long texts are declared TEXT(200) and the funding column `jf` of
// tbl_cdkyxm is a DOUBLE. The layout version lives in PRAGMA user_version.
#include <QString>

namespace qarnet {

class Database;
class Prompter;

constexpr int kCurrentLayoutVersion = 2;

// PRAGMA user_version of the open file, or -1 when it cannot be read.
int layoutVersion(Database& db);
// True for a file made in an older layout than this program's.
bool isOlderLayout(Database& db);

// Retypes the seven columns, rebuilding only the tables whose declared types
// differ, and records the current version; all in one transaction, so a
// refused step leaves the file exactly as it was. A funding value held as
// the text of a number becomes that number, a blank one becomes NULL, and
// any other text refuses the upgrade naming the rows to correct. Running it
// on a file of the current layout changes nothing. False with a Chinese
// reason in `error` on refusal.
bool upgradeLayout(Database& db, QString* error);

// At start-up: tells the operator when the file has an older layout and
// how to upgrade it; says nothing otherwise.
void tellIfOlderLayout(Database& db, Prompter& prompter);

}  // namespace qarnet
