#pragma once
// A workbook file written whole: into a temporary file beside its final
// name, then renamed over the final name in one step, so that an
// interrupted write never leaves a broken file and an older file of that
// name stays until the new one is complete.
#include <QByteArray>
#include <QString>

namespace qarnet {

enum class DiskFlush {
    Now,    // the file is on the disk before it takes its name
    Later,  // the caller writes its folder through once (flushFolderToDisk), after many files
};

// False, with the system's reason (never an empty text, "No error" or
// "Unknown error") in `reason`, when the file cannot be written or its name
// is a symbolic link. Where the system cannot write a folder through at
// once, Later is Now.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* reason,
                    DiskFlush flush = DiskFlush::Now);

// Removes the temporary files that a write killed halfway left in `folder`.
void removeLeftoverTemporaryFiles(const QString& folder);

}  // namespace qarnet
