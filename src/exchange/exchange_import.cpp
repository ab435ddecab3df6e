#include "exchange_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <optional>

#include "exchange_tables.h"
#include "expert_rows.h"
#include "import_layout.h"
#include "import_statements.h"
#include "import_summary.h"
#include "photo_file.h"
#include "progress_sink.h"
#include "sqlite_statement.h"
#include "store/app_state.h"
#include "store/file_names.h"
#include "store/system_error_text.h"
#include "ui/prompter.h"
#include "utf8_xml_reader.h"

namespace qarnet {

namespace {

// A refusal, carried up to the one place that rolls back and reports.
struct Refusal {
    QString message;
};
struct Cancelled {};

struct Field {
    int column = -1;  // in the table's layout; -1 for a field not read
    QByteArray value;  // UTF-8, as the file holds it
    qint64 line = 0;
};

// Where in the file a refusal happened, for its message.
struct Place {
    qint64 line = 0;
    QString table;
    int record = 0;
    QString field;
};

// Bytes of the values of one record, together.
constexpr qint64 kMostRecordBytes = kMostTagBytes;

constexpr int kMostShown = 60;  // characters of a name or text in a message

QString elided(const QString& text)
{
    return text.size() <= kMostShown ? text : text.left(kMostShown) + QStringLiteral("……");
}

// UTF-8 of the file as text for a message, elided: only its beginning is
// converted (a value may be of 16 MiB).
QString shownText(QByteArrayView utf8)
{
    constexpr qsizetype kEnough = (kMostShown + 1) * 4;  // more characters than are shown
    return elided(QString::fromUtf8(utf8.first(std::min(utf8.size(), kEnough))));
}

// stripText on UTF-8, in place: the characters it removes are ASCII, and no
// byte of another character in UTF-8 is one of them.
void stripUtf8(QByteArray& text)
{
    auto removed = [](char c) { return c == '"' || c == '\'' || c == ','; };
    if (std::any_of(text.cbegin(), text.cend(), removed))
        text.removeIf(removed);
}

class Importer {
public:
    Importer(AppState& state, const QString& path, ProgressSink* progress)
        : m_state(state), m_path(path), m_progress(progress)
    {
        m_folder = QFileInfo(path).absolutePath();
    }

    ImportOutcome run();

private:
    [[noreturn]] void refuse(const Place& place, const QString& reason) const;
    [[noreturn]] void refuseXml() const;
    bool nextChild();
    void skipElement();
    int importExpertInfo();
    void readTable(const ExchangeTable& table);
    ImportLayout& layoutOf(const ExchangeTable& table);
    std::optional<qint64> highestSubRecordKey();
    QList<Field> readFields(ImportLayout& layout, int record, qint64 line);
    void storeRecord(ImportLayout& layout, int record, qint64 line, QList<Field>& fields);

    // The columns a record's row must match, with their values.
    struct Condition {
        QList<int> columns;
        QList<BoundValue> values;
        void add(int column, const BoundValue& value)
        {
            columns << column;
            values << value;
        }
    };
    // The columns a record writes, with their values.
    struct Assignment {
        QList<int> columns;
        QList<BoundValue> values;
    };
    struct Stored {
        qint64 rowid = 0;
        bool added = false;
    };
    std::optional<qint64> findBySql(ImportLayout& layout, const Place& place, const Condition& where);
    Stored write(ImportLayout& layout, const Place& place, std::optional<qint64> rowid, const Assignment& set);
    Stored upsertBasic(ImportLayout& layout, const Place& place, const Condition& where, const Assignment& set);
    Stored upsertSubRecord(ImportLayout& layout, const Place& place, const Condition& where, const Assignment& set);
    // Runs `statement` once with `values` bound from the first position:
    // true when it gave a row. A failure refuses the file.
    bool execute(SqliteStatement& statement, const QList<BoundValue>& values, const Place& place);
    void reportProgress();

    AppState& m_state;
    QString m_path;
    QString m_folder;
    ProgressSink* m_progress;
    QFile m_file;
    Utf8XmlReader m_xml{&m_file};
    qint64 m_workingKey = 0;
    QString m_expertName;
    int m_records = 0;
    int m_expertNumber = 0;  // the `info` being read, from 1
    ImportOutcome m_outcome;
    std::map<const ExchangeTable*, std::unique_ptr<ImportLayout>> m_layouts;
    ImportStatements m_statements{m_state.db};
    std::map<const ExchangeTable*, ExpertRows> m_expertRows;  // of the working key
    // Above this key no sub-table held a row when the import began (none at
    // all when it is unknown), so an expert added with a higher key has no
    // rows but those the import writes: nothing to read for it.
    std::optional<qint64> m_highestKeyBefore;
    bool m_expertIsNew = false;
};

void Importer::refuse(const Place& place, const QString& reason) const
{
    QString where = QStringLiteral("第 %1 行").arg(place.line);
    if (m_expertNumber > 0)
        where += QStringLiteral("，第 %1 位专家").arg(m_expertNumber);
    if (!place.table.isEmpty())
        where += QStringLiteral("，表 %1").arg(elided(place.table));
    if (place.record > 0)
        where += QStringLiteral("，第 %1 条记录").arg(place.record);
    if (!place.field.isEmpty())
        where += QStringLiteral("，字段 %1").arg(elided(place.field));
    throw Refusal{QStringLiteral("文件 %1 没有导入，数据库没有任何改动。\n%2：%3")
                      .arg(QDir::toNativeSeparators(m_path), where, reason)};
}

void Importer::refuseXml() const
{
    const Place at{m_xml.failureLine(), {}, 0, {}};
    switch (m_xml.failure()) {
    case Utf8XmlReader::Failure::Refused:
        throw Refusal{QStringLiteral("文件 %1 没有导入，数据库没有任何改动。\n第 %2 行：%3")
                          .arg(QDir::toNativeSeparators(m_path), QString::number(m_xml.failureLine()), m_xml.reason())};
    case Utf8XmlReader::Failure::UnknownEntity:
        refuse(at, QStringLiteral("文件含有未知的实体引用 &%1;，不是格式正确的 XML 文件").arg(shownText(m_xml.entityName())));
    case Utf8XmlReader::Failure::NotWellFormed:
        refuse(at, QStringLiteral("不是格式正确的 XML 文件（%1）").arg(m_xml.reason()));
    case Utf8XmlReader::Failure::None:
        break;
    }
    refuse(Place{m_xml.lineNumber(), {}, 0, {}}, QStringLiteral("不是格式正确的 XML 文件"));
}

// Moves to the next element child of the current element; false at its end.
bool Importer::nextChild()
{
    switch (m_xml.readNext()) {
    case Utf8XmlReader::StartElement:
        return true;
    case Utf8XmlReader::EndElement:
        return false;
    default:
        refuseXml();  // the reader gives the end of the document only outside every element
    }
}

// Skips the rest of the current element. Counted, not recursive: the reader
// refuses a nesting deeper than any exchange file's long before it costs much.
void Importer::skipElement()
{
    int depth = 1;
    while (depth > 0)
        depth += nextChild() ? 1 : -1;
}

void Importer::reportProgress()
{
    if (m_progress && !m_progress->advance(m_file.pos()))
        throw Cancelled{};
}

ImportOutcome Importer::run()
{
    m_file.setFileName(m_path);
    // Read in the reader's chunks, without a buffer of the file's own.
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        m_outcome.message = QStringLiteral("无法打开文件 %1：%2")
                                .arg(QDir::toNativeSeparators(m_path), fileErrorText(m_file, errno));
        return m_outcome;
    }
    if (!m_state.db.ensureOpen()) {
        m_outcome.message = QStringLiteral("数据库没有打开，文件 %1 没有导入").arg(QDir::toNativeSeparators(m_path));
        return m_outcome;
    }
    // A damaged file is not written into; a busy one is waited for, then refused.
    if (const QString refusal = m_state.db.readyForBulkWrite(); !refusal.isEmpty()) {
        m_outcome.message = refusal + QStringLiteral("\n文件 %1 没有导入。").arg(QDir::toNativeSeparators(m_path));
        return m_outcome;
    }
    // A file that is refused or stopped changes nothing, the current expert included.
    const qint64 currentBefore = m_state.currentExpertKey;
    if (m_progress)
        m_progress->begin(QStringLiteral("正在导入专家信息……"), m_file.size());
    Transaction transaction(m_state.db);
    try {
        if (!transaction.isActive())
            refuse(Place{}, QStringLiteral("无法开始数据库事务：%1").arg(m_state.db.lastError()));
        // Experts are matched by name, work unit and department. A database
        // made before the index came gets it here, inside the transaction: a
        // refused file leaves no trace, and an index changes no result.
        if (!m_state.db.exec(QStringLiteral("create index if not exists ix_zja01_match on zja01 (A0101, A0157, A01F15)")))
            refuse(Place{}, QStringLiteral("无法建立专家匹配索引：%1").arg(m_state.db.lastError()));
        m_highestKeyBefore = highestSubRecordKey();
        // The document element.
        if (m_xml.readNext() != Utf8XmlReader::StartElement)
            refuseXml();
        int children = 0;
        if (m_xml.name() == "info") {
            children = importExpertInfo();
            ++m_outcome.experts;
        } else {
            while (nextChild()) {
                ++children;
                importExpertInfo();
                ++m_outcome.experts;
                reportProgress();
            }
        }
        // The rest of the file must be well-formed too.
        if (m_xml.readNext() != Utf8XmlReader::EndDocument)
            refuseXml();
        if (children == 0) {
            m_outcome.message = QStringLiteral("文件格式不对！！");
            m_outcome.experts = 0;
        } else {
            m_statements.clear();
            if (!transaction.commit()) {
                // The failed commit was rolled back by the transaction.
                refuse(Place{}, QStringLiteral("数据库写入失败：%1").arg(m_state.db.lastError()));
            }
            m_outcome.ok = true;
        }
    } catch (const Refusal& refusal) {
        m_outcome.message = refusal.message;
        m_outcome.missingPictures.clear();
        m_outcome.summary = ImportSummary();
        m_outcome.refusedPictures.clear();
    } catch (const Cancelled&) {
        m_outcome.cancelled = true;
        m_outcome.message = QStringLiteral("导入已取消，数据库没有任何改动。");
        m_outcome.missingPictures.clear();
        m_outcome.summary = ImportSummary();
        m_outcome.refusedPictures.clear();
    }
    m_statements.clear();
    if (!m_outcome.ok)
        transaction.rollback();
    m_state.currentExpertKey = m_outcome.ok ? 0 : currentBefore;
    if (m_progress)
        m_progress->end();
    return m_outcome;
}

// importExpertInfo: the tables of one expert; returns how many there were.
int Importer::importExpertInfo()
{
    m_workingKey = 0;
    m_expertName.clear();
    ++m_expertNumber;
    int tables = 0;
    while (nextChild()) {
        ++tables;
        if (m_xml.attributeCount() == 0)
            refuse(Place{m_xml.lineNumber(), {}, 0, {}}, QStringLiteral("数据表元素没有表名属性"));
        const QByteArray& named = m_xml.attributeValue(0);
        constexpr qsizetype kLongestName = 64;  // longer than any table's name
        const ExchangeTable* table = named.size() <= kLongestName ? exchangeTableNamed(QString::fromUtf8(named)) : nullptr;
        if (!table) {
            skipElement();  // a table this system does not know
            continue;
        }
        if (table->reading != ImportReading::Basic && m_workingKey == 0)
            refuse(Place{m_xml.lineNumber(), table->name, 0, {}},
                   QStringLiteral("该表出现在专家的基本信息（ZJA01）之前，无法确定它属于哪位专家"));
        readTable(*table);
    }
    m_state.currentExpertKey = 0;
    return tables;
}

void Importer::readTable(const ExchangeTable& table)
{
    int record = 0;
    while (nextChild()) {
        ++record;
        if (table.reading != ImportReading::AllRecords && record > 1) {
            skipElement();  // only the first record of a one-row table is read
            continue;
        }
        const qint64 line = m_xml.lineNumber();
        ImportLayout& layout = layoutOf(table);
        QList<Field> fields = readFields(layout, record, line);
        storeRecord(layout, record, line, fields);
        if (++m_records % 256 == 0)
            reportProgress();
    }
}

QList<Field> Importer::readFields(ImportLayout& layout, int record, qint64 recordLine)
{
    const ExchangeTable& table = layout.table();
    QList<Field> fields;
    qint64 kept = 0;  // bytes of the values kept
    while (nextChild()) {
        const qint64 line = m_xml.lineNumber();
        if (m_xml.attributeCount() < 2)
            refuse(Place{line, table.name, record, {}},
                   QStringLiteral("字段元素应有字段名和字段值两个属性（fieldname、fieldvalue）"));
        const QByteArray& name = m_xml.attributeValue(0);
        const qsizetype position = fields.size();
        const int column = layout.columnOf(position, name);
        // Of the summary only the 2nd field and the research direction are
        // read; other fields of it are not looked at.
        if (column < 0 && (table.reading != ImportReading::Summary || position == 1))
            refuse(Place{line, table.name, record, shownText(name)},
                   QStringLiteral("不是数据表 %1 的列").arg(table.dbTable));
        // The value moves out of the reader: the import holds it once. A
        // field not read keeps none.
        fields.append(Field{column, column < 0 ? QByteArray("") : m_xml.takeAttributeValue(1), line});
        // The values of one record are held together until it is written,
        // and the database makes its record of all of them: together they
        // are kept within the room of one start tag.
        kept += fields.last().value.size();
        if (kept > kMostRecordBytes)
            refuse(Place{recordLine, table.name, record, {}},
                   QStringLiteral("记录的字段值合计超过 %1 MB，交换文件不会有这样大的记录").arg(kMostRecordBytes / (1024 * 1024)));
        skipElement();
    }
    return fields;
}

std::optional<qint64> Importer::highestSubRecordKey()
{
    qint64 highest = 0;
    for (const ExchangeTable& table : exchangeTables()) {
        if (table.reading == ImportReading::Basic)
            continue;
        const ImportLayout& layout = layoutOf(table);
        if (layout.keyColumn() < 0)
            continue;  // such a table is refused when a record of it comes
        const std::optional<QVariant> read = m_state.db.scalar(
            QStringLiteral("select max(%1) from %2").arg(layout.column(layout.keyColumn()), table.dbTable));
        if (!read)
            return std::nullopt;  // not known: read every expert's rows
        const QVariant& most = *read;
        if (most.isNull())
            continue;  // no rows
        if (most.typeId() != QMetaType::LongLong && most.typeId() != QMetaType::Int)
            return std::nullopt;  // a key that is not a number: read every expert's rows
        highest = std::max(highest, most.toLongLong());
    }
    return highest;
}

ImportLayout& Importer::layoutOf(const ExchangeTable& table)
{
    auto found = m_layouts.find(&table);
    if (found == m_layouts.end())
        found = m_layouts.emplace(&table, std::make_unique<ImportLayout>(m_state.db, table)).first;
    if (!found->second->readFailure().isEmpty())
        refuse(Place{}, QStringLiteral("无法读取数据表 %1 的列：%2").arg(table.dbTable, found->second->readFailure()));
    return *found->second;
}

void Importer::storeRecord(ImportLayout& layout, int record, qint64 line, QList<Field>& fields)
{
    const ExchangeTable& table = layout.table();
    const Place recordPlace{line, table.name, record, {}};
    if (fields.size() < table.fieldsNeeded())
        refuse(recordPlace, QStringLiteral("记录只有 %1 个字段，至少应有 %2 个").arg(fields.size()).arg(table.fieldsNeeded()));
    if (layout.keyColumn() < 0)
        refuse(recordPlace, QStringLiteral("数据表 %1 没有列 %2").arg(table.dbTable, table.keyColumn()));

    // Columns in the order the file first names them; a column named twice
    // takes the later value.
    Assignment set;
    auto assign = [&set](int column, const BoundValue& value) {
        const qsizetype at = set.columns.indexOf(column);
        if (at >= 0) {
            set.values[at] = value;
        } else {
            set.columns << column;
            set.values << value;
        }
    };

    Condition where;
    if (table.reading == ImportReading::Basic) {
        for (int ordinal : table.matchFields) {
            const Field& field = fields.at(ordinal - 1);
            if (ordinal == 2)
                where.add(layout.columnNamed(QStringLiteral("a0101")), BoundValue::text(field.value));  // the name, always
            else if (!field.value.isEmpty())
                where.add(field.column, BoundValue::text(field.value));
        }
        m_expertName = shownText(fields.at(1).value);
        for (const Field& field : fields) {
            if (layout.isWritable(field.column))
                assign(field.column, BoundValue::text(field.value));  // empty values too
        }
        const Stored stored = upsertBasic(layout, recordPlace, where, set);
        m_workingKey = stored.rowid;
        m_expertRows.clear();
        m_expertIsNew = stored.added && m_highestKeyBefore && stored.rowid > *m_highestKeyBefore;
        m_outcome.summary.count(table, stored.added);
        return;
    }

    assign(layout.keyColumn(), BoundValue(m_workingKey));
    for (int ordinal : table.matchFields) {
        const Field& field = fields.at(ordinal - 1);
        if (!field.value.isEmpty())
            where.add(field.column, BoundValue::text(field.value));
    }
    for (qsizetype i = 0; i < fields.size(); ++i) {
        Field& field = fields[i];
        if (field.column < 0 || !layout.isWritable(field.column))
            continue;
        if (table.reading == ImportReading::Summary && i != 1 && field.column != layout.columnNamed(QStringLiteral("zjzj0202")))
            continue;
        if (table.reading == ImportReading::Photo && field.column == layout.columnNamed(QStringLiteral("a4804"))) {
            if (field.value.isEmpty())
                continue;
            const QString fileName = QString::fromUtf8(field.value);
            if (!isPlainFileName(fileName))
                refuse(Place{field.line, table.name, record, layout.column(field.column)},
                       QStringLiteral("照片文件名“%1”不是单纯的文件名；照片只从交换文件所在的文件夹读取")
                           .arg(elided(fileName)));
            PhotoFile photo = readPhotoFile(QDir(m_folder).filePath(fileName + QStringLiteral(".jpg")));
            const QString named = QStringLiteral("%1（%2.jpg）").arg(m_expertName, elided(fileName));
            if (photo.status == PhotoFile::Missing)
                m_outcome.missingPictures << named;
            else if (photo.status == PhotoFile::Refused)
                m_outcome.refusedPictures << named + QStringLiteral("：") + photo.reason;
            else
                assign(field.column, BoundValue::blob(std::move(photo.bytes)));
            continue;
        }
        if (field.value.isEmpty())
            continue;  // an empty value leaves the stored one alone
        // The value moves on: stripped in place, it is not copied.
        QByteArray value = std::move(field.value);
        if (table.reading == ImportReading::Summary && i == 1)
            stripUtf8(value);
        assign(field.column, BoundValue::text(std::move(value)));
    }
    m_outcome.summary.count(table, upsertSubRecord(layout, recordPlace, where, set).added);
}

bool Importer::execute(SqliteStatement& statement, const QList<BoundValue>& values, const Place& place)
{
    if (!m_statements.prepareError().isEmpty())
        throw Refusal{QStringLiteral("文件 %1 没有导入，数据库没有任何改动。\n数据库语句出错：%2")
                          .arg(QDir::toNativeSeparators(m_path), m_statements.prepareError())};
    for (qsizetype i = 0; i < values.size(); ++i)
        statement.bind(int(i) + 1, values.at(i));
    bool row = false;
    if (!statement.step(&row)) {
        const QString error = statement.error();
        statement.reset();
        refuse(place, QStringLiteral("数据库写入失败：%1").arg(error));
    }
    return row;
}

std::optional<qint64> Importer::findBySql(ImportLayout& layout, const Place& place, const Condition& where)
{
    SqliteStatement& find = m_statements.find(layout, where.columns);
    std::optional<qint64> rowid;
    if (execute(find, where.values, place))
        rowid = find.integer(0);
    find.reset();
    return rowid;
}

Importer::Stored Importer::write(ImportLayout& layout, const Place& place, std::optional<qint64> rowid,
                                 const Assignment& set)
{
    Stored stored{rowid.value_or(0), !rowid};
    if (rowid) {
        if (!set.columns.isEmpty()) {
            SqliteStatement& update = m_statements.update(layout, set.columns);
            update.bind(int(set.values.size()) + 1, BoundValue(*rowid));
            execute(update, set.values, place);
            update.reset();
        }
    } else {
        SqliteStatement& insert = m_statements.insert(layout, set.columns);
        execute(insert, set.values, place);
        insert.reset();
        stored.rowid = insert.lastInsertRowid();
    }
    return stored;
}

Importer::Stored Importer::upsertBasic(ImportLayout& layout, const Place& place, const Condition& where,
                                       const Assignment& set)
{
    return write(layout, place, findBySql(layout, place, where), set);
}

Importer::Stored Importer::upsertSubRecord(ImportLayout& layout, const Place& place, const Condition& where,
                                           const Assignment& set)
{
    // The expert's rows of this table, read once for the expert.
    auto rows = m_expertRows.find(&layout.table());
    if (rows == m_expertRows.end() && m_expertIsNew) {
        rows = m_expertRows.emplace(&layout.table(), ExpertRows()).first;
        rows->second.startEmpty(layout.textColumns(), layout.columns().size());
    } else if (rows == m_expertRows.end()) {
        SqliteStatement& query = m_statements.expertRows(layout);
        rows = m_expertRows.emplace(&layout.table(), ExpertRows()).first;
        rows->second.startEmpty(layout.textColumns(), layout.columns().size());
        for (bool row = execute(query, {BoundValue(m_workingKey)}, place); row;) {
            rows->second.add(query);
            if (!query.step(&row)) {
                const QString error = query.error();
                query.reset();
                refuse(place, QStringLiteral("数据库读取失败：%1").arg(error));
            }
        }
        query.reset();
    }
    // Conditions on text columns are answered from those rows; any other
    // (a file naming a number column at a match position) by the database.
    bool allText = true;
    QList<QByteArray> texts;
    for (qsizetype i = 0; i < where.columns.size(); ++i) {
        allText = allText && layout.isText(where.columns.at(i)) && where.values.at(i).isText();
        texts << where.values.at(i).bytes();
    }
    std::optional<qint64> rowid;
    if (allText) {
        rowid = rows->second.find(where.columns, texts);
    } else {
        Condition withKey;
        withKey.add(layout.keyColumn(), BoundValue(m_workingKey));
        withKey.columns << where.columns;
        withKey.values << where.values;
        rowid = findBySql(layout, place, withKey);
    }
    const Stored stored = write(layout, place, rowid, set);
    if (stored.added)
        rows->second.inserted(stored.rowid, set.columns, set.values);
    else
        rows->second.updated(stored.rowid, set.columns, set.values);
    return stored;
}

}  // namespace

ImportOutcome importExchangeFile(AppState& state, const QString& path, ProgressSink* progress)
{
    Importer importer(state, path, progress);
    return importer.run();
}

QString missingPicturesMessage(const QStringList& missing)
{
    // A unit's file copied without its pictures names hundreds: the box must
    // still fit on the screen with its OK button.
    constexpr qsizetype kListed = 20;
    QString message = QStringLiteral("以下专家的照片文件不存在，照片没有导入：\n%1")
                          .arg(missing.mid(0, kListed).join(QLatin1Char('\n')));
    if (missing.size() > kListed)
        message += QStringLiteral("\n……等，共 %1 位专家").arg(missing.size());
    return message;
}

QString refusedPicturesMessage(const QStringList& refused)
{
    constexpr qsizetype kListed = 20;
    QString message = QStringLiteral("以下专家的照片文件没有读取，照片没有导入（照片须是不超过 %1 MB 的普通文件）：\n%2")
                          .arg(kMostPhotoBytes / (1024 * 1024))
                          .arg(refused.mid(0, kListed).join(QLatin1Char('\n')));
    if (refused.size() > kListed)
        message += QStringLiteral("\n……等，共 %1 位专家").arg(refused.size());
    return message;
}

bool importFile(AppState& state, Prompter& prompter, const QString& path, ProgressSink* progress)
{
    if (path.isEmpty())
        return false;
    const ImportOutcome outcome = importExchangeFile(state, path, progress);
    if (!outcome.ok) {
        prompter.information(outcome.message);
        return false;
    }
    prompter.information(QStringLiteral("数据成功导入数据库\n") + outcome.summary.text());
    if (!outcome.missingPictures.isEmpty())
        prompter.information(missingPicturesMessage(outcome.missingPictures));
    if (!outcome.refusedPictures.isEmpty())
        prompter.information(refusedPicturesMessage(outcome.refusedPictures));
    return true;
}

}  // namespace qarnet
