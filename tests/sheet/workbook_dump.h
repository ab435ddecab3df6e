#pragma once
// A written workbook as an independent reader (openpyxl, run by the system
// Python) sees it: the values, styles and merges of its first worksheet.
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace qarnet::testing {

struct WorkbookDump {
    bool ok = false;
    QString error;
    QJsonObject values;   // "K6" -> text or number, only cells with a value
    QJsonObject styles;   // "K6" -> [border l r t b, font name size bold, alignment, wrap, fill, number format]
    QJsonObject heights;  // "18" -> points, rows with a height
    QStringList merged;   // "K6:W6", sorted
    QJsonObject page;     // paper, orientation, fit to page, fit width and height

    QString text(const QString& cell) const { return values.value(cell).toVariant().toString(); }
};

// The python interpreter that has openpyxl: Debian's, not a user's own.
QString pythonWithOpenpyxl();

WorkbookDump dumpWorkbook(const QString& path);

}  // namespace qarnet::testing
