#pragma once
// A workbook file written whole: into a temporary file beside its final
// name, flushed to the disk, then renamed over the final name in one step,
// so that an interrupted write never leaves a broken file and an older file
// of that name stays until the new one is complete.
#include <QByteArray>
#include <QString>

namespace qarnet {

// False, with the system's reason (never an empty text, "No error" or
// "Unknown error") in `reason`, when the file cannot be written.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* reason);

}  // namespace qarnet
