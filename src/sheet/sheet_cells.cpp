/*
 * Translates between cell addresses as people write them and (row, column) pairs counted from 1,
 * and looks up cell values by either form. Ranges are parsed through addresses and addresses
 * through column letters, so a bad letter or row makes the whole text fail.
 */
#include "sheet_cells.h"

#include <QtGlobal>

#include <algorithm>

namespace qarnet {

int columnNumber(QStringView letters)
{
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int column = 0;
    for (QChar c : letters) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return 0;
        // "AB" gives 1 * 26 + 2 = 28.
        column = column * 26 + (u - u'A' + 1);
    }
    return column;
}

QString columnLetters(int column)
{
    QString letters;
    while (column > 0) {
        // The letters stand for 1 to 26 with no zero, hence the minus one: 52 gives Z and leaves
        // 1, so "AZ". A column below 1 gives an empty text.
        const int digit = (column - 1) % 26;
        letters.prepend(QChar(u'A' + digit));
        column = (column - 1) / 26;
    }
    return letters;
}

std::optional<std::pair<int, int>> parseCellAddress(QStringView address)
{
    qsizetype split = 0;
    while (split < address.size() && address[split].isLetter())
        ++split;
    const int column = columnNumber(address.left(split));
    bool ok = false;
    const int row = address.mid(split).toInt(&ok);
    // toInt() accepts a sign, so "K+6" is turned away by the last test and "K-6" as a row below 1.
    if (column == 0 || !ok || row < 1 || address.mid(split).startsWith(u'+'))
        return std::nullopt;
    return std::make_pair(row, column);
}

std::optional<CellRange> parseCellRange(QStringView range)
{
    const qsizetype colon = range.indexOf(u':');
    const auto first = parseCellAddress(colon < 0 ? range : range.left(colon));
    const auto last = colon < 0 ? first : parseCellAddress(range.mid(colon + 1));
    if (!first || !last)
        return std::nullopt;
    // The corners may come in any order: "Y25:T19" also becomes rows 19 to 25, columns 20 to 25.
    return CellRange{std::min(first->first, last->first), std::min(first->second, last->second),
                     std::max(first->first, last->first), std::max(first->second, last->second)};
}

void SheetCells::set(QStringView address, const SheetValue& value)
{
    const auto cell = parseCellAddress(address);
    // A bad address stops a debug build; in a release build the value is dropped.
    Q_ASSERT(cell);
    if (cell)
        set(cell->first, cell->second, value);
}

const SheetValue* SheetCells::find(int row, int column) const
{
    const auto found = m_cells.find({row, column});
    return found == m_cells.end() ? nullptr : &found->second;
}

const SheetValue* SheetCells::find(QStringView address) const
{
    const auto cell = parseCellAddress(address);
    return cell ? find(cell->first, cell->second) : nullptr;
}

}  // namespace qarnet
