#include "exchange_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QXmlStreamReader>

#include "exchange_tables.h"
#include "progress_sink.h"
#include "store/app_state.h"
#include "store/file_names.h"
#include "store/text_helpers.h"
#include "ui/prompter.h"

namespace qarnet {

namespace {

// A refusal, carried up to the one place that rolls back and reports.
struct Refusal {
    QString message;
};
struct Cancelled {};

struct Field {
    QString name;
    QString value;
    qint64 line = 0;
};

// Where in the file a refusal happened, for its message.
struct Place {
    qint64 line = 0;
    QString table;
    int record = 0;
    QString field;
};

QString elided(const QString& text)
{
    constexpr int kMost = 60;
    return text.size() <= kMost ? text : text.left(kMost) + QStringLiteral("……");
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
    QList<Field> readFields(const ExchangeTable& table, int record);
    void storeRecord(const ExchangeTable& table, int record, qint64 line, const QList<Field>& fields);
    QString columnOf(const ExchangeTable& table, const Place& place, const QString& fieldName);
    qint64 upsert(const ExchangeTable& table, const Place& place, const QStringList& where,
                  const QVariantList& whereValues, const QStringList& columns, const QVariantList& values);
    QSqlQuery& statement(const QString& sql);
    void execute(QSqlQuery& query, const Place& place);
    void reportProgress();

    AppState& m_state;
    QString m_path;
    QString m_folder;
    ProgressSink* m_progress;
    QFile m_file;
    QXmlStreamReader m_xml;
    qint64 m_workingKey = 0;
    QString m_expertName;
    int m_records = 0;
    int m_expertNumber = 0;  // the `info` being read, from 1
    ImportOutcome m_outcome;
    QHash<QString, QHash<QString, QString>> m_columns;  // table -> lower-case name -> schema name
    QHash<QString, QSqlQuery> m_statements;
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
    refuse(Place{m_xml.lineNumber(), {}, 0, {}},
           QStringLiteral("不是格式正确的 XML 文件（%1）").arg(m_xml.errorString()));
}

// Moves to the next element child of the current element; false at its end.
bool Importer::nextChild()
{
    while (!m_xml.atEnd()) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::StartElement:
            return true;
        case QXmlStreamReader::EndElement:
            return false;
        case QXmlStreamReader::DTD:
            refuse(Place{m_xml.lineNumber(), {}, 0, {}}, QStringLiteral("文件含有文档类型定义（DTD），不是交换文件"));
        case QXmlStreamReader::EntityReference:
            refuse(Place{m_xml.lineNumber(), {}, 0, {}},
                   QStringLiteral("文件含有未知的实体引用 &%1;").arg(elided(m_xml.name().toString())));
        case QXmlStreamReader::Invalid:
            refuseXml();
        default:
            break;  // text, comments and processing instructions carry nothing
        }
    }
    refuseXml();
}

// Skips the rest of the current element. Counted, not recursive: a hostile
// file may nest elements millions deep. Exchange files nest five deep, so a
// far deeper nesting is refused before it costs much memory.
void Importer::skipElement()
{
    constexpr int kDeepest = 1000;
    int depth = 1;
    while (depth > 0) {
        if (!nextChild()) {
            --depth;
        } else if (++depth > kDeepest) {
            refuse(Place{m_xml.lineNumber(), {}, 0, {}},
                   QStringLiteral("元素嵌套超过 %1 层，不是交换文件").arg(kDeepest));
        }
    }
}

void Importer::reportProgress()
{
    if (m_progress && !m_progress->advance(m_file.pos()))
        throw Cancelled{};
}

ImportOutcome Importer::run()
{
    m_file.setFileName(m_path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        m_outcome.message = QStringLiteral("无法打开文件 %1：%2")
                                .arg(QDir::toNativeSeparators(m_path), m_file.errorString());
        return m_outcome;
    }
    if (!m_state.db.ensureOpen()) {
        m_outcome.message = QStringLiteral("数据库没有打开，文件 %1 没有导入").arg(QDir::toNativeSeparators(m_path));
        return m_outcome;
    }
    // A file that is refused or stopped changes nothing, the current expert included.
    const qint64 currentBefore = m_state.currentExpertKey;
    m_xml.setDevice(&m_file);
    m_xml.setNamespaceProcessing(false);
    if (m_progress)
        m_progress->begin(QStringLiteral("正在导入专家信息……"), m_file.size());
    Transaction transaction(m_state.db);
    try {
        if (!transaction.isActive())
            refuse(Place{}, QStringLiteral("无法开始数据库事务：%1").arg(m_state.db.connection().lastError().text()));
        // The document element.
        bool found = false;
        while (!found && !m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement: found = true; break;
            case QXmlStreamReader::DTD:
                refuse(Place{m_xml.lineNumber(), {}, 0, {}}, QStringLiteral("文件含有文档类型定义（DTD），不是交换文件"));
            case QXmlStreamReader::Invalid: refuseXml();
            default: break;
            }
        }
        if (!found)
            refuseXml();
        int children = 0;
        if (m_xml.name() == QLatin1String("info")) {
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
        while (!m_xml.atEnd()) {
            if (m_xml.readNext() == QXmlStreamReader::Invalid)
                refuseXml();
        }
        if (children == 0) {
            m_outcome.message = QStringLiteral("文件格式不对！！");
            m_outcome.experts = 0;
        } else {
            m_statements.clear();
            if (!transaction.commit()) {
                m_state.db.connection().rollback();  // a failed commit leaves the transaction open
                refuse(Place{}, QStringLiteral("数据库写入失败：%1").arg(m_state.db.connection().lastError().text()));
            }
            m_outcome.ok = true;
        }
    } catch (const Refusal& refusal) {
        m_outcome.message = refusal.message;
        m_outcome.missingPictures.clear();
    } catch (const Cancelled&) {
        m_outcome.cancelled = true;
        m_outcome.message = QStringLiteral("导入已取消，数据库没有任何改动。");
        m_outcome.missingPictures.clear();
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
        const QXmlStreamAttributes attributes = m_xml.attributes();
        if (attributes.isEmpty())
            refuse(Place{m_xml.lineNumber(), {}, 0, {}}, QStringLiteral("数据表元素没有表名属性"));
        const QString name = attributes.first().value().toString();
        const ExchangeTable* table = exchangeTableNamed(name);
        if (!table) {
            skipElement();  // a table this system does not know
            continue;
        }
        if (table->reading != ImportReading::Basic && m_workingKey == 0)
            refuse(Place{m_xml.lineNumber(), name, 0, {}},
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
        const QList<Field> fields = readFields(table, record);
        storeRecord(table, record, line, fields);
        if (++m_records % 256 == 0)
            reportProgress();
    }
}

QList<Field> Importer::readFields(const ExchangeTable& table, int record)
{
    QList<Field> fields;
    while (nextChild()) {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        const qint64 line = m_xml.lineNumber();
        if (attributes.size() < 2)
            refuse(Place{line, table.name, record, {}},
                   QStringLiteral("字段元素应有字段名和字段值两个属性（fieldname、fieldvalue）"));
        fields.append(Field{attributes.at(0).value().toString(), attributes.at(1).value().toString(), line});
        skipElement();
    }
    return fields;
}

QString Importer::columnOf(const ExchangeTable& table, const Place& place, const QString& fieldName)
{
    auto columns = m_columns.find(table.dbTable);
    if (columns == m_columns.end()) {
        QHash<QString, QString> byName;
        for (const QString& column : m_state.db.columnsOf(table.dbTable))
            byName.insert(column.toLower(), column);
        columns = m_columns.insert(table.dbTable, byName);
    }
    // The database compares column names without regard to case; the file
    // spells them in upper case. Only the schema's own spelling reaches SQL.
    const QString column = columns->value(fieldName.toLower());
    if (column.isEmpty())
        refuse(place, QStringLiteral("不是数据表 %1 的列").arg(table.dbTable));
    return column;
}

void Importer::storeRecord(const ExchangeTable& table, int record, qint64 line, const QList<Field>& fields)
{
    const Place recordPlace{line, table.name, record, {}};
    if (fields.size() < table.fieldsNeeded())
        refuse(recordPlace, QStringLiteral("记录只有 %1 个字段，至少应有 %2 个").arg(fields.size()).arg(table.fieldsNeeded()));

    // The expert key and the row counter are this database's own: never taken from a file.
    const QString keyColumn = table.keyColumn().toLower();
    auto writable = [&](const QString& column) {
        const QString lower = column.toLower();
        return lower != keyColumn && lower != QLatin1String("id");
    };
    QStringList columns;
    QVariantList values;
    auto assign = [&](const QString& column, const QVariant& value) {
        const qsizetype at = columns.indexOf(column);
        if (at >= 0) {
            values[at] = value;  // a column named twice takes the later value
        } else {
            columns << column;
            values << value;
        }
    };
    QList<QString> fieldColumns;
    fieldColumns.reserve(fields.size());
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const Field& field = fields.at(i);
        const Place place{field.line, table.name, record, field.name};
        if (table.reading == ImportReading::Summary && i != 1) {
            fieldColumns << QString();  // not read
            continue;
        }
        fieldColumns << columnOf(table, place, field.name);
    }

    QStringList where;
    QVariantList whereValues;
    if (table.reading == ImportReading::Basic) {
        where << QStringLiteral("A0101");
        whereValues << fields.at(1).value;
        for (int ordinal : table.matchFields) {
            if (ordinal != 2 && !fields.at(ordinal - 1).value.isEmpty()) {
                where << fieldColumns.at(ordinal - 1);
                whereValues << fields.at(ordinal - 1).value;
            }
        }
        m_expertName = fields.at(1).value;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (writable(fieldColumns.at(i)))
                assign(fieldColumns.at(i), fields.at(i).value);  // empty values too
        }
        m_workingKey = upsert(table, recordPlace, where, whereValues, columns, values);
        return;
    }

    where << table.keyColumn();
    whereValues << m_workingKey;
    assign(table.keyColumn(), m_workingKey);
    for (int ordinal : table.matchFields) {
        if (!fields.at(ordinal - 1).value.isEmpty()) {
            where << fieldColumns.at(ordinal - 1);
            whereValues << fields.at(ordinal - 1).value;
        }
    }
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const Field& field = fields.at(i);
        const QString& column = fieldColumns.at(i);
        if (column.isEmpty() || !writable(column))
            continue;
        if (table.reading == ImportReading::Photo && column == QLatin1String("A4804")) {
            if (field.value.isEmpty())
                continue;
            if (!isPlainFileName(field.value))
                refuse(Place{field.line, table.name, record, field.name},
                       QStringLiteral("照片文件名“%1”不是单纯的文件名；照片只从交换文件所在的文件夹读取")
                           .arg(elided(field.value)));
            const QString picturePath = QDir(m_folder).filePath(field.value + QStringLiteral(".jpg"));
            QFile picture(picturePath);
            if (!QFileInfo(picturePath).isFile() || !picture.open(QIODevice::ReadOnly)) {
                m_outcome.missingPictures << QStringLiteral("%1（%2.jpg）").arg(elided(m_expertName), elided(field.value));
                continue;
            }
            assign(column, picture.readAll());
            continue;
        }
        if (field.value.isEmpty())
            continue;  // an empty value leaves the stored one alone
        assign(column, table.reading == ImportReading::Summary ? stripText(field.value) : field.value);
    }
    upsert(table, recordPlace, where, whereValues, columns, values);
}

QSqlQuery& Importer::statement(const QString& sql)
{
    auto found = m_statements.find(sql);
    if (found == m_statements.end()) {
        if (m_statements.size() > 512)
            m_statements.clear();  // a file of ever-changing field sets must not hoard statements
        QSqlQuery query(m_state.db.connection());
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            throw Refusal{QStringLiteral("文件 %1 没有导入，数据库没有任何改动。\n数据库语句出错：%2")
                              .arg(QDir::toNativeSeparators(m_path), query.lastError().text())};
        found = m_statements.insert(sql, query);
    }
    return *found;
}

void Importer::execute(QSqlQuery& query, const Place& place)
{
    if (!query.exec())
        refuse(place, QStringLiteral("数据库写入失败：%1").arg(query.lastError().text()));
}

qint64 Importer::upsert(const ExchangeTable& table, const Place& place, const QStringList& where,
                        const QVariantList& whereValues, const QStringList& columns, const QVariantList& values)
{
    QStringList conditions;
    for (const QString& column : where)
        conditions << column + QStringLiteral(" = ?");
    QSqlQuery& find = statement(QStringLiteral("select rowid from %1 where %2 order by rowid limit 1")
                                    .arg(table.dbTable, conditions.join(QStringLiteral(" and "))));
    for (const QVariant& value : whereValues)
        find.addBindValue(value);
    execute(find, place);
    const bool matched = find.next();
    const qint64 rowid = matched ? find.value(0).toLongLong() : 0;
    find.finish();

    if (matched) {
        if (columns.isEmpty())
            return rowid;
        QStringList sets;
        for (const QString& column : columns)
            sets << column + QStringLiteral(" = ?");
        QSqlQuery& update = statement(QStringLiteral("update %1 set %2 where rowid = ?")
                                          .arg(table.dbTable, sets.join(QStringLiteral(", "))));
        for (const QVariant& value : values)
            update.addBindValue(value);
        update.addBindValue(rowid);
        execute(update, place);
        return rowid;
    }
    QString sql;
    if (columns.isEmpty()) {
        sql = QStringLiteral("insert into %1 default values").arg(table.dbTable);
    } else {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        sql = QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(table.dbTable, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }
    QSqlQuery& insert = statement(sql);
    for (const QVariant& value : values)
        insert.addBindValue(value);
    execute(insert, place);
    return insert.lastInsertId().toLongLong();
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

bool importFile(AppState& state, Prompter& prompter, const QString& path, ProgressSink* progress)
{
    if (path.isEmpty())
        return false;
    const ImportOutcome outcome = importExchangeFile(state, path, progress);
    if (!outcome.ok) {
        prompter.information(outcome.message);
        return false;
    }
    prompter.information(QStringLiteral("数据成功导入数据库"));
    if (!outcome.missingPictures.isEmpty())
        prompter.information(missingPicturesMessage(outcome.missingPictures));
    return true;
}

}  // namespace qarnet
