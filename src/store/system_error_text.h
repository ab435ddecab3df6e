#pragma once
// The reason the system gives for a failed file operation, in Chinese: the
// common cases in words of their own, the rest as the system's text with
// its number (so that it can still be looked up).
#include <QString>
#include <system_error>

class QFileDevice;

namespace qarnet {

// The reason for `errnoValue` (an errno); empty for 0.
QString systemErrorText(int errnoValue);

// The reason for `code`: an errno value as above; a code of another kind as
// the system says it.
QString systemErrorText(const std::error_code& code);

// A system's own text (Qt's errorString(), strerror) of a common errno in
// Chinese; any other text unchanged.
QString systemErrorText(const QString& systemText);

// Why the last operation on `file` failed: its error text in Chinese. Where
// Qt has none ("Unknown error", "No error", empty) the reason for
// `savedErrno`; empty when neither says anything.
QString fileErrorText(const QFileDevice& file, int savedErrno);

}  // namespace qarnet
