#pragma once
// How the data check reads one page: which stored columns it fetches, which
// of them are dates to hold against today, the code table of each code
// input, and where the inputs it looks up stand. Worked out once per page.
#include <QDate>
#include <QHash>
#include <QString>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "stored_pages.h"

namespace qarnet::quality {

// Qt's hash of a text is built to resist chosen keys; box names and codes
// are our own short texts, looked up millions of times, so a plain FNV-1a
// over their characters serves.
struct ShortTextHash {
    std::size_t operator()(const QString& text) const noexcept
    {
        std::size_t hash = 1469598103934665603ull;
        for (const QChar c : text) {
            hash ^= c.unicode();
            hash *= 1099511628211ull;
        }
        return hash;
    }
};
using CodeSet = std::unordered_set<QString, ShortTextHash>;

// How the check reads one page, worked out once per page.
struct PagePlan {
    const StoredPage* page = nullptr;
    // The inputs read: those its validation reads (found by running it once
    // on a page of which every box is read, the identity number checked as
    // a resident's), the code inputs, and on page 0 the name, the unit and
    // the dates the window sets. The other columns are not fetched.
    std::vector<bool> read;
    std::vector<int> dateInputs;               // the dates to hold against today
    std::vector<const CodeSet*> codes;         // per input: its code table's codes, or nullptr
    std::unordered_map<QString, int, ShortTextHash> boxes;  // objectName -> position among the inputs
    int numberAt = -1;                         // the identity number, on page 0
    int sequenceAt = -1;                       // the family's sequence number
};

// `codes`: the codes of each code source (a code03 set, "zjxxlb", "jgb01");
// the plan points into it, so it must outlive the plan.
PagePlan planPage(const StoredPage& page, const QHash<QString, CodeSet>& codes, const QDate& today);

}  // namespace qarnet::quality
