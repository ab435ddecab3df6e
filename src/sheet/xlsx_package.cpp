/*
 * Turns the bytes of a zip archive into named parts in memory and finds the first worksheet among
 * them. Reading takes two passes over the archive's directory: the first judges the declared
 * names, methods and sizes, the second unpacks the entries and copies their compressed bytes, so
 * limits are settled before memory is spent. A single reason text serves both passes as message
 * and as stop signal. The worksheet lookup then works on the unpacked parts, following
 * relationship files from the package root to the workbook and on to the sheet, so it needs a
 * successful read first.
 */
#include "xlsx_package.h"

#include <QSet>
#include <QXmlStreamReader>

#include "zip_reader.h"

namespace qarnet {

namespace {

// The target of the first relationship in `relsXml` whose type ends with
// `typeSuffix` (and whose id is `id`, when given).
QString relationshipTarget(const QByteArray& relsXml, QStringView typeSuffix, QStringView id = {})
{
    // Malformed or empty XML also ends this loop, because atEnd() turns true on an error; the
    // caller then gets the empty text, as for a missing relationship.
    QXmlStreamReader reader(relsXml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        if (!id.isEmpty() && a.value(QStringLiteral("Id")) != id)
            continue;
        // Transitional and strict workbooks use different type URIs with the same last segment, so
        // the end alone is compared. The slash in the suffix keeps it to a whole segment.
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
            // A sheet element also carries a plain sheetId. The id wanted here is the one in the
            // relationships namespace, so it is matched by local name plus the presence of a
            // namespace, whatever prefix the workbook chose.
            if (a.name() == u"id" && !a.namespaceUri().isEmpty())
                return a.value().toString();
        }
        // A first sheet without such an id ends the search; a later sheet is not taken in its
        // place.
        return {};
    }
    return {};
}

// Deflate cannot pack more than about 1032 bytes into one; a declared size
// beyond that (with room for a small entry's overhead) is a lie.
constexpr quint64 kMaxDeflateRatio = 1032;
// With 10 compressed bytes, for instance, a declared size of up to 10 * 1032 + 1024 = 11344 bytes
// passes.
constexpr quint64 kSmallEntry = 1024;

}  // namespace

QString folderOf(const QString& partPath)
{
    const qsizetype slash = partPath.lastIndexOf(u'/');
    return slash < 0 ? QString() : partPath.left(slash);
}

// With folder "xl/worksheets", the target "../drawings/drawing1.xml" drops "worksheets" and gives
// "xl/drawings/drawing1.xml". A target with a leading slash counts from the package root and just
// loses that slash. A ".." with no folder left to drop is ignored.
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
    // The extra 1 skips the slash; a part at the root has none, so its name starts at 0 and
    // "a.xml" gives "_rels/a.xml.rels".
    const QString name = partPath.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + u'/') + QStringLiteral("_rels/") + name + QStringLiteral(".rels");
}

bool XlsxPackage::read(const QByteArray& zipBytes, QString* error)
{
    // Cleared before the first check, so that a failed read leaves an empty package and not the
    // parts of an earlier one.
    m_entries.clear();
    if (zipBytes.size() > kMaxArchiveSize) {
        *error = QStringLiteral("文件有 %1 字节，超过了工作簿允许的 %2 字节").arg(zipBytes.size()).arg(kMaxArchiveSize);
        return false;
    }
    ZipReader archive;
    QString reason;
    if (!archive.open(zipBytes, &reason)) {
        *error = QStringLiteral("不是有效的工作簿文件（%1）").arg(reason);
        return false;
    }

    QString where;  // the entry the reason is about
    const QList<ZipDirectoryEntry>& directory = archive.entries();
    if (directory.size() > kMaxEntries)
        reason = QStringLiteral("有 %1 个部分，超过了允许的 %2 个").arg(directory.size()).arg(kMaxEntries);

    // Every entry's directory record is checked before anything is unpacked.
    quint64 total = 0;
    QSet<QString> names;
    for (qsizetype i = 0; reason.isEmpty() && i < directory.size(); ++i) {
        const ZipDirectoryEntry& stat = directory[i];
        where = QString::fromUtf8(stat.name);
        // indexOf returns the first match, so a second entry of the same name could not be reached
        // by name.
        if (names.contains(where)) {
            reason = QStringLiteral("出现了两次");
            break;
        }
        names.insert(where);
        if (stat.isEncrypted()) {
            reason = QStringLiteral("内容已加密");
            break;
        }
        if (stat.method != ZipReader::kStored && stat.method != ZipReader::kDeflated) {
            reason = QStringLiteral("使用了不支持的压缩方法（%1）").arg(stat.method);
            break;
        }
        if (stat.size > quint64(kMaxEntrySize)) {
            reason = QStringLiteral("解压后有 %1 字节，超过了每一部分允许的 %2 字节").arg(stat.size).arg(kMaxEntrySize);
            break;
        }
        // This bound comes before the ratio check on purpose: with the compressed size no larger
        // than the archive, the multiplication by kMaxDeflateRatio cannot overflow.
        if (stat.compressedSize > quint64(zipBytes.size())) {
            reason = QStringLiteral("声明的压缩数据有 %1 字节，比整个文件（%2 字节）还大")
                         .arg(stat.compressedSize)
                         .arg(zipBytes.size());
            break;
        }
        const bool stored = stat.method == ZipReader::kStored;
        if ((stored && stat.size != stat.compressedSize)
            || (!stored && stat.size > stat.compressedSize * kMaxDeflateRatio + kSmallEntry)) {
            reason = QStringLiteral("声明解压后有 %1 字节，压缩数据（%2 字节）不可能容纳这么多")
                         .arg(stat.size)
                         .arg(stat.compressedSize);
            break;
        }
        total += stat.size;
        // The sum cannot wrap, since it is tested after each addition and one entry adds at most
        // kMaxEntrySize. The name is cleared because the message concerns the whole workbook.
        if (total > quint64(kMaxUnpackedSize)) {
            where.clear();
            reason = QStringLiteral("各部分解压后共超过 %1 字节，超过了工作簿允许的大小").arg(kMaxUnpackedSize);
            break;
        }
    }

    for (qsizetype i = 0; reason.isEmpty() && i < directory.size(); ++i) {
        const ZipDirectoryEntry& stat = directory[i];
        Entry entry;
        entry.name = QString::fromUtf8(stat.name);
        where = entry.name;
        QByteArrayView compressed;
        // unpack checks the entry's checksum and size; the second call fetches the same packed
        // range for the raw copy.
        if (!archive.unpack(stat, &entry.data, &reason) || !archive.compressedBytes(stat, &compressed, &reason))
            break;
        entry.raw.name = stat.name;
        entry.raw.method = stat.method;
        entry.raw.crc = stat.crc;
        entry.raw.size = quint32(stat.size);
        // The view points into zipBytes, so the bytes are copied to let the package outlive them.
        entry.raw.compressed = compressed.toByteArray();
        m_entries << std::move(entry);
    }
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

// A missing part and an empty part both give empty bytes; contains() tells them apart.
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
    // An empty id would make relationshipTarget accept the first worksheet of the list, whichever
    // sheet that is, so it is ruled out here. A first sheet of another type, such as a chart
    // sheet, fails on the type suffix.
    const QString target =
        sheetId.isEmpty() ? QString() : relationshipTarget(entry(relationshipsPathOf(workbook)), u"/worksheet", sheetId);
    // An empty target would resolve to the workbook's folder, hence the test before resolving.
    const QString sheet = target.isEmpty() ? QString() : resolvePartPath(folderOf(workbook), target);
    if (sheet.isEmpty() || !contains(sheet)) {
        *error = QStringLiteral("工作簿的第一个工作表不是可以填写的工作表");
        return {};
    }
    return sheet;
}

}  // namespace qarnet
