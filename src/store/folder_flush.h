#pragma once
// Writing many files of one folder through to the disk in one wait, where
// the system allows it (Linux: syncfs), instead of one wait per file.
#include <QString>

namespace qarnet {

// Whether the system writes every file of a folder through to the disk in
// one call. Then the files of an export or of a unit's sheets are flushed
// once, at the end, and 10,000 pictures cost one wait for the disk instead
// of 10,000; elsewhere each file is written through on its own.
bool flushesFolderAtOnce();

// Writes the files of `folder` (its whole file system) through to the disk;
// false with the system's reason in `reason`.
bool flushFolderToDisk(const QString& folder, QString* reason);

}  // namespace qarnet
