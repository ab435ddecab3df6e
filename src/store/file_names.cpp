#include "file_names.h"

#include <algorithm>

namespace qarnet {

namespace {

qsizetype utf8Bytes(QStringView text)
{
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < 0x80)
            bytes += 1;
        else if (u < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            bytes += 4;
            ++i;
        } else
            bytes += 3;
    }
    return bytes;
}

// The longest start of `text` that takes at most `most` bytes of UTF-8,
// never ending between the two halves of a surrogate pair.
QString cutToBytes(const QString& text, qsizetype most)
{
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        const qsizetype width = pair ? 2 : 1;
        const qsizetype size = utf8Bytes(QStringView(text).mid(end, width));
        if (bytes + size > most)
            break;
        bytes += size;
        end += width;
    }
    return text.left(end);
}

}  // namespace

QString safeFileName(const QString& text, const QString& prefix, const QString& suffix, int reservedBytes)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString name = text;
    for (QChar& c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || forbidden.contains(c))
            c = QLatin1Char('_');
    }
    if (prefix.isEmpty() && name.startsWith(QLatin1Char('.')))
        name[0] = QLatin1Char('_');
    if (name.isEmpty())
        name = QStringLiteral("_");
    const qsizetype room = kMostFileNameBytes - reservedBytes - utf8Bytes(prefix) - utf8Bytes(suffix);
    return prefix + cutToBytes(name, std::max<qsizetype>(room, 1)) + suffix;
}

bool isPlainFileName(const QString& name)
{
    // Without separators the name is one entry of the folder; two dots inside
    // it ("李..四") name a file there, only "." and ".." themselves name folders.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'))
        && !name.contains(QChar(0));
}

}  // namespace qarnet
