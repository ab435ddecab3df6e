#pragma once
// The bytes of a file being made, appended to at the cost of a copy: room is
// made by doubling, and an append neither detaches, nor ends the text with a
// terminator, nor checks more than the room.
#include <QByteArray>
#include <QByteArrayView>
#include <algorithm>
#include <cstring>

namespace qarnet {

class ByteOutput {
public:
    explicit ByteOutput(qsizetype room = 0) { m_bytes.resize(std::max<qsizetype>(room, 64)); }

    qsizetype size() const { return m_size; }
    QByteArrayView view() const { return QByteArrayView(m_bytes.constData(), m_size); }
    QByteArray toByteArray() const { return QByteArray(m_bytes.constData(), m_size); }
    void clear() { m_size = 0; }  // keeps its room

    // Where up to `most` further bytes may be written; `commit` then takes
    // those written up to `end`.
    char* room(qsizetype most)
    {
        if (m_bytes.size() - m_size < most)
            m_bytes.resize(std::max(m_size + most, 2 * m_bytes.size()));
        return m_bytes.data() + m_size;
    }
    void commit(const char* end) { m_size = end - m_bytes.constData(); }

    void append(const char* bytes, qsizetype size)
    {
        char* at = room(size);
        std::memcpy(at, bytes, size_t(size));
        m_size += size;
    }
    void append(QByteArrayView bytes) { append(bytes.data(), bytes.size()); }

private:
    QByteArray m_bytes;  // its size is the room
    qsizetype m_size = 0;
};

}  // namespace qarnet
