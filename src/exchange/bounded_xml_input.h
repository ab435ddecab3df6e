#pragma once
// The bytes of an exchange file on their way to the XML reader, checked
// against the limits of one element and one value before the reader keeps
// them in memory: a hostile file of 40,000 attributes on one element or of
// one value of a gigabyte is refused early, with its line, at a cost linear
// in its size. The check follows the markup of the bytes (tags, quoted
// values, comments, CDATA sections, processing instructions; a declaration
// such as a document type is refused at once);
// whether the document is well-formed is still the reader's judgement.
#include <QIODevice>
#include <QString>

namespace qarnet {

// Attributes of one element; exchange files carry at most two.
constexpr int kMostAttributes = 64;
// Bytes of one attribute value, one text between tags, one comment, CDATA
// section or processing instruction: 16 MiB.
constexpr qint64 kMostValueBytes = 16 * 1024 * 1024;
// Bytes of one start tag with all its attributes.
constexpr qint64 kMostTagBytes = kMostValueBytes + 64 * 1024;

class BoundedXmlInput : public QIODevice {
public:
    // Reads `source`, which stays owned by the caller and open.
    explicit BoundedXmlInput(QIODevice* source);

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_source->size(); }

    // Whether a limit was passed; then nothing after it is given to the reader.
    bool refused() const { return !m_refusal.isEmpty(); }
    QString refusal() const { return m_refusal; }  // what was passed, in Chinese
    qint64 refusalLine() const { return m_refusalLine; }  // where it began, from 1

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    enum class State { Text, Open, Bang, StartTag, Quoted, EndTag, Comment, CData, Instruction };
    // False when the byte passes a limit.
    bool scan(char byte);
    bool refuse(const QString& what);
    bool countValue(qint64 most, const QString& what);

    QIODevice* m_source;
    State m_state = State::Text;
    qint64 m_line = 1;
    qint64 m_tokenLine = 1;  // the line where the construct being read began
    qint64 m_tokenBytes = 0;  // bytes of the value, text or construct being read
    qint64 m_tagBytes = 0;  // bytes of the start tag being read
    int m_attributes = 0;
    char m_quote = 0;
    QByteArray m_bang;  // what follows "<!" until it tells its kind
    char m_last[2] = {0, 0};  // the two bytes before, for the ends "-->", "]]>", "?>"
    QString m_refusal;
    qint64 m_refusalLine = 0;
};

}  // namespace qarnet
