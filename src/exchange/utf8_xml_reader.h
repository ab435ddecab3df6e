#pragma once
// A streaming reader of XML 1.0 for the import, working on the UTF-8 bytes of
// the file in chunks: elements with their attributes, the values as UTF-8
// (references replaced, white space of values normalized as XML says), held
// once; text, comments, CDATA sections and processing instructions are
// checked and passed over. It judges whether the document is well-formed and
// keeps it within limits chosen for exchange files: a hostile file of 40,000
// attributes on one element, of one value of a gigabyte or of elements nested
// millions deep is refused early, with its line, at a cost linear in its
// size. A document type declaration is refused at once (no entity but the
// five of XML is ever expanded). A file in another encoding that declares it
// (GBK, GB18030, UTF-16 with its byte order mark, ...) is read through a
// decoder into UTF-8 first.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <array>
#include <memory>

class QIODevice;

namespace qarnet {

class Utf8XmlSource;

// Attributes of one element; exchange files carry at most two.
constexpr int kMostAttributes = 64;
// Bytes of one attribute value, one text between tags, one comment, CDATA
// section or processing instruction, one end tag: 16 MiB.
constexpr qint64 kMostValueBytes = 16 * 1024 * 1024;
// Bytes of one start tag with all its attributes.
constexpr qint64 kMostTagBytes = kMostValueBytes + 64 * 1024;
// Bytes of one element, attribute, entity or processing instruction name.
constexpr int kMostNameBytes = 1024;
// Elements open at once; exchange files nest five deep.
constexpr int kDeepestNesting = 1000;

class Utf8XmlReader {
public:
    enum Token { StartElement, EndElement, EndDocument, Invalid };
    enum class Failure {
        None,
        NotWellFormed,  // the document breaks a rule of XML (reason())
        Refused,        // beyond a limit, a document type declaration, an unknown encoding (reason())
        UnknownEntity,  // a reference to an entity XML does not define (entityName())
    };

    // Reads `file`, which stays owned by the caller and open.
    explicit Utf8XmlReader(QIODevice* file);
    ~Utf8XmlReader();
    Utf8XmlReader(const Utf8XmlReader&) = delete;
    Utf8XmlReader& operator=(const Utf8XmlReader&) = delete;

    // The next element start or end, the end of the document, or Invalid
    // (and Invalid from then on). An empty element gives its start and end.
    Token readNext();

    // The element started or ended, as UTF-8.
    QByteArrayView name() const { return m_names.isEmpty() ? QByteArrayView() : QByteArrayView(m_names.last()); }
    // The line (from 1) where the current start or end tag begins.
    qint64 lineNumber() const { return m_tokenLine; }

    // The attributes of the element just started, in the order of the file.
    qsizetype attributeCount() const { return m_attributeCount; }
    QByteArrayView attributeName(qsizetype i) const { return m_attributes.at(i).name; }
    // The value as UTF-8, never a null array (an empty value is empty).
    const QByteArray& attributeValue(qsizetype i) const { return m_attributes.at(i).value; }
    // The value moved out of the reader, which keeps no copy.
    QByteArray takeAttributeValue(qsizetype i) { return std::move(m_attributes[i].value); }

    Failure failure() const { return m_failure; }
    QString reason() const { return m_reason; }          // in Chinese
    QByteArray entityName() const { return m_entity; }   // the name of an unknown entity, UTF-8
    qint64 failureLine() const { return m_failureLine; }  // from 1

private:
    struct Attribute {
        QByteArray name;
        QByteArray value;
    };
    enum class Place { Prolog, Content, Epilog };

    // Input.
    bool fill();
    bool ensure(qsizetype bytes);
    qint64 offset() const { return m_consumed + (m_p - m_buffer.get()); }
    int peek() { return m_p < m_end || fill() ? static_cast<unsigned char>(*m_p) : -1; }
    bool startsWith(QByteArrayView text);
    void newline(char byte);

    // Failures: all give false, so that a parse returns at once.
    bool fail(Failure kind, const QString& reason, qint64 line);
    bool notWellFormed(const QString& reason);
    bool refuse(const QString& reason, qint64 line);
    bool unexpectedEnd();
    bool unexpected(const QString& reason);
    bool badCharacterAt();
    bool unknownEntity(const QByteArray& name);
    bool overLimit(qint64 start, qint64 most, const QString& what, qint64 line);

    // Pieces of the grammar.
    bool nextCharacter(char32_t* c, int* length);
    bool readName(QByteArray* name);
    bool skipSpace(bool* skipped, qint64 start, qint64 most, const QString& what, qint64 line);
    bool readReference(QByteArray* into);
    bool readStartTag();
    bool readAttributeValue(Attribute& attribute, qint64 tagStart);
    bool readEndTag();
    bool readText(bool inContent);
    int xmlCharacterLength();
    bool takeCharacter(QByteArray* into);
    bool skipMarkup(QByteArrayView terminator, QByteArrayView forbidden, const std::array<bool, 128>& plain, qint64 start,
                    const QString& what);
    bool readComment();
    bool readCData();
    bool readInstruction(bool atStart);
    bool readDeclaration(qint64 start);
    bool readMarkupAfterBang(bool inContent);

    std::unique_ptr<Utf8XmlSource> m_source;
    std::unique_ptr<char[]> m_buffer;
    const char* m_p = nullptr;
    const char* m_end = nullptr;
    qint64 m_consumed = 0;  // bytes before the buffer's start
    bool m_atEnd = false;
    qint64 m_line = 1;
    qint64 m_tokenLine = 1;

    Place m_place = Place::Prolog;
    bool m_pendingEnd = false;  // an empty element's end comes next
    bool m_popBeforeNext = false;  // the element just ended is closed at the next read
    QList<QByteArray> m_names;  // open elements
    QList<Attribute> m_attributes;
    qsizetype m_attributeCount = 0;

    Failure m_failure = Failure::None;
    QString m_reason;
    QByteArray m_entity;
    qint64 m_failureLine = 0;
};

}  // namespace qarnet
