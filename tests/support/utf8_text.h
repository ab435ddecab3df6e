#pragma once
// Chinese text written in a test's source, which is UTF-8.
#include <QString>

namespace qarnet::testing {

inline QString u(const char* text)
{
    return QString::fromUtf8(text);
}

}  // namespace qarnet::testing
