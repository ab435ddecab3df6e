#pragma once
// Writing the files of an export so that a failure names its real reason and
// a finished file is on the disk before its folder takes the final name.
#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include "store/folder_flush.h"  // flushesFolderAtOnce, FolderWriteback

namespace qarnet {

// Writes all of `bytes`; false with the reason in `reason`.
bool writeAll(QFileDevice& file, QByteArrayView bytes, QString* reason);

// Flushes `file` and writes its data through to the disk; false with the
// reason in `reason`.
bool flushToDisk(QFileDevice& file, QString* reason);

// Flushes what `file` holds back into the system, not yet to the disk.
bool flushBuffers(QFileDevice& file, QString* reason);

// Creates the file `path`, which must not be there yet, holding `bytes`.
// Without `writeback` it is written through to the disk before this
// returns; with it, it is handed to `writeback`, whose flush of the whole
// folder makes it safe.
enum class NewFile { Written, NameTaken, Failed };
NewFile writeNewFile(const QString& path, QByteArrayView bytes, FolderWriteback* writeback, QString* reason);

// Creates `path` and the folders above it that are missing; false with the
// system's reason in `reason`.
bool makeFolder(const QString& path, QString* reason);

// Why the last operation on `file` failed: the system's reason in Chinese
// (fileErrorText), failing that `checked`, what the program found wrong.
QString failureReason(const QFileDevice& file, int savedErrno, const QString& checked);

}  // namespace qarnet
