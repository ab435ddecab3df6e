/*
 * Turns a name into its pinyin initials by arithmetic on GBK codes. Each character is encoded to a
 * two-byte code, and a table sorted by code gives the initial of the row it falls in. A character
 * with no such code, or one outside the table, passes through unchanged.
 */
#include "pinyin_initials.h"

#include <QStringEncoder>
#include <array>

namespace qarnet {

namespace {

struct InitialRange {
    int last;  // the highest GBK code of the row; each row starts after the one before
    const char* initial;
};

constexpr int kFirstCode = 0xB0A1;
// Must stay in ascending order, as the first row whose end is not below the code wins: 0xB0C5
// passes 0xB0C4 and gets B. S and Z appear twice because Sh and Zh sit inside their spans.
constexpr std::array<InitialRange, 28> kRanges = {{
    {0xB0C4, "A"},  {0xB2C0, "B"}, {0xB2E4, "C"},  {0xB4ED, "ch"}, {0xB6E9, "D"},
    {0xB7A1, "E"},  {0xB8C0, "F"}, {0xB9FD, "G"},  {0xBBF6, "H"},  {0xBFA5, "J"},
    {0xC0AB, "K"},  {0xC2E7, "L"}, {0xC4C2, "M"},  {0xC5B5, "N"},  {0xC5BD, "O"},
    {0xC6D9, "P"},  {0xC8BA, "Q"}, {0xC8F5, "R"},  {0xC9AE, "S"},  {0xCBB8, "Sh"},
    {0xCBF9, "S"},  {0xCDD9, "T"}, {0xCEF3, "W"},  {0xD1B8, "X"},  {0xD4D0, "Y"},
    {0xD4F9, "Z"},  {0xD7C7, "Zh"}, {0xD7F9, "Z"},
}};

// The two-byte GBK code of a character, or -1 when it has none.
int gbkCode(QChar character)
{
    QStringEncoder encoder("GBK");
    if (!encoder.isValid())
        return -1;
    const QByteArray bytes = encoder.encode(QString(character));
    if (encoder.hasError() || bytes.size() != 2)
        return -1;
    // Without the unsigned casts a byte above 0x7F could sign-extend and spoil the code; 0xB0 and
    // 0xA1 must give 0xB0A1.
    return (static_cast<unsigned char>(bytes.at(0)) << 8) | static_cast<unsigned char>(bytes.at(1));
}

}  // namespace

QString initialOf(QChar character)
{
    const int code = gbkCode(character);
    if (code < kFirstCode)
        return QString(character);
    for (const InitialRange& range : kRanges) {
        if (code <= range.last)
            return QString::fromLatin1(range.initial);
    }
    return QString(character);
}

QString initialsOf(const QString& text)
{
    QString result;
    for (const QChar character : text)
        result += initialOf(character);
    return result;
}

}  // namespace qarnet
