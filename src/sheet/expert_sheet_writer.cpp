/*
 * Fills one template workbook again and again, one output file per expert. prepare() has to
 * succeed first: it makes the output folder and loads the template, and until then write() refuses
 * through m_prepared. Both public write methods end in write(), which reads the record, settles
 * whether the photo can go in, picks the path and has the template write the file. The reader and
 * the template live as long as the writer, so a batch sets them up once.
 */
#include "expert_sheet_writer.h"

#include <QDir>

#include "expert_sheet_content.h"
#include "sheet_paths.h"
#include "sheet_picture.h"
#include "store/app_state.h"

namespace qarnet {

namespace {

QString folderFailure(const QString& folder)
{
    return QStringLiteral("无法建立文件夹“%1”").arg(QDir::toNativeSeparators(folder));
}

}  // namespace

ExpertSheetWriter::ExpertSheetWriter(AppState& state) : m_state(state), m_reader(state.db) {}

bool ExpertSheetWriter::prepare(QString* reason)
{
    const QString sheetFolder = expertSheetFolder(m_state);
    if (!QDir().mkpath(sheetFolder)) {
        *reason = folderFailure(sheetFolder);
        return false;
    }
    // Holds the outcome of the latest load, so a later prepare() that fails here closes write()
    // again.
    m_prepared = m_template.load(m_state.resourcePath(QStringLiteral("输出表格.xlsx")), reason);
    return m_prepared;
}

SheetResult ExpertSheetWriter::writeCurrentExpert(qint64 key)
{
    // The empty folder is the mark by which write() picks the current expert's path, in the folder
    // prepare() made.
    return write(key, QString());
}

SheetResult ExpertSheetWriter::writeIntoFolder(qint64 key, const QString& folder)
{
    SheetResult result;
    if (!QDir().mkpath(folder)) {
        result.reason = folderFailure(folder);
        return result;
    }
    return write(key, folder);
}

SheetResult ExpertSheetWriter::write(qint64 key, const QString& folder)
{
    SheetResult result;
    if (!m_prepared) {
        result.reason = QStringLiteral("专家信息表的模板没有读入");
        return result;
    }
    ExpertSheetContent content;
    QString error;
    if (!m_reader.read(key, &content, &error)) {
        result.reason = QStringLiteral("读取专家的信息时出错（%1）").arg(error);
        return result;
    }
    // Without its basic information the sheet would carry the name of the
    // expert read before: nothing is written.
    if (!content.expertFound) {
        result.reason = QStringLiteral("找不到这位专家的基本信息");
        return result;
    }
    // Set before the file is written, so a sheet that fails later still carries the name and the
    // notes to report.
    result.expertFound = true;
    result.expertName = content.expertName;
    result.notes = content.overflowMessages;

    // The photo takes the place of the box's text; a photo that cannot be
    // shown leaves the box as the template has it.
    SheetPhoto photo{content.photo, kPhotoRow, kPhotoColumn};
    bool withPhoto = false;
    if (!content.photo.isEmpty()) {
        PictureInfo picture;
        QString unusable;
        // The first test that fails leaves its one note, and the sheet is still written, without
        // the photo.
        if (!identifyPicture(content.photo, &picture))
            result.notes << QStringLiteral("专家“%1”的照片不是可以识别的 JPEG、PNG、GIF 或 BMP 图片，专家信息表中没有放入照片")
                                .arg(content.expertName);
        else if (content.photo.size() > XlsxPackage::kMaxEntrySize)
            result.notes << QStringLiteral("专家“%1”的照片超过 %2 字节，专家信息表中没有放入照片")
                                .arg(content.expertName)
                                .arg(XlsxPackage::kMaxEntrySize);
        else if (!m_template.canPlacePhoto(&unusable))
            result.notes << QStringLiteral("专家信息表的模板中放不下照片（%1），专家信息表中没有放入照片").arg(unusable);
        else
            withPhoto = true;
    }
    if (withPhoto) {
        // A merged range shows the value of its first cell, so blanking that cell clears the text
        // under the photo.
        const CellRange box = m_template.boxAt(kPhotoRow, kPhotoColumn);
        content.cells.set(box.firstRow, box.firstColumn, SheetValue::blank());
    }

    result.path = folder.isEmpty() ? currentExpertSheetPath(m_state, content.expertName)
                                   : unitSheetPath(folder, content.expertName);
    result.written = m_template.writeFilled(content.cells, withPhoto ? &photo : nullptr, result.path, &result.reason,
                                            m_flushLater);
    return result;
}

}  // namespace qarnet
