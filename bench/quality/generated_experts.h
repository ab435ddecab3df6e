#pragma once
// A database of generated experts for the quality benchmark: 24 sub-records
// each (as a full record has), twenty units, valid identity numbers, and a
// few faults and duplicates spread evenly.
#include <QString>

namespace qarnet::bench {

struct Generated {
    qint64 experts = 0;
    qint64 subRecords = 0;
    qint64 faultyExperts = 0;     // experts given one fault each
    qint64 duplicatePairs = 0;    // second entries of a person under another unit, by identity number
    qint64 sameNamePairs = 0;     // ... by name and birth date, without a number
};

// Copies the delivered database into `home`/data and fills it.
bool generateExperts(const QString& home, int experts, Generated* made, QString* error);

}  // namespace qarnet::bench
