#include "report_files.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>

#include "sheet/table_workbook.h"
#include "store/app_state.h"

namespace qarnet::quality {

namespace {

QString csvCell(const QString& cell)
{
    QString text = cell;
    if (text.startsWith(QLatin1Char('=')) || text.startsWith(QLatin1Char('@')))
        text.prepend(QLatin1Char('\''));
    const bool quoted = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"'))
        || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (!quoted)
        return text;
    text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool writeCsv(const QString& path, const QList<QStringList>& rows, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QStringList& row : rows)
        bytes += (csvLine(row) + QStringLiteral("\r\n")).toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

}  // namespace

QString csvLine(const QStringList& cells)
{
    QStringList line;
    for (const QString& cell : cells)
        line << csvCell(cell);
    return line.join(QLatin1Char(','));
}

bool writeReport(const QString& path, ReportFormat format, const QString& title, const QList<QStringList>& rows,
                 QString* error)
{
    if (format == ReportFormat::Csv)
        return writeCsv(path, rows, error);
    return writeTableWorkbook(path, title, rows, error);
}

QString reportPath(const AppState& state, const QString& title, ReportFormat format)
{
    const QString folder = state.path(QStringLiteral("数据检查"));
    QDir().mkpath(folder);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString suffix = format == ReportFormat::Csv ? QStringLiteral("csv") : QStringLiteral("xlsx");
    return QDir(folder).filePath(QStringLiteral("%1（%2）.%3").arg(title, stamp, suffix));
}

}  // namespace qarnet::quality
