#pragma once
// The statements of page 0, without widgets: one expert's row of zja01 and
// the photo in zja48. The page reads and fills its inputs and calls these;
// a statement the database refuses is reported with its reason.
#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <functional>

namespace qarnet {

class Database;

// The text of page 0's input by objectName (a list's shown text).
using BasicInputReader = std::function<QString(const QString& input)>;

// The zja01 values of the inputs in basicFields() order, taken as the insert
// or the update takes them.
QVariantList basicColumnValues(const BasicInputReader& text, bool forInsert);

struct BasicOutcome {
    bool ok = true;
    QString error;  // the database's reason when !ok
};

struct BasicRow : BasicOutcome {
    bool found = false;
    QVariantList values;  // in basicFields() order
};

struct StoredPhoto : BasicOutcome {
    bool found = false;
    QByteArray bytes;
};

struct InsertedExpert : BasicOutcome {
    qint64 key = 0;
};

struct Namesakes : BasicOutcome {
    qint64 count = 0;
};

class BasicRecord {
public:
    explicit BasicRecord(Database& db) : m_db(db) {}

    // The expert's row; key 0 finds none.
    BasicRow read(qint64 key) const;
    // The picture shown for the expert: of the expert's photo rows in order,
    // the last one read before a row without a picture.
    StoredPhoto photo(qint64 key) const;
    // How many experts carry this name.
    Namesakes namesakes(const QString& name) const;
    // A new row; its key is the one the database gave it.
    InsertedExpert insert(const QVariantList& values) const;
    BasicOutcome update(qint64 key, const QVariantList& values) const;
    // The expert's rows of every expert table, all of them or none.
    BasicOutcome deleteExpert(qint64 key) const;
    // Adds the expert's photo row, or (unless `addOnly`) replaces the picture
    // of the first one.
    BasicOutcome storePhoto(qint64 key, const QByteArray& bytes, bool addOnly) const;

private:
    Database& m_db;
};

}  // namespace qarnet
