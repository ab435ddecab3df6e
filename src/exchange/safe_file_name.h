#pragma once
// File and folder names made from stored texts (an expert's name, a unit's
// name), which may hold characters that no file system accepts.
#include <QString>

namespace qarnet {

// Replaces / \ : * ? " < > | and control characters with '_', and a leading
// dot too, so that the name stays inside its folder and is not hidden.
// An empty text becomes "_".
QString safeFileName(const QString& text);

// True for a plain file name: not empty, no path separator, no drive colon,
// not "." or "..".
bool isPlainFileName(const QString& name);

}  // namespace qarnet
