#pragma once
// Writing the files of an export so that a failure names its real reason and
// a finished file is on the disk before its folder takes the final name.
#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace qarnet {

// Writes all of `bytes`; false with the reason in `reason`.
bool writeAll(QFileDevice& file, const QByteArray& bytes, QString* reason);

// Flushes `file` and writes its data through to the disk; false with the
// reason in `reason`.
bool flushToDisk(QFileDevice& file, QString* reason);

// Why the last operation on `file` failed: the system's own text. Where Qt
// has none ("Unknown error", "No error", empty) the text of `savedErrno`,
// and failing that `checked`, what the program found wrong.
QString failureReason(const QFileDevice& file, int savedErrno, const QString& checked);

}  // namespace qarnet
