/*
 * Turns the bytes of a device into a stream of UTF-8. The first read() triggers start(), which
 * buffers the head of the file and picks the encoding from its first bytes or, failing that, from
 * its XML declaration. UTF-8 input is then copied through unchanged, while other encodings go
 * chunk by chunk through decodeMore(). A failure is kept as text in m_failure, and once it is set
 * read() gives -1 from then on. checkDeclaredEncoding() compares a declared name with the encoding
 * chosen, so its answer means something only after reading has begun.
 */
#include "utf8_xml_source.h"

#include <QIODevice>
#include <cstring>

namespace qarnet {

namespace {

constexpr qint64 kChunk = 64 * 1024;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The size test comes first because first() must not be asked for more bytes than the view holds.
bool startsWithName(QByteArrayView name, QByteArrayView prefix)
{
    return name.size() >= prefix.size() && sameName(name.first(prefix.size()), prefix);
}

bool isUtf8Name(QByteArrayView name)
{
    return sameName(name, "UTF-8") || sameName(name, "UTF8");
}

// The prefix test also admits names with a byte order, such as UTF-16LE, whichever order the bytes
// really have.
bool isUtf16Name(QByteArrayView name)
{
    return startsWithName(name, "UTF-16") || sameName(name, "UTF16") || sameName(name, "UCS-2")
        || sameName(name, "ISO-10646-UCS-2");
}

bool isUtf32Name(QByteArrayView name)
{
    return startsWithName(name, "UTF-32") || sameName(name, "UTF32") || sameName(name, "UCS-4")
        || sameName(name, "ISO-10646-UCS-4");
}

// The encoding an XML declaration at the start of `bytes` names, read
// leniently (whether the declaration is right is the reader's judgement);
// empty when there is none.
QByteArray declaredEncoding(QByteArrayView bytes)
{
    // Six bytes are needed because the white space after "<?xml" is part of the test:
    // "<?xml-stylesheet" is no declaration.
    if (bytes.size() < 6 || !bytes.startsWith("<?xml") || !isSpace(bytes.at(5)))
        return {};
    // A declaration whose end lies beyond the bytes given counts as none.
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0)
        return {};
    const QByteArrayView declaration = bytes.first(end);
    qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return {};
    at += 8;
    while (at < declaration.size() && isSpace(declaration.at(at)))
        ++at;
    if (at >= declaration.size() || declaration.at(at) != '=')
        return {};
    ++at;
    while (at < declaration.size() && isSpace(declaration.at(at)))
        ++at;
    if (at >= declaration.size() || (declaration.at(at) != '"' && declaration.at(at) != '\''))
        return {};
    const char quote = declaration.at(at++);
    const qsizetype close = declaration.indexOf(quote, at);
    // An empty, unclosed or over 64 bytes long value counts as no declared encoding, which start()
    // treats as UTF-8.
    if (close < 0 || close == at || close - at > 64)
        return {};
    return declaration.sliced(at, close - at).toByteArray();
}

}  // namespace

qint64 Utf8XmlSource::readRaw(char* data, qint64 most)
{
    const qint64 got = m_file->read(data, most);
    if (got < 0)
        m_failure = QStringLiteral("读取文件失败：%1").arg(m_file->errorString());
    return got;
}

// Expects to run once, before anything is decoded. The bytes it reads stay in m_pending, since
// they are content too and must be delivered before the rest of the file.
bool Utf8XmlSource::start()
{
    m_started = true;
    m_pending.resize(kChunk);
    qint64 got = 0;
    // A device may return fewer bytes than asked for, so reading goes on until the chunk is full
    // or the input ends; otherwise a mark or declaration could be cut short.
    while (got < kChunk) {
        const qint64 read = readRaw(m_pending.data() + got, kChunk - got);
        if (read < 0)
            return false;
        if (read == 0)
            break;
        got += read;
    }
    m_pending.resize(got);
    const QByteArrayView head(m_pending);
    auto startsWith = [&head](const char* bytes, qsizetype size) {
        return head.size() >= size && std::memcmp(head.data(), bytes, size_t(size)) == 0;
    };
    // Told by the byte order mark, or by "<" or "<?" in a wider encoding.
    std::optional<QStringConverter::Encoding> wide;
    // The order matters: FF FE 00 00 also begins with FF FE, so UTF-32 must be tried before
    // UTF-16.
    if (startsWith("\xEF\xBB\xBF", 3)) {
        m_utf8Mark = true;
        m_pendingAt = 3;
    } else if (startsWith("\xFF\xFE\0\0", 4) || startsWith("<\0\0\0", 4)) {
        wide = QStringConverter::Utf32LE;
    } else if (startsWith("\0\0\xFE\xFF", 4) || startsWith("\0\0\0<", 4)) {
        wide = QStringConverter::Utf32BE;
    } else if (startsWith("\xFE\xFF", 2) || startsWith("\0<\0?", 4)) {
        wide = QStringConverter::Utf16BE;
    } else if (startsWith("\xFF\xFE", 2) || startsWith("<\0?\0", 4)) {
        wide = QStringConverter::Utf16LE;
    }
    // The declaration is not looked at here, as its characters take two or four bytes each and a
    // search for "<?xml" would not match.
    if (wide) {
        m_kind = *wide == QStringConverter::Utf32LE || *wide == QStringConverter::Utf32BE ? Kind::Utf32 : Kind::Utf16;
        m_decoder.emplace(*wide, QStringConverter::Flag::ConvertInvalidToNull);
        m_encoding = QString::fromLatin1(m_decoder->name());
        return true;
    }
    const QByteArray name = declaredEncoding(head.sliced(m_pendingAt));
    if (name.isEmpty() || isUtf8Name(name))
        return true;
    const QString shown = QString::fromLatin1(name);
    if (m_utf8Mark) {
        m_failure = QStringLiteral("文件以 UTF-8 的字节顺序标记开头，XML 声明的编码却是 %1").arg(shown);
        return false;
    }
    // The declaration was just read as single bytes, which UTF-16 or UTF-32 text would not allow,
    // so the name contradicts the file.
    if (isUtf16Name(name) || isUtf32Name(name)) {
        m_failure = QStringLiteral("XML 声明的编码是 %1，文件的字节却不是这种编码").arg(shown);
        return false;
    }
    m_decoder.emplace(name.constData(), QStringConverter::Flag::ConvertInvalidToNull);
    if (!m_decoder->isValid()) {
        m_failure = QStringLiteral("不认识 XML 声明的编码 %1（交换文件是 UTF-8 编码的）").arg(shown);
        return false;
    }
    m_kind = Kind::Declared;
    m_encoding = shown;
    return true;
}

// Replaces m_decoded with the next converted piece, so the caller must have used up the previous
// one. False means either the end of input or a read failure, told apart by m_failure.
bool Utf8XmlSource::decodeMore()
{
    QByteArray raw;
    if (m_pendingAt < m_pending.size()) {
        raw = m_pending.sliced(m_pendingAt);
        m_pending = QByteArray();
        m_pendingAt = 0;
    } else {
        raw.resize(kChunk);
        const qint64 got = readRaw(raw.data(), kChunk);
        if (got < 0)
            return false;
        raw.resize(got);
    }
    const bool last = raw.isEmpty();
    QString text = m_decoder->decode(raw);
    // A pair split between chunks is joined here: D83D held back from one chunk goes before the
    // DE00 that opens the next. At the end of input nothing is held back, so a lone half falls to
    // the loop below.
    if (m_carried) {
        text.prepend(QChar(m_carried));
        m_carried = 0;
    }
    if (!last && !text.isEmpty() && QChar::isHighSurrogate(text.back().unicode())) {
        m_carried = text.back().unicode();
        text.chop(1);
    }
    // Half a surrogate pair is no character: passed on as U+0000, refused.
    char16_t* units = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (QChar::isHighSurrogate(units[i]) && i + 1 < text.size() && QChar::isLowSurrogate(units[i + 1]))
            ++i;
        else if (QChar::isSurrogate(units[i]))
            units[i] = 0;
    }
    m_decoded = text.toUtf8();
    m_decodedAt = 0;
    // True may come with nothing decoded, when a chunk held only part of a character; read() then
    // asks again.
    return !last || !m_decoded.isEmpty();
}

// Gives the number of bytes copied, 0 at the end and -1 on failure. A call may give fewer than
// `most` bytes before the end, and a piece may stop in the middle of a UTF-8 character.
qint64 Utf8XmlSource::read(char* data, qint64 most)
{
    if (!m_started && !start())
        return -1;
    if (!m_failure.isEmpty())
        return -1;
    if (!m_decoder) {
        if (m_pendingAt < m_pending.size()) {
            const qint64 n = std::min<qint64>(most, m_pending.size() - m_pendingAt);
            std::memcpy(data, m_pending.constData() + m_pendingAt, size_t(n));
            m_pendingAt += n;
            // The head is released once delivered; later calls read from the device straight into
            // the caller's memory.
            if (m_pendingAt == m_pending.size()) {
                m_pending = QByteArray();
                m_pendingAt = 0;
            }
            return n;
        }
        return readRaw(data, most);
    }
    // A loop, because returning 0 for an empty piece would look like the end of the file.
    while (m_decodedAt == m_decoded.size()) {
        if (!decodeMore())
            return m_failure.isEmpty() ? 0 : -1;
    }
    const qint64 n = std::min<qint64>(most, m_decoded.size() - m_decodedAt);
    std::memcpy(data, m_decoded.constData() + m_decodedAt, size_t(n));
    m_decodedAt += n;
    return n;
}

// Gives an empty string when the name fits, otherwise the message to show. m_encoding stays empty
// for plain UTF-8, hence the substitute name in the message.
QString Utf8XmlSource::checkDeclaredEncoding(QByteArrayView name) const
{
    bool matches = false;
    switch (m_kind) {
    case Kind::Utf8: matches = isUtf8Name(name); break;
    case Kind::Utf16: matches = isUtf16Name(name); break;
    case Kind::Utf32: matches = isUtf32Name(name); break;
    case Kind::Declared: matches = sameName(name, m_encoding.toLatin1()); break;
    }
    if (matches)
        return {};
    return QStringLiteral("XML 声明的编码 %1 与文件的编码 %2 不符")
        .arg(QString::fromLatin1(name.toByteArray()), m_encoding.isEmpty() ? QStringLiteral("UTF-8") : m_encoding);
}

}  // namespace qarnet
