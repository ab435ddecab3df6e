#pragma once
// The findings or the duplicate groups saved for the office: a workbook
// (.xlsx) or a CSV file in UTF-8 with a byte order mark, which the
// spreadsheet programs of the region read as such.
#include <QList>
#include <QString>
#include <QStringList>

namespace qarnet {
struct AppState;
}

namespace qarnet::quality {

enum class ReportFormat { Workbook, Csv };

// `rows` begins with the headings. The file is written whole beside `path`
// and renamed into place, so a file of that name is replaced only by a
// complete one. A symbolic link or a folder at `path`, or a missing folder,
// is refused. False, with a Chinese message naming the file and the reason
// in `error`, when it cannot be written.
bool writeReport(const QString& path, ReportFormat format, const QString& title, const QList<QStringList>& rows,
                 QString* error);

// Where the window suggests saving a report: the folder 数据检查 of the
// application folder, the title and the moment of saving in the name, e.g.
// 数据检查/数据检查结果（20250601-093000）.xlsx.
QString reportPath(const AppState& state, const QString& title, ReportFormat format);

// One CSV record: cells quoted where they hold a comma, quote or line break
// (quotes doubled); a cell that a spreadsheet would run as a formula
// ("=", "@") gets a leading apostrophe.
QString csvLine(const QStringList& cells);

}  // namespace qarnet::quality
