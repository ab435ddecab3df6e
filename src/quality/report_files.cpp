/*
 * Turns rows of text into a report file and proposes a name for it. writeReport first tests the
 * target path, then hands the rows to the CSV or the workbook writer; CSV is built completely in
 * memory before a single write. Messages go through `error`, which is dereferenced unchecked on
 * failure and so must not be null.
 */
#include "report_files.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "sheet/table_workbook.h"
#include "sheet/whole_file.h"
#include "store/app_state.h"

namespace qarnet::quality {

namespace {

QString csvCell(const QString& cell)
{
    QString text = cell;
    // The apostrophe goes in before quoting so that it ends up inside the quotes: =A1,B1 becomes
    // "'=A1,B1".
    if (text.startsWith(QLatin1Char('=')) || text.startsWith(QLatin1Char('@')))
        text.prepend(QLatin1Char('\''));
    const bool quoted = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"'))
        || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (!quoted)
        return text;
    // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
    // too.
    text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString cannotWrite(const QString& path, const QString& reason)
{
    return QStringLiteral("无法写入文件“%1”（%2）").arg(QDir::toNativeSeparators(path), reason);
}

bool writeCsv(const QString& path, const QList<QStringList>& rows, QString* error)
{
    // The byte order mark comes first, and every record, the last included, ends with CR LF.
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QStringList& row : rows)
        bytes += (csvLine(row) + QStringLiteral("\r\n")).toUtf8();
    QString reason;
    if (!writeWholeFile(path, bytes, &reason)) {
        *error = cannotWrite(path, reason);
        return false;
    }
    return true;
}

// What keeps a report from being written at `path` before anything is
// written: "" when nothing does.
QString refusalOf(const QString& path)
{
    const QFileInfo target(path);
    // Tested before isDir(), which follows links: a link to a folder would otherwise be reported
    // as a folder.
    if (target.isSymLink())
        return QStringLiteral("这是一个符号链接，不会通过它写入，请另选文件名");
    if (target.isDir())
        return QStringLiteral("这是一个文件夹，请另选文件名");
    const QFileInfo folder(target.absolutePath());
    if (!folder.exists())
        return QStringLiteral("文件夹“%1”不存在").arg(QDir::toNativeSeparators(folder.filePath()));
    if (!folder.isDir())
        return QStringLiteral("“%1”不是文件夹").arg(QDir::toNativeSeparators(folder.filePath()));
    return QString();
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
    const QString refusal = refusalOf(path);
    if (!refusal.isEmpty()) {
        *error = cannotWrite(path, refusal);
        return false;
    }
    if (format == ReportFormat::Csv)
        return writeCsv(path, rows, error);
    return writeTableWorkbook(path, title, rows, error);
}

QString reportPath(const AppState& state, const QString& title, ReportFormat format)
{
    const QString folder = state.path(QStringLiteral("数据检查"));
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString suffix = format == ReportFormat::Csv ? QStringLiteral("csv") : QStringLiteral("xlsx");
    // The three-argument arg() replaces all markers in one pass, so a "%2" inside the title stays
    // as it is. The stamp counts whole seconds, so two names made within one second are equal.
    return QDir(folder).filePath(QStringLiteral("%1（%2）.%3").arg(title, stamp, suffix));
}

}  // namespace qarnet::quality
