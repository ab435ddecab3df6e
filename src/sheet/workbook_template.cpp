/*
 * Loads an .xlsx template into memory and produces filled copies of it. Bytes read by load go to
 * loadBytes, which opens the package, parses the first worksheet and then works out in m_photo
 * what a picture would change. After a successful load, fill builds the new worksheet text and,
 * with a photo, the drawing parts, then walks the package entries and swaps in the changed ones;
 * writeFilled puts the result on disk. Although const, fill reuses m_zip and m_sheetXml, so two
 * calls on one object must not overlap.
 */
#include "workbook_template.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "photo_drawing.h"
#include "store/system_error_text.h"
#include "sheet_picture.h"
#include "whole_file.h"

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
    // errno is read here, once a step has failed. The steps below set it to 0 first, so that a
    // value left by an earlier call is not reported as their reason.
    const auto failure = [&](const QString& step) {
        const QString reason = fileErrorText(file, errno);
        return unreadable(reason.isEmpty() ? step : reason);
    };
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("文件打不开"));
    errno = 0;
    // One byte above the limit is enough to show that the file grew after the size check, and the
    // read stays bounded.
    const QByteArray bytes = file.read(XlsxPackage::kMaxArchiveSize + 1);
    if (file.error() != QFileDevice::NoError)
        return failure(QStringLiteral("文件读不出来"));
    return loadBytes(bytes, templatePath, error);
}

// The order matters: the package gives the sheet's path, the path gives the XML to parse, and
// preparePhotoParts needs the parsed sheet's drawing id and prefixes. After a false return the
// members may describe different templates, so load again before filling.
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
    preparePhotoParts();
    return true;
}

// Works out whatever does not depend on the picture itself: a new drawing when the worksheet has
// none, else the existing one. Damage found here does not fail the load; it is kept as a reason in
// p.unusable, and sheets can still be filled without a photo.
void WorkbookTemplate::preparePhotoParts()
{
    PhotoParts& p = m_photo;
    p = PhotoParts();
    p.contentTypesPath = QStringLiteral("[Content_Types].xml");
    QByteArray types = m_package.entry(p.contentTypesPath);
    const QByteArray lowerTypes = types.toLower();
    for (const char* extension : {"jpeg", "png", "gif", "bmp"}) {
        if (lowerTypes.contains("extension=\"" + QByteArray(extension) + '"'))
            continue;
        // The element carries its own xmlns, so it stands in the right namespace whatever prefix
        // the part's root uses.
        types = insertBeforeRootEnd(types, "<Default xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\" "
                                           "Extension=\"" + QByteArray(extension) + "\" ContentType=\"image/"
                                               + extension + "\"/>");
    }
    p.sheetRelsPath = relationshipsPathOf(m_sheetPath);
    p.sheetRelsExist = m_package.contains(p.sheetRelsPath);
    const QByteArray sheetRels = m_package.entry(p.sheetRelsPath);
    if (m_sheet.drawingRelationshipId().isEmpty()) {
        int n = 1;
        while (m_package.contains(QStringLiteral("xl/drawings/drawing%1.xml").arg(n)))
            ++n;
        p.drawingPath = QStringLiteral("xl/drawings/drawing%1.xml").arg(n);
        const QString id = freeRelationshipId(sheetRels);
        const QByteArray relationship = relationshipXml(id, "drawing", relativeTarget(m_sheetPath, p.drawingPath));
        p.sheetRels = p.sheetRelsExist ? insertBeforeRootEnd(sheetRels, relationship) : relationshipsXml(relationship);
        const QByteArray& r = m_sheet.relationshipsPrefix();
        // Built with the worksheet's own prefixes: a sheet written with x: gets x:drawing. Where
        // the sheet declares no prefix for relationships, the element declares r itself, as its id
        // attribute would otherwise be unbound.
        p.drawingElement = '<' + m_sheet.prefix() + "drawing "
            + (r.isEmpty() ? QByteArray("xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" r:")
                           : r)
            + "id=\"" + id.toLatin1() + "\"/>";
        types = insertBeforeRootEnd(types, "<Override xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\" "
                                           "PartName=\"/" + p.drawingPath.toUtf8()
                                               + "\" ContentType=\"application/vnd.openxmlformats-officedocument.drawing+xml\"/>");
        if (p.sheetRels.isEmpty())
            p.unusable = QStringLiteral("工作表的关系部分格式不正确");
    } else {
        // The worksheet shows a drawing already: the photo joins it.
        QXmlStreamReader reader(sheetRels);
        // The Id named by the worksheet's drawing element leads to the part, whose Target is
        // resolved from the worksheet's folder. Without a match drawingPath stays empty, which the
        // test below turns into a reason.
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == u"Relationship"
                && reader.attributes().value(QStringLiteral("Id")) == m_sheet.drawingRelationshipId())
                p.drawingPath = resolvePartPath(folderOf(m_sheetPath),
                                                reader.attributes().value(QStringLiteral("Target")).toString());
        }
        p.drawingXml = m_package.entry(p.drawingPath);
        // Inserting an empty text is a trial run: an empty result shows now that no anchor could
        // be added later.
        if (p.drawingPath.isEmpty() || !m_package.contains(p.drawingPath) || insertBeforeRootEnd(p.drawingXml, "").isEmpty())
            p.unusable = QStringLiteral("工作表引用的绘图部分不存在或格式不正确");
        p.drawingRelsPath = relationshipsPathOf(p.drawingPath);
        p.drawingRels = m_package.entry(p.drawingRelsPath);
        if (!p.drawingRels.isEmpty() && insertBeforeRootEnd(p.drawingRels, "").isEmpty())
            p.unusable = QStringLiteral("工作表的绘图部分的关系部分格式不正确");
        // The new picture gets an id one above the highest found, so that ids do not clash within
        // the drawing: 2 and 5 give 6. The largest int is passed over because adding 1 to it would
        // overflow.
        for (qsizetype at = p.drawingXml.indexOf("cNvPr id=\""); at >= 0; at = p.drawingXml.indexOf("cNvPr id=\"", at + 1)) {
            const qsizetype begin = at + 10;
            const qsizetype end = p.drawingXml.indexOf('"', begin);
            bool ok = false;
            const int id = p.drawingXml.mid(begin, end - begin).toInt(&ok);
            if (end > begin && ok && id < std::numeric_limits<int>::max())
                p.pictureId = std::max(p.pictureId, id + 1);
        }
    }
    if (p.drawingRelsPath.isEmpty())
        p.drawingRelsPath = relationshipsPathOf(p.drawingPath);
    p.imageRelId = freeRelationshipId(p.drawingRels);
    int n = 1;
    // The dot keeps image1 from matching image10.png. The extension is ignored, so image1.png
    // takes number 1 for a JPEG too: the new picture's extension is not known yet.
    auto mediaTaken = [&](int k) {
        const QString base = QStringLiteral("xl/media/image%1.").arg(k);
        for (qsizetype i = 0; i < m_package.entryCount(); ++i) {
            if (m_package.entryName(i).startsWith(base))
                return true;
        }
        return false;
    };
    while (mediaTaken(n))
        ++n;
    p.mediaBase = QStringLiteral("xl/media/image%1").arg(n);
    p.contentTypes = types;
    if (types.isEmpty() && p.unusable.isEmpty())
        p.unusable = QStringLiteral("工作簿中没有格式正确的内容类型部分");
}

bool WorkbookTemplate::canPlacePhoto(QString* reason) const
{
    if (reason)
        *reason = m_photo.unusable;
    return m_photo.unusable.isEmpty();
}

bool WorkbookTemplate::fill(const SheetCells& cells, const SheetPhoto* photo, QByteArray* zipBytes,
                            QString* error) const
{
    const PhotoParts& p = m_photo;
    PictureInfo picture;
    // A photo that fails one of these tests is left out, and the workbook is still written.
    // identifyPicture also fills in the size and extension used below.
    const bool withPhoto = photo && canPlacePhoto() && identifyPicture(photo->bytes, &picture)
        && photo->bytes.size() <= XlsxPackage::kMaxEntrySize;
    m_sheet.fill(cells, &m_sheetXml, withPhoto ? QByteArrayView(p.drawingElement) : QByteArrayView());
    QByteArray drawing;
    QByteArray drawingRels;
    QString mediaPath;
    if (withPhoto) {
        const CellRange box = m_sheet.mergedRangeAt(photo->row, photo->column);
        const PictureAnchor anchor = anchorInBox(m_sheet, box, picture.width, picture.height);
        const QByteArray anchorXml = pictureAnchorXml(anchor, p.pictureId, QStringLiteral("照片"), p.imageRelId);
        drawing = p.drawingXml.isEmpty() ? drawingPartXml(anchorXml) : insertBeforeRootEnd(p.drawingXml, anchorXml);
        mediaPath = p.mediaBase + u'.' + QString::fromLatin1(picture.extension);
        const QByteArray relationship = relationshipXml(p.imageRelId, "image", relativeTarget(p.drawingPath, mediaPath));
        drawingRels = p.drawingRels.isEmpty() ? relationshipsXml(relationship) : insertBeforeRootEnd(p.drawingRels, relationship);
    }

    auto compressionFailed = [&]() {
        *error = QStringLiteral("压缩工作簿的内容时出错");
        return false;
    };
    // The writer still holds the entries of the sheet filled before.
    m_zip.clear();
    bool sheetRelsWritten = false;
    bool drawingWritten = false;
    bool drawingRelsWritten = false;
    // Entries keep the template's order. The flags note which photo parts the template already
    // had; those it lacks are added after the loop, so that no part is written twice.
    for (qsizetype i = 0; i < m_package.entryCount(); ++i) {
        const QString& name = m_package.entryName(i);
        const QByteArray& rawName = m_package.rawEntry(i).name;
        const QByteArray* replacement = nullptr;
        if (name == m_sheetPath) {
            replacement = &m_sheetXml;
        } else if (withPhoto && name == p.contentTypesPath) {
            replacement = &p.contentTypes;
        } else if (withPhoto && name == p.sheetRelsPath && !p.sheetRels.isEmpty()) {
            // Reached when a new drawing was prepared. With an existing drawing sheetRels is
            // empty, and the entry is copied raw.
            replacement = &p.sheetRels;
            sheetRelsWritten = true;
        } else if (withPhoto && name == p.drawingPath) {
            replacement = &drawing;
            drawingWritten = true;
        } else if (withPhoto && name == p.drawingRelsPath) {
            replacement = &drawingRels;
            drawingRelsWritten = true;
        }
        if (!replacement)
            m_zip.addRaw(m_package.rawEntry(i));
        else if (!m_zip.addDeflated(rawName, *replacement))
            return compressionFailed();
    }
    if (withPhoto) {
        if (!sheetRelsWritten && !p.sheetRels.isEmpty() && !m_zip.addDeflated(p.sheetRelsPath.toUtf8(), p.sheetRels))
            return compressionFailed();
        if (!drawingWritten && !m_zip.addDeflated(p.drawingPath.toUtf8(), drawing))
            return compressionFailed();
        if (!drawingRelsWritten && !m_zip.addDeflated(p.drawingRelsPath.toUtf8(), drawingRels))
            return compressionFailed();
        m_zip.addStored(mediaPath.toUtf8(), photo->bytes);
    }
    *zipBytes = m_zip.finish();
    return true;
}

bool WorkbookTemplate::writeFilled(const SheetCells& cells, const SheetPhoto* photo, const QString& outputPath,
                                   QString* error, bool flushLater) const
{
    auto failed = [&](const QString& reason) {
        *error = QStringLiteral("专家信息表“%1”无法写入（%2）").arg(shown(outputPath), reason);
        return false;
    };
    QString reason;
    QByteArray bytes;
    // The workbook is complete in memory before the disk is touched, so a failure here leaves an
    // older file of that name as it was.
    if (!fill(cells, photo, &bytes, &reason))
        return failed(reason);

    if (!writeWholeFile(outputPath, bytes, &reason, flushLater ? DiskFlush::Later : DiskFlush::Now))
        return failed(reason);
    return true;
}

}  // namespace qarnet
