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

// Flushes what `file` holds back into the system, not yet to the disk.
bool flushBuffers(QFileDevice& file, QString* reason);

// Whether the system writes every file of a folder through to the disk in
// one call (Linux: syncfs). Then the files of an export are flushed once, at
// the end, and 10,000 pictures cost one wait for the disk instead of 10,000;
// elsewhere each file is written through on its own.
bool flushesFolderAtOnce();
// Writes the files of `folder` (its whole file system) through to the disk.
bool flushFolderToDisk(const QString& folder, QString* reason);

// Creates `path` and the folders above it that are missing; false with the
// system's reason in `reason`.
bool makeFolder(const QString& path, QString* reason);

// Why the last operation on `file` failed: the system's reason in Chinese
// (fileErrorText), failing that `checked`, what the program found wrong.
QString failureReason(const QFileDevice& file, int savedErrno, const QString& checked);

}  // namespace qarnet
