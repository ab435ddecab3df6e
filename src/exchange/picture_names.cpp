#include "picture_names.h"

#include <algorithm>

namespace qarnet {

QString PictureNames::claim(const QString& base)
{
    // Names are only ever taken, never given back: every number below the
    // one remembered for a base is taken already, so the search resumes there.
    int& number = m_nextNumber[base];
    for (number = std::max(number, 1);; ++number) {
        const QString candidate = number == 1 ? base : QStringLiteral("%1(%2)").arg(base).arg(number);
        if (!m_taken.contains(candidate)) {
            m_taken.insert(candidate);
            ++number;
            return candidate;
        }
    }
}

}  // namespace qarnet
