#pragma once
// The cell map of the expert information sheet: which value of an expert's
// record goes into which cell. Reads the database, knows nothing of files.
#include <QByteArray>
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include "sheet_cells.h"

namespace qarnet {

class Database;

// The photo box: the merged range of the template that holds T19.
constexpr int kPhotoRow = 19;
constexpr int kPhotoColumn = 20;

struct ExpertSheetContent {
    bool expertFound = false;     // the expert's row of zja01 exists
    QString expertName;           // its a0101
    SheetCells cells;
    QStringList overflowMessages; // one per list section with rows left over, in order
    QByteArray photo;             // the expert's photo (the first row of zja48), empty without one
};

// Reads the records of experts, one after another, with its statements
// prepared once (for the sheets of one command).
class ExpertSheetReader {
public:
    explicit ExpertSheetReader(Database& db);
    ~ExpertSheetReader();
    ExpertSheetReader(const ExpertSheetReader&) = delete;
    ExpertSheetReader& operator=(const ExpertSheetReader&) = delete;

    // Reads the whole record of expert `key` into `content`. False, with the
    // database's reason in `error`, when a read fails.
    bool read(qint64 key, ExpertSheetContent* content, QString* error);

private:
    Database& m_db;
    QHash<QString, QSqlQuery> m_queries;
};

// The same for one expert.
bool readExpertSheet(Database& db, qint64 key, ExpertSheetContent* content, QString* error);

}  // namespace qarnet
