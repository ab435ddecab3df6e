/*
 * Passes the bytes of a source device on to an XML reader while a state machine follows the markup
 * and counts the length of each construct. readData hands every byte to scan, which changes state
 * and counts, and refuse records the reason and the line. The state lives in members because a
 * construct may be spread over several reads. A refusal is final: later reads fail at once.
 */
#include "bounded_xml_input.h"

namespace qarnet {

namespace {

QString megabytes(qint64 bytes)
{
    return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
}

}  // namespace

BoundedXmlInput::BoundedXmlInput(QIODevice* source) : m_source(source)
{
    // Without Unbuffered, QIODevice would read ahead into a buffer of its own, and bytes would be
    // scanned before the reader asks for them.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool BoundedXmlInput::refuse(const QString& what)
{
    m_refusal = what;
    // For an attribute value this is the line of the tag's '<', since entering Quoted does not
    // move m_tokenLine.
    m_refusalLine = m_tokenLine;
    return false;
}

bool BoundedXmlInput::countValue(qint64 most, const QString& what)
{
    // A construct of exactly `most` bytes passes; the next byte is refused.
    if (++m_tokenBytes <= most)
        return true;
    return refuse(QStringLiteral("%1超过 %2，交换文件不会有这样长的内容").arg(what, megabytes(most)));
}

bool BoundedXmlInput::scan(char c)
{
    if (c == '\n')
        ++m_line;
    switch (m_state) {
    case State::Text:
        if (c == '<') {
            m_state = State::Open;
            m_tokenLine = m_line;
            m_tokenBytes = 0;
            return true;
        }
        return countValue(kMostValueBytes, QStringLiteral("一段文字"));
    case State::Open:
        m_tokenBytes = 0;
        // Cleared so that bytes left from an earlier comment or section cannot help to end this
        // one.
        m_last[0] = m_last[1] = 0;
        if (c == '!') {
            m_state = State::Bang;
            m_bang.clear();
        } else if (c == '?') {
            m_state = State::Instruction;
        } else if (c == '/') {
            m_state = State::EndTag;
        } else {
            m_state = State::StartTag;
            m_attributes = 0;
            // The '<' and the byte just read already belong to the tag.
            m_tagBytes = 2;
        }
        return true;
    case State::StartTag:
        if (++m_tagBytes > kMostTagBytes)
            return refuse(QStringLiteral("一个元素的开始标记超过 %1").arg(megabytes(kMostTagBytes)));
        if (c == '"' || c == '\'') {
            m_quote = c;
            m_tokenBytes = 0;
            m_state = State::Quoted;
        } else if (c == '=') {
            // Attributes are counted by the '=' outside quotes: the 64th passes, the 65th is
            // refused. An '=' or '>' inside a value is seen by Quoted and has no effect here.
            if (++m_attributes > kMostAttributes)
                return refuse(QStringLiteral("一个元素的属性超过 %1 个，交换文件的元素最多只有两个属性").arg(kMostAttributes));
        } else if (c == '>') {
            m_state = State::Text;
            m_tokenLine = m_line;
            m_tokenBytes = 0;
        }
        return true;
    case State::Quoted:
        if (++m_tagBytes > kMostTagBytes)
            return refuse(QStringLiteral("一个元素的开始标记超过 %1").arg(megabytes(kMostTagBytes)));
        if (c == m_quote) {
            m_state = State::StartTag;
            return true;
        }
        return countValue(kMostValueBytes, QStringLiteral("一个属性值"));
    case State::EndTag:
        if (c == '>') {
            m_state = State::Text;
            m_tokenLine = m_line;
            m_tokenBytes = 0;
            return true;
        }
        return countValue(kMostValueBytes, QStringLiteral("一个结束标记"));
    case State::Bang: {
        static const QByteArray comment("--");
        static const QByteArray cdata("[CDATA[");
        // Collected only while it can still become one of the two openings: "[CDA" goes on, the
        // "D" of DOCTYPE is refused at once. It never grows beyond the seven bytes of "[CDATA[".
        m_bang += c;
        if (m_bang == comment) {
            m_state = State::Comment;
        } else if (m_bang == cdata) {
            m_state = State::CData;
        } else if (!comment.startsWith(m_bang) && !cdata.startsWith(m_bang)) {
            // A document type or other declaration: an exchange file never has
            // one, and the reader would hold all of it before saying so.
            return refuse(QStringLiteral("文件含有文档类型定义（DTD）或其他声明，不是交换文件"));
        }
        return true;
    }
    case State::Comment:
    case State::CData:
    case State::Instruction: {
        // Tested before m_last is shifted, while it still holds the two bytes before c. The
        // opening "--" went to m_bang, so the '>' of "<!-->" does not end the comment.
        const bool end = c == '>'
            && (m_state == State::Comment       ? m_last[0] == '-' && m_last[1] == '-'
                : m_state == State::CData       ? m_last[0] == ']' && m_last[1] == ']'
                                                : m_last[1] == '?');
        m_last[0] = m_last[1];
        m_last[1] = c;
        if (end) {
            m_state = State::Text;
            m_tokenLine = m_line;
            m_tokenBytes = 0;
            return true;
        }
        return countValue(kMostValueBytes, m_state == State::Comment ? QStringLiteral("一段注释")
                                               : m_state == State::CData ? QStringLiteral("一段 CDATA 文字")
                                                                         : QStringLiteral("一条处理指令"));
    }
    }
    return true;
}

qint64 BoundedXmlInput::readData(char* data, qint64 maxSize)
{
    if (refused())
        return -1;
    // At the end of the source or on its error, got is 0 or negative; the loop is skipped and the
    // value is passed on.
    const qint64 got = m_source->read(data, maxSize);
    for (qint64 i = 0; i < got; ++i) {
        if (!scan(data[i]))
            return -1;  // nothing more reaches the reader
    }
    return got;
}

}  // namespace qarnet
