#include "xlsx_package.h"

#include <QXmlStreamReader>

#include <zip.h>

namespace qarnet {

namespace {

QString zipReason(zip_error_t* error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

// The target of the first relationship in `relsXml` whose type ends with
// `typeSuffix` (and whose id is `id`, when given).
QString relationshipTarget(const QByteArray& relsXml, QStringView typeSuffix, QStringView id = {})
{
    QXmlStreamReader reader(relsXml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        if (!id.isEmpty() && a.value(QStringLiteral("Id")) != id)
            continue;
        if (!a.value(QStringLiteral("Type")).endsWith(typeSuffix))
            continue;
        return a.value(QStringLiteral("Target")).toString();
    }
    return {};
}

// A relationship target resolved against the folder of the part that holds it.
QString resolvePartPath(const QString& folder, const QString& target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    QStringList parts = folder.isEmpty() ? QStringList() : folder.split(u'/');
    for (const QString& part : target.split(u'/')) {
        if (part == u"..") {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (!part.isEmpty() && part != u".") {
            parts << part;
        }
    }
    return parts.join(u'/');
}

QString folderOf(const QString& partPath)
{
    const qsizetype slash = partPath.lastIndexOf(u'/');
    return slash < 0 ? QString() : partPath.left(slash);
}

// The relationship id of the first sheet listed in workbook.xml.
QString firstSheetRelationshipId(const QByteArray& workbookXml)
{
    QXmlStreamReader reader(workbookXml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != u"sheet")
            continue;
        for (const QXmlStreamAttribute& a : reader.attributes()) {
            if (a.name() == u"id" && !a.namespaceUri().isEmpty())
                return a.value().toString();
        }
        return {};
    }
    return {};
}

}  // namespace

bool XlsxPackage::read(const QByteArray& zipBytes, QString* error)
{
    m_entries.clear();
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* source = zip_source_buffer_create(zipBytes.constData(), zipBytes.size(), 0, &zipError);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &zipError) : nullptr;
    if (!archive) {
        *error = QStringLiteral("不是有效的工作簿文件（%1）").arg(zipReason(&zipError));
        if (source)
            zip_source_free(source);
        zip_error_fini(&zipError);
        return false;
    }
    zip_error_fini(&zipError);
    bool ok = true;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; ok && i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        ok = zip_stat_index(archive, i, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) && stat.name;
        if (!ok)
            break;
        Entry entry{QString::fromUtf8(stat.name), QByteArray()};
        entry.data.resize(qsizetype(stat.size));
        zip_file_t* file = zip_fopen_index(archive, i, 0);
        ok = file && zip_fread(file, entry.data.data(), stat.size) == zip_int64_t(stat.size);
        if (file)
            zip_fclose(file);
        if (ok)
            m_entries << entry;
    }
    if (!ok)
        *error = QStringLiteral("工作簿文件已损坏（%1）").arg(QString::fromLocal8Bit(zip_strerror(archive)));
    zip_discard(archive);
    return ok;
}

bool XlsxPackage::write(QByteArray* zipBytes, QString* error) const
{
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &zipError);
    zip_t* archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &zipError) : nullptr;
    if (!archive) {
        *error = QStringLiteral("无法建立工作簿（%1）").arg(zipReason(&zipError));
        if (buffer)
            zip_source_free(buffer);
        zip_error_fini(&zipError);
        return false;
    }
    zip_error_fini(&zipError);
    zip_source_keep(buffer);  // the packed bytes are read from it after zip_close

    bool ok = true;
    for (const Entry& entry : m_entries) {
        const QByteArray name = entry.name.toUtf8();
        if (entry.name.endsWith(u'/')) {
            ok = zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8) >= 0;
        } else {
            zip_source_t* data = zip_source_buffer(archive, entry.data.constData(), entry.data.size(), 0);
            const zip_int64_t index =
                data ? zip_file_add(archive, name.constData(), data, ZIP_FL_ENC_UTF_8) : zip_int64_t(-1);
            ok = index >= 0;
            if (data && !ok)
                zip_source_free(data);
            // libzip packs hardest by default; the usual level is several
            // times faster for a sheet and hardly larger.
            if (ok)
                ok = zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 6) == 0;
        }
        if (!ok)
            break;
    }
    if (!ok || zip_close(archive) != 0) {
        *error = QStringLiteral("无法建立工作簿（%1）").arg(QString::fromLocal8Bit(zip_strerror(archive)));
        zip_discard(archive);
        zip_source_free(buffer);
        return false;
    }

    zip_stat_t stat;
    zip_stat_init(&stat);
    ok = zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0;
    if (ok) {
        zipBytes->resize(qsizetype(stat.size));
        ok = zip_source_read(buffer, zipBytes->data(), stat.size) == zip_int64_t(stat.size);
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    if (!ok)
        *error = QStringLiteral("无法建立工作簿");
    return ok;
}

qsizetype XlsxPackage::indexOf(const QString& name) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].name == name)
            return i;
    }
    return -1;
}

QByteArray XlsxPackage::entry(const QString& name) const
{
    const qsizetype i = indexOf(name);
    return i < 0 ? QByteArray() : m_entries[i].data;
}

void XlsxPackage::setEntry(const QString& name, const QByteArray& data)
{
    const qsizetype i = indexOf(name);
    if (i < 0)
        m_entries << Entry{name, data};
    else
        m_entries[i].data = data;
}

QString XlsxPackage::firstWorksheetPath(QString* error) const
{
    const QString workbook =
        resolvePartPath(QString(), relationshipTarget(entry(QStringLiteral("_rels/.rels")), u"/officeDocument"));
    if (workbook.isEmpty() || !contains(workbook)) {
        *error = QStringLiteral("工作簿中找不到工作簿部分");
        return {};
    }
    const QString sheetId = firstSheetRelationshipId(entry(workbook));
    const QString workbookFolder = folderOf(workbook);
    const QString relsPath = (workbookFolder.isEmpty() ? QString() : workbookFolder + u'/') + QStringLiteral("_rels/")
        + workbook.mid(workbookFolder.isEmpty() ? 0 : workbookFolder.size() + 1) + QStringLiteral(".rels");
    const QString target = sheetId.isEmpty() ? QString() : relationshipTarget(entry(relsPath), u"/worksheet", sheetId);
    const QString sheet = target.isEmpty() ? QString() : resolvePartPath(workbookFolder, target);
    if (sheet.isEmpty() || !contains(sheet)) {
        *error = QStringLiteral("工作簿的第一个工作表不是可以填写的工作表");
        return {};
    }
    return sheet;
}

}  // namespace qarnet
