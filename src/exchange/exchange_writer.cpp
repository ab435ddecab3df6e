#include "exchange_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSqlError>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "exchange_tables.h"
#include "file_writing.h"
#include "progress_sink.h"
#include "store/database.h"
#include "store/file_names.h"

namespace qarnet {

namespace {
const QByteArray kLineBreak("\r\n");
constexpr qsizetype kFlushSize = 256 * 1024;
}  // namespace

QString fieldText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(value.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        return QString::number(value.toULongLong());
    default:
        return value.toString();
    }
}

namespace {

// Appends `value` escaped for an attribute (see escapedAttribute).
void appendEscaped(ByteOutput& out, QStringView value)
{
    // UTF-8 written straight into `out`: at most 6 bytes a UTF-16 unit ("&quot;").
    char* w = out.room(6 * value.size());
    auto put = [&w](const char* text, int size) {
        std::memcpy(w, text, size);
        w += size;
    };
    const char16_t* p = value.utf16();
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i];
        if (u < 0x80) {
            switch (u) {
            case u'&': put("&amp;", 5); continue;
            case u'<': put("&lt;", 4); continue;
            case u'>': put("&gt;", 4); continue;
            case u'"': put("&quot;", 6); continue;
            case u'\t': put("&#9;", 4); continue;
            case u'\n': put("&#10;", 5); continue;
            case u'\r': put("&#13;", 5); continue;
            default: break;
            }
            if (u >= 0x20)
                *w++ = char(u);
            continue;  // other control characters are not characters of XML 1.0
        }
        if (u < 0x800) {
            *w++ = char(0xC0 | (u >> 6));
            *w++ = char(0x80 | (u & 0x3F));
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            const char32_t c = QChar::surrogateToUcs4(u, p[++i]);
            *w++ = char(0xF0 | (c >> 18));
            *w++ = char(0x80 | ((c >> 12) & 0x3F));
            *w++ = char(0x80 | ((c >> 6) & 0x3F));
            *w++ = char(0x80 | (c & 0x3F));
            continue;
        }
        if (QChar::isSurrogate(u) || u == 0xFFFE || u == 0xFFFF)
            continue;  // not a character of XML 1.0, not even as a reference
        *w++ = char(0xE0 | (u >> 12));
        *w++ = char(0x80 | ((u >> 6) & 0x3F));
        *w++ = char(0x80 | (u & 0x3F));
    }
    out.commit(w);
}


void put(ByteOutput& out, const QByteArray& bytes)
{
    out.append(bytes.constData(), bytes.size());
}

// The fixed text of a table's tags: its start tag and, per column, the
// field up to the opening quote of its value.
struct TableTags {
    QByteArray start;
    QList<QByteArray> fields;
};

const QList<TableTags>& tableTags()
{
    static const QList<TableTags> tags = [] {
        QList<TableTags> list;
        for (const ExchangeTable& table : exchangeTables()) {
            TableTags t;
            t.start = "<table tablename=\"" + escapedAttribute(table.name) + "\">\r\n";
            for (const QString& column : table.columns)
                t.fields << "<field fieldname=\"" + escapedAttribute(column) + "\" fieldvalue=\"";
            list << t;
        }
        return list;
    }();
    return tags;
}

// A column of the current row as exchange text, as fieldText gives it for
// the value Qt's driver reads: null as empty, numbers in plain decimal, bytes
// taken as UTF-8.
QString columnText(const SqliteStatement& query, int column)
{
    switch (query.type(column)) {
    case SqliteStatement::Type::Null: return QString();
    case SqliteStatement::Type::Integer: return QString::number(query.integer(column));
    case SqliteStatement::Type::Real:
        return QString::number(query.real(column), 'f', QLocale::FloatingPointShortest);
    case SqliteStatement::Type::Blob: return QString::fromUtf8(query.bytes(column));
    case SqliteStatement::Type::Text: break;
    }
    return query.text16(column);
}

// Appends well-formed UTF-8 escaped as appendEscaped does it; false (and
// `out` as it was) at anything else, which then goes the way of UTF-16.
bool appendEscapedUtf8(ByteOutput& out, const QByteArray& text)
{
    char* w = out.room(6 * text.size());
    auto put = [&w](const char* bytes, int size) {
        std::memcpy(w, bytes, size);
        w += size;
    };
    const auto* p = reinterpret_cast<const unsigned char*>(text.constData());
    const qsizetype n = text.size();
    auto continuation = [&](qsizetype at) { return at < n && (p[at] & 0xC0) == 0x80; };
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            switch (c) {
            case '&': put("&amp;", 5); continue;
            case '<': put("&lt;", 4); continue;
            case '>': put("&gt;", 4); continue;
            case '"': put("&quot;", 6); continue;
            case '\t': put("&#9;", 4); continue;
            case '\n': put("&#10;", 5); continue;
            case '\r': put("&#13;", 5); continue;
            default: break;
            }
            if (c >= 0x20)
                *w++ = char(c);
            continue;  // other control characters are not characters of XML 1.0
        }
        int length = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            // No overlong forms (E0 80..9F), no surrogates (ED A0..BF).
            if (i + 1 < n && !(c == 0xE0 && p[i + 1] < 0xA0) && !(c == 0xED && p[i + 1] > 0x9F))
                length = 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            if (i + 1 < n && !(c == 0xF0 && p[i + 1] < 0x90) && !(c == 0xF4 && p[i + 1] > 0x8F))
                length = 4;
        }
        bool wellFormed = length > 0;
        for (int k = 1; wellFormed && k < length; ++k)
            wellFormed = continuation(i + k);
        // U+FFFE and U+FFFF: SQLite's own UTF-16 makes them U+FFFD.
        if (!wellFormed || (length == 3 && c == 0xEF && p[i + 1] == 0xBF && p[i + 2] >= 0xBE))
            return false;  // nothing taken
        std::memcpy(w, p + i, length);
        w += length;
        i += length;
    }
    out.commit(w);
    return true;
}

// Appends a column's exchange text, escaped.
void appendColumn(ByteOutput& out, const SqliteStatement& query, int column)
{
    const SqliteStatement::Type type = query.type(column);
    if (type == SqliteStatement::Type::Text && appendEscapedUtf8(out, query.utf8(column)))
        return;
    if (type == SqliteStatement::Type::Integer) {
        // Plain decimal digits, as QString::number writes them.
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, query.integer(column));
        out.append(digits, written.ptr - digits);
        return;
    }
    appendEscaped(out, columnText(query, column));
}

// The end of the run of keys starting at `start`: keys rising, the range
// they span at most a few times their number, so that reading the rows of
// the whole range costs little more than reading each expert's own.
qsizetype runAfter(const QList<qint64>& keys, qsizetype start)
{
    const qint64 first = keys.at(start);
    qsizetype end = start + 1;
    while (end < keys.size() && keys.at(end) > keys.at(end - 1)
           && quint64(keys.at(end)) - quint64(first) < 4 * quint64(end - start + 1) + 64)
        ++end;
    return end;
}

const QByteArray kRecordStart("<record>\r\n");
const QByteArray kRecordEnd("</record>\r\n");
const QByteArray kFieldEnd("\"/>\r\n");
const QByteArray kTableEnd("</table>\r\n");

}  // namespace

QByteArray escapedAttribute(const QString& value)
{
    ByteOutput escaped(6 * value.size());
    appendEscaped(escaped, value);
    return escaped.toByteArray();
}

ExchangeWriter::ExchangeWriter(Database& db) : m_db(db), m_flushFolderAtEnd(flushesFolderAtOnce()) {}

bool ExchangeWriter::prepareQueries(QString* error)
{
    if (m_tables.empty()) {
        for (const ExchangeTable& table : exchangeTables()) {
            // Rows by expert, then by rowid: what "where key = ?" gives for
            // each expert, through the index on the key or without one.
            m_tables.push_back({std::make_unique<SqliteStatement>(
                sqliteHandleOf(m_db),
                QStringLiteral("select %1 from %2 where %3 between ? and ? order by %3, rowid")
                    .arg(table.columns.join(QStringLiteral(", ")), table.dbTable, table.keyColumn()))});
        }
    }
    for (std::size_t t = 0; t < m_tables.size(); ++t) {
        if (!m_tables.at(t).query->isPrepared()) {
            if (error)
                *error = QStringLiteral("读取数据表 %1 失败：%2")
                             .arg(exchangeTables().at(qsizetype(t)).dbTable, m_tables.at(t).query->error());
            m_tables.clear();
            return false;
        }
    }
    return true;
}

bool ExchangeWriter::stepTable(qsizetype t, QString* error)
{
    TableRows& rows = m_tables.at(std::size_t(t));
    if (rows.query->step(&rows.onRow))
        return true;
    if (error)
        *error = QStringLiteral("读取数据表 %1 失败：%2").arg(exchangeTables().at(t).dbTable, rows.query->error());
    rows.onRow = false;
    return false;
}

bool ExchangeWriter::startRun(qint64 first, qint64 last, QString* error)
{
    if (!prepareQueries(error))
        return false;
    const QVariant from(first);
    const QVariant to(last);
    for (qsizetype t = 0; t < qsizetype(m_tables.size()); ++t) {
        SqliteStatement& query = *m_tables.at(std::size_t(t)).query;
        query.reset();
        query.bind(1, from);
        query.bind(2, to);
        if (!stepTable(t, error))
            return false;
    }
    return true;
}

namespace {

// How the expert column of the current row stands to `key`: below, equal or
// above, as SQLite compares a stored value with an integer.
int comparedToKey(const SqliteStatement& query, qint64 key)
{
    switch (query.type(0)) {
    case SqliteStatement::Type::Null: return -1;
    case SqliteStatement::Type::Integer: {
        const qint64 value = query.integer(0);
        return value < key ? -1 : value > key ? 1 : 0;
    }
    case SqliteStatement::Type::Real: {
        // Exactly, also where a double cannot hold every integer.
        const double value = query.real(0);
        if (value < -9223372036854775808.0)
            return -1;
        if (value >= 9223372036854775808.0)
            return 1;
        const double whole = std::floor(value);
        const qint64 integer = qint64(whole);
        if (integer != key)
            return integer < key ? -1 : 1;
        return whole == value ? 0 : 1;
    }
    case SqliteStatement::Type::Text:
    case SqliteStatement::Type::Blob: break;
    }
    return 1;
}

}  // namespace

bool ExchangeWriter::writePicture(const QString& folder, const QString& base, QByteArrayView bytes,
                                  QString* name, QString* error)
{
    // Never overwrite: two experts whose names coincide each keep their own
    // picture. A file that is there all the same (a file system that does not
    // tell upper from lower case) makes the next name be taken. Room is left
    // for the "(n)" that tells coinciding names apart and for ".jpg".
    const QString safeBase = safeFileName(base, {}, {}, 12);
    for (;;) {
        *name = m_pictureNames.claim(safeBase);
        const QString path = folder + QLatin1Char('/') + *name + QStringLiteral(".jpg");
        QString reason;
        switch (writeNewFile(path, bytes, m_writeback.get(), &reason)) {
        case NewFile::Written: return true;
        case NewFile::NameTaken: continue;
        case NewFile::Failed: break;
        }
        if (error)
            *error = QStringLiteral("无法写入照片文件 %1：%2").arg(QDir::toNativeSeparators(path), reason);
        return false;
    }
}

bool ExchangeWriter::writeExpertInfo(qint64 key, const QString& folder, ByteOutput& out, QString* error)
{
    return startRun(key, key, error) && writeRunExpert(key, folder, out, error);
}

bool ExchangeWriter::writeRunExpert(qint64 key, const QString& folder, ByteOutput& out, QString* error)
{
    out.append("<info>\r\n");
    QString expertName;
    const QList<ExchangeTable>& tables = exchangeTables();
    const QList<TableTags>& tags = tableTags();
    for (qsizetype t = 0; t < tables.size(); ++t) {
        const ExchangeTable& table = tables.at(t);
        TableRows& rows = m_tables.at(std::size_t(t));
        const SqliteStatement& query = *rows.query;
        // Rows of experts between this one and the one before that are not written.
        while (rows.onRow && comparedToKey(query, key) < 0) {
            if (!stepTable(t, error))
                return false;
        }
        bool first = true;
        const bool isBasic = table.reading == ImportReading::Basic;
        const bool isPhoto = table.reading == ImportReading::Photo;
        while (rows.onRow && comparedToKey(query, key) == 0) {
            if (first) {
                put(out, tags.at(t).start);
                first = false;
            }
            if (isBasic)
                expertName = columnText(query, 1);
            put(out, kRecordStart);
            for (int i = 0; i < table.columns.size(); ++i) {
                put(out, tags.at(t).fields.at(i));
                if (isPhoto && i == 1 && query.type(1) != SqliteStatement::Type::Null) {
                    // A picture stored as text (not as bytes) is written as its UTF-8.
                    const QByteArray bytes = query.type(1) == SqliteStatement::Type::Blob ? query.bytes(1)
                                                                                          : query.text16(1).toUtf8();
                    QString name;
                    if (!writePicture(folder, expertName + columnText(query, 2), bytes, &name, error))
                        return false;
                    appendEscaped(out, name);
                } else {
                    appendColumn(out, query, i);
                }
                put(out, kFieldEnd);
            }
            put(out, kRecordEnd);
            if (!drain(out, error) || !stepTable(t, error))
                return false;
        }
        if (!first)
            put(out, kTableEnd);
    }
    out.append("</info>");
    return true;
}

bool ExchangeWriter::drain(ByteOutput& out, QString* error)
{
    if (!m_file || out.size() < kFlushSize)
        return true;
    QString reason;
    if (!writeAll(*m_file, out.view(), &reason) || !flushBuffers(*m_file, &reason)) {
        if (error)
            *error = QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(m_file->fileName()), reason);
        return false;
    }
    if (m_writeback)
        m_writeback->handCopyOf(m_file->handle());
    out.clear();
    return true;
}

bool ExchangeWriter::writeFile(const QList<qint64>& keys, const QString& folder, const QString& filePath,
                               ProgressSink* progress, QString* error)
{
    if (!m_db.ensureOpen()) {
        if (error)
            *error = QStringLiteral("数据库没有打开");
        return false;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = QStringLiteral("无法写入文件 %1：%2")
                         .arg(QDir::toNativeSeparators(filePath), failureReason(file, errno, QStringLiteral("无法建立文件")));
        return false;
    }
    // One read for the whole file: every expert as of one moment, and the
    // database's lock taken once instead of for each of the statements.
    Transaction reading(m_db);
    m_pictureNames = PictureNames();
    m_file = &file;
    // The files go on their way to the disk while the next ones are made.
    if (m_flushFolderAtEnd)
        m_writeback = std::make_unique<FolderWriteback>(folder);
    if (progress)
        progress->begin(QStringLiteral("正在导出专家信息……"), keys.size());
    ByteOutput out(kFlushSize + 64 * 1024);
    out.append("<totalinfo version=\"1.0\">\r\n");
    bool ok = true;
    QString failure;
    QString reason;  // of a failed write
    qsizetype runEnd = 0;  // keys before this index belong to the run being read
    for (qsizetype i = 0; i < keys.size() && ok; ++i) {
        if (i == runEnd) {
            runEnd = runAfter(keys, i);
            ok = startRun(keys.at(i), keys.at(runEnd - 1), &failure);
        }
        ok = ok && writeRunExpert(keys.at(i), folder, out, &failure);
        put(out, kLineBreak);
        ok = ok && drain(out, &failure);
        if (progress)
            progress->advance(i + 1);
    }
    out.append("</totalinfo>");
    if (ok)
        ok = writeAll(file, out.view(), &reason)
            && (m_flushFolderAtEnd ? flushBuffers(file, &reason) : flushToDisk(file, &reason));
    if (!ok && failure.isEmpty())
        failure = QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(filePath), reason);
    file.close();
    // Every file of the export on the disk before the folder takes its name.
    if (ok && m_writeback && !m_writeback->finish(&reason)) {
        ok = false;
        failure = QStringLiteral("无法把文件夹 %1 写入磁盘：%2").arg(QDir::toNativeSeparators(folder), reason);
    }
    m_writeback.reset();
    m_file = nullptr;
    m_tables.clear();  // no statement outlives the read
    reading.commit();
    if (progress)
        progress->end();
    if (!ok && error)
        *error = failure;
    return ok;
}

}  // namespace qarnet
