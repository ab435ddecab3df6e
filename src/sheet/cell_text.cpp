/*
 * Escapes text for worksheet XML, either as cell content or as an attribute value. Both entry
 * points share one loop over UTF-16 units, which drops, replaces or escapes them and appends UTF-8
 * bytes to the caller's buffer. What the buffer already holds stays, so markup and text can be
 * appended in turn.
 */
#include "cell_text.h"

namespace qarnet {

namespace {

bool isHex(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool startsEscape(QStringView text, qsizetype i)
{
    // Seven units are needed: for "_x0041_" at i = 0 the closing "_" is at index 6, so the size
    // must be above 6. Testing this first keeps the reads below in range.
    if (i + 6 >= text.size() || text[i + 1] != u'x' || text[i + 6] != u'_')
        return false;
    for (qsizetype k = 2; k < 6; ++k) {
        if (!isHex(text[k + i].unicode()))
            return false;
    }
    return true;
}

void appendUtf8(QByteArray& out, char32_t c)
{
    // The value picks one to four bytes: U+20AC is below 0x10000 and gives E2 82 AC.
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        const char b[2] = {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
        out.append(b, 2);
    } else if (c < 0x10000) {
        const char b[3] = {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
        out.append(b, 3);
    } else {
        const char b[4] = {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)),
                           char(0x80 | (c & 0x3F))};
        out.append(b, 4);
    }
}

// Appends the characters of `text` that XML 1.0 can hold, escaped; `cell`
// adds the cell's own rules (line ends, length, "_xHHHH_").
void appendEscaped(QByteArray& out, QStringView text, bool cell)
{
    // The limit counts units of the source, not escaped bytes: "&" is one unit though it writes
    // five bytes.
    qsizetype size = cell ? std::min(text.size(), kMaxCellText) : text.size();
    if (size < text.size() && size > 0 && QChar::isHighSurrogate(text[size - 1].unicode()))
        --size;  // a character is not cut in half
    for (qsizetype i = 0; i < size; ++i) {
        char16_t u = text[i].unicode();
        if (u == u'\r') {
            // The "\n" that follows is written for the pair; a lone "\r" in a cell becomes "\n"
            // itself.
            if (cell && i + 1 < size && text[i + 1] == u'\n')
                continue;  // "\r\n" is one line end
            u = cell ? u'\n' : u;
        }
        if (u < 0x80) {
            switch (u) {
            case u'&':
                out += "&amp;";
                continue;
            case u'<':
                out += "&lt;";
                continue;
            case u'>':
                out += "&gt;";
                continue;
            case u'"':
                out += "&quot;";
                continue;
            case u'_':
                out += cell && startsEscape(text, i) ? "_x005F_" : "_";
                continue;
            case u'\t':
            case u'\n':
                // XML parsers turn a literal tab or line end in an attribute into a space, so
                // there both go out as character references.
                if (cell)
                    out += char(u);
                else
                    out += u == u'\t' ? "&#9;" : "&#10;";
                continue;
            case u'\r':
                out += "&#13;";
                continue;
            default:
                if (u >= 0x20)
                    out += char(u);
                continue;
            }
        }
        if (u == 0xFFFE || u == 0xFFFF)
            continue;
        if (QChar::isHighSurrogate(u) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(u, text[i + 1].unicode()));
            // The low half is used up here; the next turn would otherwise write it as U+FFFD.
            ++i;
        } else if (QChar::isSurrogate(u)) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
}

}  // namespace

void appendCellText(QByteArray& out, QStringView text)
{
    appendEscaped(out, text, true);
}

void appendAttributeText(QByteArray& out, QStringView text)
{
    appendEscaped(out, text, false);
}

}  // namespace qarnet
