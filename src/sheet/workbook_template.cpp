#include "workbook_template.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    const QFileInfo info(templatePath);
    if (!info.isFile()) {
        *error = QStringLiteral("找不到专家信息表的模板文件“%1”").arg(shown(templatePath));
        return false;
    }
    auto unreadable = [&](const QString& reason) {
        *error = QStringLiteral("专家信息表的模板文件“%1”无法读取（%2）").arg(shown(templatePath), reason);
        return false;
    };
    // The size is checked before anything is read into memory.
    if (info.size() > XlsxPackage::kMaxArchiveSize)
        return unreadable(QStringLiteral("文件有 %1 字节，超过了工作簿允许的 %2 字节")
                              .arg(info.size())
                              .arg(XlsxPackage::kMaxArchiveSize));
    QFile file(templatePath);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(file.errorString());
    const QByteArray bytes = file.read(XlsxPackage::kMaxArchiveSize + 1);
    if (file.error() != QFileDevice::NoError)
        return unreadable(file.errorString());
    return loadBytes(bytes, templatePath, error);
}

bool WorkbookTemplate::loadBytes(const QByteArray& bytes, const QString& templatePath, QString* error)
{
    m_path = templatePath;
    auto unreadable = [&](const QString& reason) {
        *error = QStringLiteral("专家信息表的模板文件“%1”无法读取（%2）").arg(shown(templatePath), reason);
        return false;
    };
    QString reason;
    if (!m_package.read(bytes, &reason))
        return unreadable(reason);
    m_sheetPath = m_package.firstWorksheetPath(&reason);
    if (m_sheetPath.isEmpty())
        return unreadable(reason);
    // A sheet we cannot fill is found now, before anything is read or shown.
    if (!m_sheet.parse(m_package.entry(m_sheetPath), &reason))
        return unreadable(reason);
    return true;
}

bool WorkbookTemplate::fill(const SheetCells& cells, QByteArray* zipBytes, QString* error) const
{
    m_sheet.fill(cells, &m_sheetXml);
    m_zip.clear();
    for (qsizetype i = 0; i < m_package.entryCount(); ++i) {
        if (m_package.entryName(i) != m_sheetPath) {
            m_zip.addRaw(m_package.rawEntry(i));
        } else if (!m_zip.addDeflated(m_package.rawEntry(i).name, m_sheetXml)) {
            *error = QStringLiteral("压缩工作表时出错");
            return false;
        }
    }
    *zipBytes = m_zip.finish();
    return true;
}

bool WorkbookTemplate::writeFilled(const SheetCells& cells, const QString& outputPath, QString* error) const
{
    auto failed = [&](const QString& reason) {
        *error = QStringLiteral("专家信息表“%1”无法写入（%2）").arg(shown(outputPath), reason);
        return false;
    };
    QString reason;
    QByteArray bytes;
    if (!fill(cells, &bytes, &reason))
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
