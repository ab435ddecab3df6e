/*
 * Reads XML as UTF-8 and yields one token for each readNext() call: an element's start or end, the
 * end of the document, or Invalid. The source fills one buffer chunk by chunk, and m_p marks the
 * next byte to take; any call that may fill the buffer can move its bytes, so pointers into it
 * must be taken again. The grammar methods consume from m_p and record trouble through fail(),
 * which keeps the first failure, and from then on readNext() gives Invalid. Text, comments and
 * CDATA are checked but not kept, while element names and attributes are copied out.
 */
#include "utf8_xml_reader.h"

#include <QIODevice>
#include <array>
#include <cstring>

#include "utf8_xml_source.h"

namespace qarnet {

namespace {

#if defined(QARNET_XML_SMALL_CHUNKS)
constexpr qsizetype kChunk = 8;  // the fuzzer's inputs cross many chunks
#else
constexpr qsizetype kChunk = 64 * 1024;
#endif
// The longest look-ahead here is the 7 bytes of "[CDATA[". One longer than the whole buffer would
// leave fill() no room to read into.
constexpr qsizetype kSlack = 8;  // room to look ahead past a chunk's end
// Past this size a value being read is given room for the longest value
// (which it may pass by a chunk before it is refused).
constexpr qsizetype kLongValue = 1024 * 1024;
// A run is appended before overLimit() tests the length, so a value can pass its limit by up to a
// buffer's content.
constexpr qsizetype kLongestValue = kMostValueBytes + kChunk + kSlack;

using ByteTable = std::array<bool, 128>;

// ASCII bytes at which a run of plain characters stops: every control
// character but those in `allowed`, and `specials`.
constexpr ByteTable stopsAt(const char* specials, const char* allowed = "")
{
    // The order matters: all control characters are marked, the allowed ones are released, and the
    // specials are marked last, so a byte in both strings stops. Both strings must be ASCII, as
    // the table has 128 entries.
    ByteTable table{};
    for (int b = 0; b < 0x20; ++b)
        table[std::size_t(b)] = true;
    for (const char* a = allowed; *a; ++a)
        table[std::size_t(*a)] = false;
    for (const char* s = specials; *s; ++s)
        table[std::size_t(*s)] = true;
    return table;
}

// Tabs stop a run in attribute values, because each has to become a space.
constexpr ByteTable kInDoubleQuotes = stopsAt("\"<&");
constexpr ByteTable kInSingleQuotes = stopsAt("'<&");
// A tab passes as plain text here, but CR and LF still stop the run, because newline() has to
// count them.
constexpr ByteTable kInText = stopsAt("<&]", "\t");
constexpr ByteTable kInComment = stopsAt("-", "\t");
constexpr ByteTable kInCData = stopsAt("]", "\t");
constexpr ByteTable kInInstruction = stopsAt("?", "\t");

// For the characters after a name's first: digits, '-' and '.' may continue a name but not begin
// it, which readName() tests with isNameStartChar().
constexpr ByteTable kAsciiNameChar = [] {
    ByteTable table{};
    for (int b = 0; b < 128; ++b)
        table[std::size_t(b)] = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_'
            || b == ':' || b == '-' || b == '.';
    return table;
}();

// skipPlain() applies the same ranges to raw bytes. A character excluded here must be excluded
// there too, or it would slip through inside a plain run.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

bool isNameStartChar(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || (c >= 0xC0 && c <= 0xD6)
        || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D)
        || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F)
        || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF)
        || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameChar(char32_t c)
{
    return isNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7
        || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Skips plain characters from `p`: ASCII bytes not in `stops` and whole,
// well-formed UTF-8 sequences of characters of XML. Stops at anything else,
// a sequence cut by `end` included, for the caller to look at.
const char* skipPlain(const char* p, const char* end, const ByteTable& stops)
{
    // The bytes are compared as unsigned, since char may be signed and 0xE4 would then be
    // negative.
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    const auto* e = reinterpret_cast<const unsigned char*>(end);
    while (u < e) {
        const unsigned char b = *u;
        if (b < 0x80) {
            if (stops[b])
                break;
            ++u;
        } else if (b >= 0xC2 && b <= 0xDF) {
            // A sequence with too few bytes left stops the run as well. The caller then goes
            // through nextCharacter(), which fills the buffer and decides whether the sequence was
            // merely cut.
            if (e - u < 2 || (u[1] & 0xC0) != 0x80)
                break;
            u += 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            // E0 followed by less than A0 would be an overlong form, ED followed by more than 9F a
            // surrogate, and EF BF BE and EF BF BF are U+FFFE and U+FFFF, which XML excludes.
            if (e - u < 3 || (u[1] & 0xC0) != 0x80 || (u[2] & 0xC0) != 0x80 || (b == 0xE0 && u[1] < 0xA0)
                || (b == 0xED && u[1] > 0x9F) || (b == 0xEF && u[1] == 0xBF && u[2] >= 0xBE))
                break;
            u += 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            // F0 followed by less than 90 is overlong, and F4 followed by more than 8F lies beyond
            // U+10FFFF.
            if (e - u < 4 || (u[1] & 0xC0) != 0x80 || (u[2] & 0xC0) != 0x80 || (u[3] & 0xC0) != 0x80
                || (b == 0xF0 && u[1] < 0x90) || (b == 0xF4 && u[1] > 0x8F))
                break;
            u += 4;
        } else {
            break;
        }
    }
    return reinterpret_cast<const char*>(u);
}

// Splits the code point into groups of six bits from the right: U+4E2D gives 4, 38 and 2D in hex,
// hence the bytes E4 B8 AD. The range is not checked here; readReference() tests it with
// isXmlChar() first.
void appendUtf8(QByteArray* into, char32_t c)
{
    char bytes[4];
    int n = 0;
    if (c < 0x80) {
        bytes[n++] = char(c);
    } else if (c < 0x800) {
        bytes[n++] = char(0xC0 | (c >> 6));
        bytes[n++] = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes[n++] = char(0xE0 | (c >> 12));
        bytes[n++] = char(0x80 | ((c >> 6) & 0x3F));
        bytes[n++] = char(0x80 | (c & 0x3F));
    } else {
        bytes[n++] = char(0xF0 | (c >> 18));
        bytes[n++] = char(0x80 | ((c >> 12) & 0x3F));
        bytes[n++] = char(0x80 | ((c >> 6) & 0x3F));
        bytes[n++] = char(0x80 | (c & 0x3F));
    }
    into->append(bytes, n);
}

// A name for a message: at most 40 characters of it.
QString shown(QByteArrayView utf8)
{
    // Only 41 characters' worth of bytes, at four each, is converted, so a huge name costs little.
    // That still leaves more than 40 characters when the name is long, and the ellipsis is added.
    const QString text = QString::fromUtf8(utf8.first(std::min<qsizetype>(utf8.size(), 41 * 4)));
    return text.size() <= 40 ? text : text.left(40) + QStringLiteral("……");
}

QString megabytes(qint64 bytes)
{
    return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
}

// Takes an int so that the negative result of peek() at the end of the file can be passed in and
// is no space.
bool isSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

Utf8XmlReader::Utf8XmlReader(QIODevice* file)
    : m_source(std::make_unique<Utf8XmlSource>(file)), m_buffer(new char[kChunk + kSlack])
{
    // The window starts out empty, so the first look at the input makes fill() read.
    m_p = m_end = m_buffer.get();
}

// Defined here, where Utf8XmlSource is a complete type, as the unique_ptr needs for deleting it.
Utf8XmlReader::~Utf8XmlReader() = default;

// ---- input ----

bool Utf8XmlReader::fill()
{
    if (m_atEnd)
        return false;
    // The unread bytes slide to the front and new ones are read in behind them. With m_p at 97 of
    // 100 bytes, 3 are kept, m_consumed grows by 97 so that file offsets stay right, and up to
    // kChunk + 5 bytes are read.
    const qsizetype kept = m_end - m_p;
    m_consumed += m_p - m_buffer.get();
    std::memmove(m_buffer.get(), m_p, size_t(kept));
    m_p = m_buffer.get();
    m_end = m_p + kept;
    const qint64 got = m_source->read(m_buffer.get() + kept, kChunk + kSlack - kept);
    // A failed read also ends the input, but records a failure. Callers that run out of bytes must
    // therefore look at m_failure before they take it for a plain end.
    if (got <= 0) {
        m_atEnd = true;
        if (got < 0)
            refuse(m_source->failure(), m_line);
        return false;
    }
    m_end += got;
    return true;
}

bool Utf8XmlReader::ensure(qsizetype bytes)
{
    // Loops because one read may bring fewer bytes than asked for. When it returns false, the
    // bytes that did arrive are still unread at m_p.
    while (m_end - m_p < bytes) {
        if (!fill())
            return false;
    }
    return true;
}

bool Utf8XmlReader::startsWith(QByteArrayView text)
{
    // Takes nothing. Near the end of the file, too few bytes simply mean no match.
    return ensure(text.size()) && std::memcmp(m_p, text.data(), size_t(text.size())) == 0;
}

// The length of the character at m_p, one that XML allows; 0 (the file
// refused) for anything else. The character is not taken.
int Utf8XmlReader::xmlCharacterLength()
{
    char32_t character = 0;
    int length = 0;
    if (!nextCharacter(&character, &length))
        return 0;
    if (!isXmlChar(character)) {
        badCharacterAt();
        return 0;
    }
    return length;
}

// Takes the character of several bytes at m_p, one that XML allows, and
// appends its bytes to `into` when given.
bool Utf8XmlReader::takeCharacter(QByteArray* into)
{
    const int length = xmlCharacterLength();
    if (length == 0)
        return false;
    if (into)
        into->append(m_p, length);
    m_p += length;
    return true;
}

// Takes the line break at m_p (CR LF, CR or LF: one line).
void Utf8XmlReader::newline(char byte)
{
    ++m_p;
    // peek() brings in the next chunk when the CR was the last byte of this one, so a CR LF split
    // between chunks still counts as one line.
    if (byte == '\r' && peek() == '\n')
        ++m_p;
    ++m_line;
}

// ---- failures ----

// The first failure is the one told; what follows from it is not.
bool Utf8XmlReader::fail(Failure kind, const QString& reason, qint64 line)
{
    if (m_failure == Failure::None) {
        m_failure = kind;
        m_reason = reason;
        m_failureLine = line;
    }
    // The constant false lets callers return the call itself and so pass the failure up.
    return false;
}

bool Utf8XmlReader::notWellFormed(const QString& reason)
{
    return fail(Failure::NotWellFormed, reason, m_line);
}

// For input turned down without being shown to be malformed: a limit passed, a declaration, an
// encoding that does not match, a failed read. The line is a parameter so that a long construct
// can be reported where it begins.
bool Utf8XmlReader::refuse(const QString& reason, qint64 line)
{
    return fail(Failure::Refused, reason, line);
}

bool Utf8XmlReader::unknownEntity(const QByteArray& name)
{
    // Set under the same condition as in fail() and before it, so that the stored name belongs to
    // the failure that is told.
    if (m_failure == Failure::None)
        m_entity = name;
    return fail(Failure::UnknownEntity, QString(), m_line);
}

bool Utf8XmlReader::unexpectedEnd()
{
    // m_names holds the open elements, innermost last, so the message names the one still waiting
    // for its end tag.
    if (m_names.isEmpty())
        return notWellFormed(QStringLiteral("文件在一个标记结束之前就结束了"));
    return notWellFormed(QStringLiteral("文件在元素 <%1> 结束之前就结束了").arg(shown(m_names.last())));
}

// Not what the grammar wants at m_p: the end of the file, a character XML
// does not allow, or else `reason`.
bool Utf8XmlReader::unexpected(const QString& reason)
{
    // A failure already recorded, such as a bad byte met by readName(), is left to stand instead
    // of the grammar's message.
    if (m_failure != Failure::None)
        return false;
    if (peek() < 0)
        return unexpectedEnd();
    if (xmlCharacterLength() == 0)
        return false;
    return notWellFormed(reason);
}

bool Utf8XmlReader::overLimit(qint64 start, qint64 most, const QString& what, qint64 line)
{
    // Note the sense of the result: true means the limit was passed and the file refused. Bytes
    // are counted as read, before references are replaced, so &amp; counts as five.
    if (offset() - start <= most)
        return false;
    refuse(QStringLiteral("%1超过 %2，交换文件不会有这样长的内容").arg(what, megabytes(most)), line);
    return true;
}

// The character at m_p, whole, or false (the file refused) when the bytes
// there are no UTF-8. The character is not taken.
bool Utf8XmlReader::nextCharacter(char32_t* c, int* length)
{
    if (!ensure(1))
        return unexpectedEnd();
    const auto* u = reinterpret_cast<const unsigned char*>(m_p);
    if (u[0] < 0x80) {
        *c = u[0];
        *length = 1;
        return true;
    }
    int n = 0;
    char32_t value = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (u[0] >= 0xC2 && u[0] <= 0xDF) {
        n = 2;
        value = u[0] & 0x1F;
    } else if (u[0] >= 0xE0 && u[0] <= 0xEF) {
        n = 3;
        value = u[0] & 0x0F;
        if (u[0] == 0xE0)
            low = 0xA0;
        else if (u[0] == 0xED)
            high = 0x9F;  // not the halves of surrogate pairs
    } else if (u[0] >= 0xF0 && u[0] <= 0xF4) {
        n = 4;
        value = u[0] & 0x07;
        if (u[0] == 0xF0)
            low = 0x90;
        else if (u[0] == 0xF4)
            high = 0x8F;
    }
    const QString notUtf8 = QStringLiteral("含有不是 UTF-8 编码的字节");
    // Stray continuation bytes, C0, C1 and everything from F5 up matched no branch above and left
    // n at 0.
    if (n == 0)
        return notWellFormed(notUtf8);
    // A sequence cut off by the end of the file is bad encoding, unless a failed read has already
    // been recorded.
    if (!ensure(n))
        return m_failure == Failure::None ? notWellFormed(notUtf8) : false;
    // ensure() may have moved the bytes within the buffer, so the pointer is taken again.
    u = reinterpret_cast<const unsigned char*>(m_p);
    // The narrowed range for the second byte keeps out overlong forms, surrogates and values above
    // U+10FFFF, as in skipPlain().
    if (u[1] < low || u[1] > high)
        return notWellFormed(notUtf8);
    for (int i = 1; i < n; ++i) {
        if ((u[i] & 0xC0) != 0x80)
            return notWellFormed(notUtf8);
        // Each byte adds six bits: for E4 B8 AD the value goes from 4 to 0x138 to 0x4E2D.
        value = (value << 6) | (u[i] & 0x3F);
    }
    *c = value;
    *length = n;
    return true;
}

bool Utf8XmlReader::badCharacterAt()
{
    char32_t c = 0;
    int length = 0;
    if (!nextCharacter(&c, &length))
        return false;
    // In a file decoded from another encoding, a zero character is reported as bytes that do not
    // fit that encoding. Otherwise it is named like other characters that XML does not allow.
    if (c == 0 && !m_source->decodedEncoding().isEmpty())
        return notWellFormed(QStringLiteral("含有不是 %1 编码的字节").arg(m_source->decodedEncoding()));
    return notWellFormed(QStringLiteral("含有 XML 不允许的字符 U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper());
}

// ---- the grammar ----

// Reads a name at m_p into `name`; false (refused) when there is none.
bool Utf8XmlReader::readName(QByteArray* name)
{
    // resize(0) keeps the storage, which the attribute names reuse from one tag to the next;
    // clear() would give it up.
    name->resize(0);
    char32_t c = 0;
    int length = 0;
    if (peek() < 0)
        return unexpectedEnd();
    if (!nextCharacter(&c, &length))
        return false;
    if (!isNameStartChar(c))
        return false;  // the caller says what was expected
    name->append(m_p, length);
    m_p += length;
    const char* run = m_p;
    for (;;) {
        // The run is appended before fill() replaces the bytes under it, and a new run starts at
        // the new m_p. Testing the length at each such point keeps an endless name from piling up.
        if (m_p == m_end) {
            name->append(run, m_p - run);
            if (name->size() > kMostNameBytes || !fill())
                break;
            run = m_p;
            continue;
        }
        const auto b = static_cast<unsigned char>(*m_p);
        if (b < 0x80) {
            if (!kAsciiNameChar[b]) {
                name->append(run, m_p - run);
                break;
            }
            ++m_p;
            continue;
        }
        // Appended now because nextCharacter() may move the buffer, which would leave `run`
        // pointing at other bytes.
        name->append(run, m_p - run);
        if (name->size() > kMostNameBytes)
            break;
        if (!nextCharacter(&c, &length))
            return false;
        if (!isNameChar(c))
            break;
        name->append(m_p, length);
        m_p += length;
        run = m_p;
    }
    // The loop also ends when fill() finds no more input. The end of the file does end a name, but
    // a failed read must not pass for one.
    if (m_failure != Failure::None)
        return false;
    if (name->size() > kMostNameBytes)
        return refuse(QStringLiteral("一个名称超过 %1 字节，交换文件不会有这样长的名称").arg(kMostNameBytes), m_line);
    return true;
}

// Skips white space, within `most` bytes from `start`; `*skipped` tells
// whether there was any.
bool Utf8XmlReader::skipSpace(bool* skipped, qint64 start, qint64 most, const QString& what, qint64 line)
{
    *skipped = false;
    for (;;) {
        // The end of the file ends the white space too and returns true unless the read failed;
        // the caller's next peek() meets it again.
        const int c = peek();
        if (c == ' ' || c == '\t')
            ++m_p;
        else if (c == '\n' || c == '\r')
            newline(char(c));
        else
            return m_failure == Failure::None;
        *skipped = true;
        if (overLimit(start, most, what, line))
            return false;
    }
}

// A reference after its '&': its character appended to `into` (when given).
bool Utf8XmlReader::readReference(QByteArray* into)
{
    if (peek() == '#') {
        ++m_p;
        const bool hex = peek() == 'x';
        if (hex)
            ++m_p;
        char32_t value = 0;
        int digits = 0;
        for (;; ++m_p, ++digits) {
            const int c = peek();
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0)
                break;
            // Leading zeros do not change the value, so the digits need a bound of their own: the
            // 34th is refused.
            if (digits > 32)
                return notWellFormed(QStringLiteral("字符引用太长"));
            // Held at 0x110000, one past the last code point, so that more digits cannot wrap
            // around into a valid value. The largest step, 0x110000 * 16 + 15, fits in 32 bits,
            // and isXmlChar() then rejects the result.
            value = std::min<char32_t>(value * (hex ? 16 : 10) + char32_t(digit), 0x110000);
        }
        if (digits == 0 || peek() != ';')
            return notWellFormed(QStringLiteral("“&#”之后不是正确的字符引用"));
        ++m_p;
        if (!isXmlChar(value))
            return notWellFormed(
                QStringLiteral("字符引用 &#x%1; 不是 XML 允许的字符").arg(QString::number(uint(value), 16).toUpper()));
        if (into)
            appendUtf8(into, value);
        return true;
    }
    QByteArray name;
    if (!readName(&name))
        return notWellFormed(QStringLiteral("“&”之后不是实体引用或字符引用（“&”本身应写作 &amp;）"));
    if (peek() != ';')
        return unexpected(QStringLiteral("实体引用 &%1 没有以“;”结束").arg(shown(name)));
    ++m_p;
    // XML predefines these five names. More could only come from a document type declaration,
    // which readMarkupAfterBang() refuses.
    char replacement = 0;
    if (name == "lt")
        replacement = '<';
    else if (name == "gt")
        replacement = '>';
    else if (name == "amp")
        replacement = '&';
    else if (name == "apos")
        replacement = '\'';
    else if (name == "quot")
        replacement = '"';
    else
        return unknownEntity(name);
    // The replacement is not scanned again, so &amp;lt; yields the four characters &lt; and no
    // '<'.
    if (into)
        into->append(replacement);
    return true;
}

bool Utf8XmlReader::readStartTag()
{
    const qint64 start = offset() - 1;  // at the '<'
    const QString what = QStringLiteral("一个元素的开始标记");
    QByteArray name;
    if (!readName(&name))
        return unexpected(QStringLiteral("“<”之后不是元素名"));
    // The new element is not in m_names yet, so exactly kDeepestNesting elements may be open at
    // once.
    if (m_names.size() >= kDeepestNesting)
        return refuse(QStringLiteral("元素嵌套超过 %1 层，不是交换文件").arg(kDeepestNesting), m_tokenLine);
    m_attributeCount = 0;
    for (;;) {
        bool space = false;
        if (!skipSpace(&space, start, kMostTagBytes, what, m_tokenLine))
            return false;
        const int c = peek();
        if (c < 0)
            return unexpectedEnd();
        if (c == '>') {
            ++m_p;
            break;
        }
        if (c == '/') {
            ++m_p;
            if (peek() != '>')
                return notWellFormed(QStringLiteral("元素 <%1> 的开始标记中“/”之后应是“>”").arg(shown(name)));
            ++m_p;
            // An empty element such as <a/> gives two tokens: StartElement now, and EndElement
            // from the next readNext(), which reads nothing for it.
            m_pendingEnd = true;
            break;
        }
        // Tested after '>' and '/', which need no space before them. It also catches a stray
        // character right after the element's name.
        if (!space)
            return unexpected(QStringLiteral("元素 <%1> 的开始标记中，属性之前应有空白").arg(shown(name)));
        if (m_attributeCount == kMostAttributes)
            return refuse(QStringLiteral("一个元素的属性超过 %1 个，交换文件的元素最多只有两个属性").arg(kMostAttributes),
                          m_tokenLine);
        // The slots are reused from tag to tag and the list only grows. m_attributeCount tells how
        // many are valid; those beyond it hold leftovers of earlier tags.
        if (m_attributes.size() == m_attributeCount)
            m_attributes.append(Attribute());
        Attribute& attribute = m_attributes[m_attributeCount];
        if (!readName(&attribute.name))
            return unexpected(QStringLiteral("元素 <%1> 的开始标记中有不属于属性的字符").arg(shown(name)));
        // Comparing with every earlier attribute stays cheap because kMostAttributes bounds their
        // number.
        for (qsizetype i = 0; i < m_attributeCount; ++i) {
            if (m_attributes.at(i).name == attribute.name)
                return notWellFormed(QStringLiteral("元素 <%1> 的属性 %2 出现了两次").arg(shown(name), shown(attribute.name)));
        }
        if (!skipSpace(&space, start, kMostTagBytes, what, m_tokenLine))
            return false;
        if (peek() != '=')
            return unexpected(QStringLiteral("属性 %1 之后应是“=”").arg(shown(attribute.name)));
        ++m_p;
        if (!skipSpace(&space, start, kMostTagBytes, what, m_tokenLine))
            return false;
        const int quote = peek();
        if (quote != '"' && quote != '\'')
            return unexpected(QStringLiteral("属性 %1 的值应在引号之中").arg(shown(attribute.name)));
        if (!readAttributeValue(attribute, start))
            return false;
        // Counted only once it is complete, so the duplicate check above does not compare an
        // attribute with itself.
        ++m_attributeCount;
    }
    m_names.append(std::move(name));
    return true;
}

// The value at the opening quote, its references replaced and each white
// space character (a line break of two bytes too) made one space.
bool Utf8XmlReader::readAttributeValue(Attribute& attribute, qint64 tagStart)
{
    // The caller has seen the quote through peek(), so it is in the buffer. The value's length is
    // counted from the byte after it.
    const char quote = *m_p++;
    const ByteTable& stops = quote == '"' ? kInDoubleQuotes : kInSingleQuotes;
    const qint64 start = offset();
    const QString valueWhat = QStringLiteral("一个属性值");
    QByteArray value;
    for (;;) {
        const char* run = m_p;
        m_p = skipPlain(m_p, m_end, stops);
        if (m_p > run) {
            // A long value gets the room of the longest at once: grown step
            // by step, its earlier copies would be left behind in the heap.
            if (value.size() + (m_p - run) > kLongValue && value.capacity() < kLongestValue)
                value.reserve(kLongestValue);
            value.append(run, m_p - run);
        }
        // The whole tag is measured as well, since several values could each keep within their
        // limit and still add up to far more.
        if (overLimit(start, kMostValueBytes, valueWhat, m_tokenLine)
            || overLimit(tagStart, kMostTagBytes, QStringLiteral("一个元素的开始标记"), m_tokenLine))
            return false;
        const int c = peek();
        if (c < 0)
            return unexpectedEnd();
        if (c == quote) {
            ++m_p;
            break;
        }
        // The sequence was cut by the end of the buffer, or it is bad; takeCharacter() fetches the
        // rest and decides.
        if (c >= 0x80) {
            if (!takeCharacter(&value))
                return false;
            continue;
        }
        switch (c) {
        case '<':
            return notWellFormed(QStringLiteral("属性值中不能有“<”（应写作 &lt;）"));
        // The referenced character is appended as it is: a line break written &#10; stays one,
        // while a literal line break becomes a space below.
        case '&':
            ++m_p;
            if (!readReference(&value))
                return false;
            break;
        case '\t':
            ++m_p;
            value.append(' ');
            break;
        case '\n':
        case '\r':
            newline(char(c));
            value.append(' ');
            break;
        // An ordinary character also arrives here when the run ended with the buffer and peek()
        // has just brought in the next chunk.
        default:
            if (c < 0x20)
                return badCharacterAt();
            ++m_p;  // the other quote
            value.append(char(c));
        }
    }
    // An attribute written as "" has appended nothing and is still null. It is made empty but not
    // null, since BoundValue, for one, would bind a null array as NULL. A value with much room
    // left over gives it back.
    if (value.isNull())
        value = QByteArray("");
    else if (value.capacity() - value.size() > kLongValue)
        value.squeeze();  // shrunk where it lies
    attribute.value = std::move(value);
    return true;
}

bool Utf8XmlReader::readEndTag()
{
    const qint64 start = offset() - 2;  // at the "</"
    QByteArray name;
    if (!readName(&name))
        return unexpected(QStringLiteral("“</”之后不是元素名"));
    // Comes before the name is compared, so that a file cut off within an end tag is reported as
    // ending too early and not as a mismatch.
    if (peek() < 0)
        return unexpectedEnd();
    if (m_names.isEmpty())
        return notWellFormed(QStringLiteral("结束标记 </%1> 没有对应的开始标记").arg(shown(name)));
    // The name is only compared here. readNext() removes it on the following call.
    if (name != m_names.last())
        return notWellFormed(
            QStringLiteral("结束标记 </%1> 与开始标记 <%2> 不对应").arg(shown(name), shown(m_names.last())));
    bool space = false;
    if (!skipSpace(&space, start, kMostValueBytes, QStringLiteral("一个结束标记"), m_tokenLine))
        return false;
    if (peek() != '>')
        return unexpected(QStringLiteral("结束标记 </%1> 应以“>”结束").arg(shown(name)));
    ++m_p;
    m_attributeCount = 0;
    return true;
}

// Text up to the next '<' or the end of the file: within the document
// element characters and references, outside it white space only.
bool Utf8XmlReader::readText(bool inContent)
{
    const qint64 start = offset();
    const qint64 line = m_line;
    const QString what = QStringLiteral("一段文字");
    for (;;) {
        // Outside the document element nothing is skipped in bulk, because each character has to
        // prove to be white space.
        if (inContent)
            m_p = skipPlain(m_p, m_end, kInText);
        if (overLimit(start, kMostValueBytes, what, line))
            return false;
        const int c = peek();
        // Both the end of the file and a '<' end the text successfully; readNext() finds out which
        // it was and whether the file may end there.
        if (c < 0 || c == '<')
            return m_failure == Failure::None;
        if (inContent && c < 0x80 && !kInText[std::size_t(c)])
            continue;  // more plain characters, read into the buffer by peek()
        if (!inContent) {
            if (c == ' ' || c == '\t')
                ++m_p;
            else if (c == '\n' || c == '\r')
                newline(char(c));
            else if (c >= 0x20)
                return notWellFormed(m_place == Place::Prolog ? QStringLiteral("文档元素之前不能有文字")
                                                              : QStringLiteral("文档元素结束之后不能再有文字"));
            else
                return badCharacterAt();
            continue;
        }
        if (c >= 0x80) {
            if (!takeCharacter(nullptr))
                return false;
            continue;
        }
        switch (c) {
        // With no array to append to, the reference is still checked in full, so an unknown entity
        // in text fails the file as one in an attribute does.
        case '&':
            ++m_p;
            if (!readReference(nullptr))
                return false;
            break;
        case ']':
            // A single ']' is ordinary text. startsWith() fetches more bytes if the three are
            // split between chunks.
            if (startsWith("]]>"))
                return notWellFormed(QStringLiteral("文字中不能有“]]>”"));
            ++m_p;
            break;
        case '\n':
        case '\r':
            newline(char(c));
            break;
        default:
            return badCharacterAt();
        }
    }
}

// The rest of a comment, CDATA section or processing instruction, up to and
// with `terminator`: characters of XML only, `forbidden` (when given) not
// before the end, and no more than a value's limit from `start` on.
bool Utf8XmlReader::skipMarkup(QByteArrayView terminator, QByteArrayView forbidden, const ByteTable& plain,
                               qint64 start, const QString& what)
{
    const char first = terminator.front();
    for (;;) {
        m_p = skipPlain(m_p, m_end, plain);
        if (overLimit(start, kMostValueBytes, what, m_tokenLine))
            return false;
        const int c = peek();
        if (c < 0)
            return unexpectedEnd();
        if (c < 0x80 && !plain[std::size_t(c)])
            continue;  // more plain characters, read into the buffer by peek()
        // The terminator is tried before `forbidden`, because a comment's "-->" itself begins with
        // "--". On no match only one byte is taken, so "]]]>" still ends a CDATA section: the
        // first ']' is passed and the rest matches.
        if (c == first) {
            if (startsWith(terminator)) {
                m_p += terminator.size();
                return true;
            }
            // mid(2) drops the two leading characters, number and measure word, from `what`: 一段注释
            // becomes 注释.
            if (!forbidden.isEmpty() && startsWith(forbidden))
                return unexpected(QStringLiteral("%1中不能有“%2”").arg(what.mid(2), QString::fromLatin1(forbidden)));
            ++m_p;
        } else if (c == '\n' || c == '\r') {
            newline(char(c));
        } else if (c >= 0x80) {
            if (!takeCharacter(nullptr))
                return false;
        } else {
            return badCharacterAt();
        }
    }
}

bool Utf8XmlReader::readComment()
{
    // The 4 bytes of "<!--" are already taken, so the limit is counted from its '<'.
    return skipMarkup("-->", "--", kInComment, offset() - 4, QStringLiteral("一段注释"));
}

bool Utf8XmlReader::readCData()
{
    // Goes back over the 9 bytes of "<![CDATA[" for the same reason.
    return skipMarkup("]]>", {}, kInCData, offset() - 9, QStringLiteral("一段 CDATA 文字"));
}

// A processing instruction after its "<?"; at the very start of the file
// one named xml is the XML declaration.
bool Utf8XmlReader::readInstruction(bool atStart)
{
    const qint64 start = offset() - 2;
    QByteArray target;
    if (!readName(&target))
        return unexpected(QStringLiteral("“<?”之后不是处理指令的名称"));
    if (target == "xml") {
        if (atStart)
            return readDeclaration(start);
        return notWellFormed(QStringLiteral("XML 声明只能在文件的最开头"));
    }
    // The exact spelling was dealt with above, so this meets the other spellings, such as XML or
    // Xml, which the standard reserves.
    if (QByteArrayView(target).compare("xml", Qt::CaseInsensitive) == 0)
        return notWellFormed(QStringLiteral("处理指令不能名为 %1").arg(shown(target)));
    const QString what = QStringLiteral("一条处理指令");
    // An instruction may consist of its name alone; anything more must be set off by white space.
    if (startsWith("?>")) {
        m_p += 2;
        return true;
    }
    if (!isSpace(peek()))
        return unexpected(QStringLiteral("处理指令 %1 的名称之后应有空白").arg(shown(target)));
    return skipMarkup("?>", {}, kInInstruction, start, what);
}

// The XML declaration after its "<?xml": version, then encoding and
// standalone, each optional, in that order.
bool Utf8XmlReader::readDeclaration(qint64 start)
{
    const QString what = QStringLiteral("XML 声明");
    const QString wrong = QStringLiteral("XML 声明不正确");
    // One pseudo-attribute: name = "value", ASCII.
    auto pseudo = [&](QByteArray* name, QByteArray* value) {
        // Returns false for a wrong form without recording a failure. The caller reports it
        // through unexpected(), which lets an earlier failure stand.
        name->clear();
        value->clear();
        // The bounds of 16 for the name and 64 for the value leave room for the longest name
        // wanted, the 10 letters of standalone, and stop endless input early.
        while (peek() >= 'a' && peek() <= 'z' && name->size() < 16)
            name->append(char(*m_p++));
        bool space = false;
        if (!skipSpace(&space, start, kMostValueBytes, what, m_tokenLine))
            return false;
        if (peek() != '=')
            return false;
        ++m_p;
        if (!skipSpace(&space, start, kMostValueBytes, what, m_tokenLine))
            return false;
        const int quote = peek();
        if (quote != '"' && quote != '\'')
            return false;
        ++m_p;
        // The end of the file is negative, so the lower bound catches it and the loop cannot run
        // on.
        for (int c = peek(); c != quote; c = peek()) {
            if (c < 0x21 || c > 0x7E || value->size() >= 64)
                return false;
            value->append(char(c));
            ++m_p;
        }
        ++m_p;
        return true;
    };
    // Takes "?>" if it comes next and sets *ended. If it does not, there must have been white
    // space, since another pseudo-attribute has to follow.
    auto wellFormedEnd = [&](bool* ended) {
        bool space = false;
        if (!skipSpace(&space, start, kMostValueBytes, what, m_tokenLine))
            return false;
        *ended = startsWith("?>");
        if (*ended)
            m_p += 2;
        return *ended || space;
    };
    QByteArray name, value;
    bool space = false, ended = false;
    if (!skipSpace(&space, start, kMostValueBytes, what, m_tokenLine))
        return false;
    if (!space || !pseudo(&name, &value) || name != "version")
        return unexpected(wrong + QStringLiteral("（应先写 version）"));
    // "1.0" and "1.10" pass; "1." lacks a digit and "2.0" has the wrong start.
    const bool version1 = value.size() > 2 && value.startsWith("1.")
        && std::all_of(value.begin() + 2, value.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!version1)
        return notWellFormed(QStringLiteral("XML 声明的版本 %1 不是 1.x").arg(shown(value)));
    if (!wellFormedEnd(&ended))
        return unexpected(wrong);
    if (ended)
        return true;
    if (!pseudo(&name, &value))
        return unexpected(wrong);
    if (name == "encoding") {
        const bool encodingName = !value.isEmpty() && ((value.at(0) >= 'a' && value.at(0) <= 'z') || (value.at(0) >= 'A' && value.at(0) <= 'Z'))
            && std::all_of(value.begin(), value.end(), [](char c) {
                   return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
                       || c == '_' || c == '-';
               });
        if (!encodingName)
            return notWellFormed(QStringLiteral("XML 声明的编码名 %1 不正确").arg(shown(value)));
        // The source compares the declared name with what it is reading; a text that is not empty
        // is the reason for refusing the file.
        if (const QString mismatch = m_source->checkDeclaredEncoding(value); !mismatch.isEmpty())
            return refuse(mismatch, m_line);
        if (!wellFormedEnd(&ended))
            return unexpected(wrong);
        if (ended)
            return true;
        if (!pseudo(&name, &value))
            return unexpected(wrong);
    }
    // Reached with the pair read after version, or with the one after encoding. Any other name
    // fails here, a second encoding included.
    if (name != "standalone" || (value != "yes" && value != "no"))
        return unexpected(wrong);
    bool space2 = false;
    if (!skipSpace(&space2, start, kMostValueBytes, what, m_tokenLine))
        return false;
    // Nothing may follow standalone, so an encoding written after it is turned down here.
    if (!startsWith("?>"))
        return unexpected(wrong);
    m_p += 2;
    return true;
}

// After "<!": a comment, a CDATA section (within the document element), or
// a declaration, which is refused.
bool Utf8XmlReader::readMarkupAfterBang(bool inContent)
{
    if (startsWith("--")) {
        m_p += 2;
        return readComment();
    }
    if (startsWith("[CDATA[")) {
        if (!inContent)
            return notWellFormed(QStringLiteral("CDATA 段只能在文档元素之内"));
        m_p += 7;
        return readCData();
    }
    // A '-' or '[' at this point is a comment or CDATA opening that went wrong, hence malformed.
    // Anything else is taken for a declaration and refused.
    const int c = peek();
    if (c == '-' || c == '[' || c < 0)
        return unexpected(QStringLiteral("“<!”之后不是注释或 CDATA 段"));
    // A document type or other declaration: an exchange file never has one.
    return refuse(QStringLiteral("文件含有文档类型定义（DTD）或其他声明，不是交换文件"), m_tokenLine);
}

Utf8XmlReader::Token Utf8XmlReader::readNext()
{
    if (m_failure != Failure::None)
        return Invalid;
    // The second token of an empty element. Nothing is read from the file for it.
    if (m_pendingEnd) {
        m_pendingEnd = false;
        m_popBeforeNext = true;
        m_attributeCount = 0;
        return EndElement;
    }
    // The name of an ended element stays in m_names while its EndElement is the current token and
    // is removed only now. Once the outermost one goes, just white space, comments and
    // instructions may follow.
    if (m_popBeforeNext) {
        m_popBeforeNext = false;
        m_names.removeLast();
        if (m_names.isEmpty())
            m_place = Place::Epilog;
    }
    // Text, comments, CDATA sections and instructions give no token; the loop passes over them
    // until an element or the end of the file.
    for (;;) {
        if (!readText(m_place == Place::Content))
            return Invalid;
        if (peek() < 0) {
            // peek() is negative after a failed read too, which must not pass for EndDocument.
            if (m_failure != Failure::None)
                return Invalid;
            if (m_place == Place::Content) {
                unexpectedEnd();
                return Invalid;
            }
            if (m_place == Place::Prolog) {
                notWellFormed(QStringLiteral("文件中没有任何元素"));
                return Invalid;
            }
            return EndDocument;
        }
        // At a '<'.
        m_tokenLine = m_line;
        // True only for a '<' that is the very first byte, so even one space before "<?xml" makes
        // the declaration misplaced.
        const bool atStart = offset() == 0;
        ++m_p;
        const int c = peek();
        bool read = false;
        if (c == '/') {
            ++m_p;
            // The name is read only for the message, so the result of readName() is not looked at.
            // If reading it fails, that first failure is the one told.
            if (m_place != Place::Content) {
                QByteArray name;
                readName(&name);
                notWellFormed(QStringLiteral("结束标记 </%1> 没有对应的开始标记").arg(shown(name)));
                return Invalid;
            }
            if (!readEndTag())
                return Invalid;
            m_popBeforeNext = true;
            return EndElement;
        }
        if (c == '?') {
            ++m_p;
            read = readInstruction(atStart);
        } else if (c == '!') {
            ++m_p;
            read = readMarkupAfterBang(m_place == Place::Content);
        } else {
            if (m_place == Place::Epilog) {
                notWellFormed(QStringLiteral("文档元素结束之后不能再有元素"));
                return Invalid;
            }
            if (!readStartTag())
                return Invalid;
            // Set only after the start tag was read in full, and again without effect for nested
            // elements.
            m_place = Place::Content;
            return StartElement;
        }
        if (!read)
            return Invalid;
    }
}

}  // namespace qarnet
