#pragma once
// File and folder names made from stored texts (an expert's name, a unit's
// name), which may hold characters that no file system accepts and may be
// longer than a file name can be. The exports and the sheets name their
// files by this one rule.
#include <QString>

namespace qarnet {

// The longest file or folder name, in bytes of UTF-8 (ext4, and what NTFS
// and FAT allow in UTF-16 units is never less for the same text).
constexpr int kMostFileNameBytes = 255;

// prefix + text + suffix as one file name: in `text` every / \ : * ? " < > |
// and control character becomes '_', and so does a dot that would open the
// name (it stays inside its folder and is not hidden); an empty text becomes
// "_". The text is cut, at a character boundary, so that the whole name
// takes at most kMostFileNameBytes - reservedBytes bytes; the prefix and
// suffix (an extension) are always kept whole. `reservedBytes` leaves room
// for what a caller adds later (a number that makes the name free, the mark
// of a temporary name).
QString safeFileName(const QString& text, const QString& prefix = {}, const QString& suffix = {},
                     int reservedBytes = 0);

// True for a plain file name: not empty, no path separator, no drive colon,
// not "." or "..".
bool isPlainFileName(const QString& name);

}  // namespace qarnet
