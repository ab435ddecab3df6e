#pragma once
// Writes exchange files: <totalinfo> with one <info> per expert, each holding
// the expert's tables as records of fields, line breaks (CR LF) between the
// tags, and the photos as picture files beside the file. The document is
// streamed, so a unit of thousands of experts needs the memory of one.
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

#include "byte_output.h"
#include "picture_names.h"
#include "sqlite_statement.h"
#include "store/folder_flush.h"

namespace qarnet {

class Database;
class ProgressSink;

// A stored value as exchange text: null as the empty text, numbers in plain
// decimal (7, 512, 12.5), text unchanged.
QString fieldText(const QVariant& value);

// Escapes a value for an attribute: the XML escapes, and tab, CR and LF as
// character references so that they survive reading. Characters that XML 1.0
// cannot carry at all (other control characters, U+FFFE, U+FFFF, lone
// surrogates) are left out.
QByteArray escapedAttribute(const QString& value);

class ExchangeWriter {
public:
    explicit ExchangeWriter(Database& db);

    // Writes the experts `keys`, in order, into `filePath`; picture files go
    // into `folder`. False with a Chinese message in `error` on failure.
    bool writeFile(const QList<qint64>& keys, const QString& folder, const QString& filePath,
                   ProgressSink* progress, QString* error);

    // The <info> element of one expert, written to `out` (buildExpertInfo).
    bool writeExpertInfo(qint64 key, const QString& folder, ByteOutput& out, QString* error);

private:
    // Each table is read once for a run of experts whose keys rise and lie
    // close together (a unit's experts): its rows from the run's first key to
    // its last, by expert and then by rowid, the order in which a statement
    // per expert gives them; the experts' <info> elements take their rows in
    // turn. Keys out of order or far apart make runs of one expert.
    bool startRun(qint64 first, qint64 last, QString* error);
    bool writeRunExpert(qint64 key, const QString& folder, ByteOutput& out, QString* error);
    // Writes what `out` holds into the file being written once it is large
    // enough: an expert of 40,000 family members never sits whole in memory.
    bool drain(ByteOutput& out, QString* error);
    bool prepareQueries(QString* error);
    bool stepTable(qsizetype table, QString* error);
    bool writePicture(const QString& folder, const QString& base, QByteArrayView bytes, QString* name,
                      QString* error);

    Database& m_db;
    struct TableRows {
        std::unique_ptr<SqliteStatement> query;  // one table's rows of a range of experts
        bool onRow = false;                      // stepped onto a row not yet written
    };
    std::vector<TableRows> m_tables;  // per exchanged table, prepared on first use
    PictureNames m_pictureNames;  // of the file being written
    QFile* m_file = nullptr;  // being written
    std::unique_ptr<FolderWriteback> m_writeback;  // of the file being written, where folders flush at once
    const bool m_flushFolderAtEnd;  // else each file is written through on its own
};

}  // namespace qarnet
