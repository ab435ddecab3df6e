#pragma once
// A new workbook of one worksheet holding a table of texts: the first row is
// the header (bold, kept in view while scrolling), the others follow it.
// Written with the same package writer as the expert sheets; no widgets.
#include <QList>
#include <QString>
#include <QStringList>

namespace qarnet {

// Writes the workbook to `path` whole, replacing a file of that name only
// once the new one is complete. `sheetName` is made fit for a worksheet
// name (at most 31 characters, none of : \ / ? * [ ]). Every cell is a text.
// False, with a Chinese message naming the file in `error`, when it cannot
// be written.
bool writeTableWorkbook(const QString& path, const QString& sheetName, const QList<QStringList>& rows,
                        QString* error);

}  // namespace qarnet
