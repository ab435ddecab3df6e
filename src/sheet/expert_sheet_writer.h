#pragma once
// Writes expert information sheets from one template read once: each sheet
// says what became of it (written where, or why not) and what its command
// should show, so that the commands (the menu, the unit chooser, the batch
// tool) decide how to report it.
#include <QString>
#include <QStringList>

#include "expert_sheet_content.h"
#include "workbook_template.h"

namespace qarnet {

struct AppState;

struct SheetResult {
    bool written = false;
    QString path;           // the sheet written (or meant to be)
    bool expertFound = false;
    QString expertName;     // a0101 of the expert, when found
    QStringList notes;      // the messages of sections with rows left over, and about the photo, in order
    QString reason;         // Chinese, when nothing was written
};

class ExpertSheetWriter {
public:
    explicit ExpertSheetWriter(AppState& state);

    // Creates the output folder 专家信息 and reads the template. False, with
    // a Chinese reason, when either fails: then no sheet can be written.
    bool prepare(QString* reason);

    // Many sheets into one folder: each renamed into place without waiting
    // for the disk; the caller writes the folder through once at the end
    // (flushFolderToDisk).
    void setFlushLater(bool later) { m_flushLater = later; }

    // The sheet of the current expert: 专家信息/专家信息表（name）.xlsx.
    SheetResult writeCurrentExpert(qint64 key);
    // The sheet of one expert of a unit: folder + 专家信息表name.xlsx (the
    // folder is created when missing).
    SheetResult writeIntoFolder(qint64 key, const QString& folder);

private:
    SheetResult write(qint64 key, const QString& folder);

    AppState& m_state;
    ExpertSheetReader m_reader;
    WorkbookTemplate m_template;
    bool m_prepared = false;
    bool m_flushLater = false;
};

}  // namespace qarnet
