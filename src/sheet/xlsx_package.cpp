#include "xlsx_package.h"

#include <QSet>
#include <QXmlStreamReader>

#include <zip.h>

namespace qarnet {

namespace {

// What libzip found wrong, in words an operator can act on; never empty.
QString zipReason(int code)
{
    switch (code) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("不是 zip 格式的文件");
    case ZIP_ER_INCONS:
        return QStringLiteral("压缩文件的目录与内容不一致");
    case ZIP_ER_CRC:
        return QStringLiteral("解压后的内容与校验和不符");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("使用了不支持的压缩方法");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("内容已加密");
    case ZIP_ER_ZLIB:
        return QStringLiteral("压缩的数据已损坏");
    case ZIP_ER_EOF:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
        return QStringLiteral("文件不完整");
    case ZIP_ER_MEMORY:
        return QStringLiteral("内存不足");
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("是分卷压缩文件");
    default:
        return QStringLiteral("压缩文件已损坏（libzip 错误 %1）").arg(code);
    }
}

QString archiveReason(zip_t* archive)
{
    return zipReason(zip_error_code_zip(zip_get_error(archive)));
}

QString fileReason(zip_file_t* file)
{
    return zipReason(zip_error_code_zip(zip_file_get_error(file)));
}

// Reads `size` bytes of an opened entry and makes sure nothing follows them.
bool readExactly(zip_file_t* file, zip_uint64_t size, QByteArray* data, QString* reason)
{
    data->resize(qsizetype(size));
    zip_uint64_t done = 0;
    while (done < size) {
        const zip_int64_t n = zip_fread(file, data->data() + done, size - done);
        if (n < 0) {
            *reason = fileReason(file);
            return false;
        }
        if (n == 0) {
            *reason = QStringLiteral("内容比声明的 %1 字节少").arg(size);
            return false;
        }
        done += zip_uint64_t(n);
    }
    char extra = 0;
    const zip_int64_t more = zip_fread(file, &extra, 1);  // also completes the checksum test
    if (more < 0) {
        *reason = fileReason(file);
        return false;
    }
    if (more > 0) {
        *reason = QStringLiteral("内容比声明的 %1 字节多").arg(size);
        return false;
    }
    return true;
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

// Deflate cannot pack more than about 1032 bytes into one; a declared size
// beyond that (with room for a small entry's overhead) is a lie.
constexpr zip_uint64_t kMaxDeflateRatio = 1032;
constexpr zip_uint64_t kSmallEntry = 1024;

}  // namespace

QString folderOf(const QString& partPath)
{
    const qsizetype slash = partPath.lastIndexOf(u'/');
    return slash < 0 ? QString() : partPath.left(slash);
}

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

QString relationshipsPathOf(const QString& partPath)
{
    const QString folder = folderOf(partPath);
    const QString name = partPath.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + u'/') + QStringLiteral("_rels/") + name + QStringLiteral(".rels");
}

bool XlsxPackage::read(const QByteArray& zipBytes, QString* error)
{
    m_entries.clear();
    if (zipBytes.size() > kMaxArchiveSize) {
        *error = QStringLiteral("文件有 %1 字节，超过了工作簿允许的 %2 字节").arg(zipBytes.size()).arg(kMaxArchiveSize);
        return false;
    }
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* source = zip_source_buffer_create(zipBytes.constData(), zip_uint64_t(zipBytes.size()), 0, &zipError);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError) : nullptr;
    if (!archive) {
        *error = QStringLiteral("不是有效的工作簿文件（%1）").arg(zipReason(zip_error_code_zip(&zipError)));
        if (source)
            zip_source_free(source);
        zip_error_fini(&zipError);
        return false;
    }
    zip_error_fini(&zipError);

    QString reason;
    QString where;  // the entry the reason is about
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count > kMaxEntries)
        reason = QStringLiteral("有 %1 个部分，超过了允许的 %2 个").arg(count).arg(kMaxEntries);

    // Every entry's directory record is checked before anything is unpacked.
    QList<zip_stat_t> stats;
    zip_uint64_t total = 0;
    QSet<QString> names;
    for (zip_int64_t i = 0; reason.isEmpty() && i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0) {
            reason = archiveReason(archive);
            break;
        }
        const zip_uint64_t needed = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD
            | ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
        if ((stat.valid & needed) != needed || !stat.name) {
            reason = QStringLiteral("第 %1 个部分的目录信息不完整").arg(i + 1);
            break;
        }
        where = QString::fromUtf8(stat.name);
        if (names.contains(where)) {
            reason = QStringLiteral("出现了两次");
            break;
        }
        names.insert(where);
        if (stat.encryption_method != ZIP_EM_NONE) {
            reason = QStringLiteral("内容已加密");
            break;
        }
        if (stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE) {
            reason = QStringLiteral("使用了不支持的压缩方法（%1）").arg(stat.comp_method);
            break;
        }
        if (stat.size > zip_uint64_t(kMaxEntrySize)) {
            reason = QStringLiteral("解压后有 %1 字节，超过了每一部分允许的 %2 字节").arg(stat.size).arg(kMaxEntrySize);
            break;
        }
        if (stat.comp_size > zip_uint64_t(zipBytes.size())) {
            reason = QStringLiteral("声明的压缩数据有 %1 字节，比整个文件（%2 字节）还大")
                         .arg(stat.comp_size)
                         .arg(zipBytes.size());
            break;
        }
        const bool stored = stat.comp_method == ZIP_CM_STORE;
        if ((stored && stat.size != stat.comp_size)
            || (!stored && stat.size > stat.comp_size * kMaxDeflateRatio + kSmallEntry)) {
            reason = QStringLiteral("声明解压后有 %1 字节，压缩数据（%2 字节）不可能容纳这么多")
                         .arg(stat.size)
                         .arg(stat.comp_size);
            break;
        }
        total += stat.size;
        if (total > zip_uint64_t(kMaxUnpackedSize)) {
            where.clear();
            reason = QStringLiteral("各部分解压后共超过 %1 字节，超过了工作簿允许的大小").arg(kMaxUnpackedSize);
            break;
        }
        stats << stat;
    }

    for (qsizetype i = 0; reason.isEmpty() && i < stats.size(); ++i) {
        const zip_stat_t& stat = stats[i];
        Entry entry;
        entry.name = QString::fromUtf8(stat.name);
        where = entry.name;
        zip_file_t* file = zip_fopen_index(archive, stat.index, 0);
        if (!file) {
            reason = archiveReason(archive);
            break;
        }
        bool ok = readExactly(file, stat.size, &entry.data, &reason);
        zip_fclose(file);
        if (!ok)
            break;
        file = zip_fopen_index(archive, stat.index, ZIP_FL_COMPRESSED);
        if (!file) {
            reason = archiveReason(archive);
            break;
        }
        ok = readExactly(file, stat.comp_size, &entry.raw.compressed, &reason);
        zip_fclose(file);
        if (!ok)
            break;
        entry.raw.name = entry.name.toUtf8();
        entry.raw.method = quint16(stat.comp_method);
        entry.raw.crc = stat.crc;
        entry.raw.size = quint32(stat.size);
        m_entries << std::move(entry);
    }
    zip_discard(archive);
    if (!reason.isEmpty()) {
        m_entries.clear();
        *error = where.isEmpty() ? QStringLiteral("工作簿文件已损坏：%1").arg(reason)
                                 : QStringLiteral("工作簿文件已损坏：其中的“%1”%2").arg(where, reason);
        return false;
    }
    return true;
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

QString XlsxPackage::firstWorksheetPath(QString* error) const
{
    const QString workbook =
        resolvePartPath(QString(), relationshipTarget(entry(QStringLiteral("_rels/.rels")), u"/officeDocument"));
    if (workbook.isEmpty() || !contains(workbook)) {
        *error = QStringLiteral("工作簿中找不到工作簿部分");
        return {};
    }
    const QString sheetId = firstSheetRelationshipId(entry(workbook));
    const QString target =
        sheetId.isEmpty() ? QString() : relationshipTarget(entry(relationshipsPathOf(workbook)), u"/worksheet", sheetId);
    const QString sheet = target.isEmpty() ? QString() : resolvePartPath(folderOf(workbook), target);
    if (sheet.isEmpty() || !contains(sheet)) {
        *error = QStringLiteral("工作簿的第一个工作表不是可以填写的工作表");
        return {};
    }
    return sheet;
}

}  // namespace qarnet
