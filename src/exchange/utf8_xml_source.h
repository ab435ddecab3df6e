#pragma once
// The bytes of an XML file as UTF-8, for the XML reader. A file in UTF-8
// (with or without its byte order mark) is passed on as it is; a file in
// UTF-16 or UTF-32 (told by its byte order mark or its first character), or
// one whose XML declaration names another encoding (GBK, GB18030, Big5,
// ISO-8859-1, ...), is decoded chunk by chunk and passed on as UTF-8. Bytes
// that are no character of that encoding reach the reader as U+0000, which
// it refuses with its line.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <optional>

class QIODevice;

namespace qarnet {

class Utf8XmlSource {
public:
    // Reads `file`, which stays owned by the caller and open.
    explicit Utf8XmlSource(QIODevice* file) : m_file(file) {}

    // Up to `most` bytes of UTF-8 into `data`: how many, 0 at the end of the
    // file, -1 when it cannot be read (failure()).
    qint64 read(char* data, qint64 most);
    // Why the file cannot be read, in Chinese.
    const QString& failure() const { return m_failure; }

    // The encoding decoded into UTF-8, empty for a file in UTF-8.
    const QString& decodedEncoding() const { return m_encoding; }
    // The empty text when `name`, the encoding the XML declaration names, is
    // the one the file is read in; otherwise why not, in Chinese.
    QString checkDeclaredEncoding(QByteArrayView name) const;

private:
    enum class Kind { Utf8, Utf16, Utf32, Declared };
    bool start();
    qint64 readRaw(char* data, qint64 most);
    bool decodeMore();

    QIODevice* m_file;
    bool m_started = false;
    Kind m_kind = Kind::Utf8;
    bool m_utf8Mark = false;
    QString m_encoding;
    std::optional<QStringDecoder> m_decoder;
    QByteArray m_pending;       // bytes of the file read ahead to tell its encoding
    qsizetype m_pendingAt = 0;  // the first of them not yet passed on
    QByteArray m_decoded;       // UTF-8 decoded and not yet passed on
    qsizetype m_decodedAt = 0;
    char16_t m_carried = 0;     // a first half of a surrogate pair whose second half is still to come
    QString m_failure;
};

}  // namespace qarnet
