#pragma once
// Generated experts for the exchange benchmarks: realistic sub-records and a
// 20 KB photo each, deterministic so that two builds export the same bytes.
#include <QString>

namespace qarnet {
class Database;
}

namespace qarnet::bench {

extern const QString kUnit;

// A copy of the delivered database in `home`/data; false when it failed.
bool makeHomeFolder(const QString& home);

// Expert number `n` of the unit: 1 basic row, a photo and 26 sub-records.
// An empty `name` gives 专家<n>.
void generateExpert(Database& db, int n, const QString& name = QString());

// One expert of the unit with `rows` family members (distinct names).
void generateFamily(Database& db, int rows);

}  // namespace qarnet::bench
