#include "workbook_template.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "worksheet_xml.h"

namespace qarnet {

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

}  // namespace

bool WorkbookTemplate::load(const QString& templatePath, QString* error)
{
    m_path = templatePath;
    if (!QFileInfo(templatePath).isFile()) {
        *error = QStringLiteral("找不到专家信息表的模板文件“%1”").arg(shown(templatePath));
        return false;
    }
    auto unreadable = [&](const QString& reason) {
        *error = QStringLiteral("专家信息表的模板文件“%1”无法读取（%2）").arg(shown(templatePath), reason);
        return false;
    };
    QFile file(templatePath);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return unreadable(file.errorString());

    QString reason;
    if (!m_package.read(bytes, &reason))
        return unreadable(reason);
    m_sheetPath = m_package.firstWorksheetPath(&reason);
    if (m_sheetPath.isEmpty())
        return unreadable(reason);
    m_sheetXml = m_package.entry(m_sheetPath);
    // A sheet we cannot fill is found now, before anything is read or shown.
    QByteArray unused;
    if (!setWorksheetCells(m_sheetXml, SheetCells(), &unused, &reason))
        return unreadable(reason);
    return true;
}

bool WorkbookTemplate::writeFilled(const SheetCells& cells, const QString& outputPath, QString* error) const
{
    auto failed = [&](const QString& reason) {
        *error = QStringLiteral("专家信息表“%1”无法写入（%2）").arg(shown(outputPath), reason);
        return false;
    };
    QString reason;
    QByteArray sheetXml;
    if (!setWorksheetCells(m_sheetXml, cells, &sheetXml, &reason))
        return failed(reason);
    XlsxPackage filled = m_package;
    filled.setEntry(m_sheetPath, sheetXml);
    QByteArray bytes;
    if (!filled.write(&bytes, &reason))
        return failed(reason);

    QSaveFile file(outputPath);
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString writeError = file.errorString();
        file.cancelWriting();
        return failed(writeError);
    }
    if (!file.commit())
        return failed(file.errorString());
    return true;
}

}  // namespace qarnet
