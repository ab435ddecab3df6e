/*
 * Defines the column order of both reports once, so that headings and cells line up wherever they
 * are shown. Nothing ties the lists together but their order: a new column has to be added to the
 * headings and to the cells at the same position.
 */
#include "report_rows.h"

namespace qarnet::quality {

QStringList findingHeadings()
{
    return {QStringLiteral("专家编号"), QStringLiteral("姓名"), QStringLiteral("报送单位"), QStringLiteral("页"),
            QStringLiteral("记录"),     QStringLiteral("项目"), QStringLiteral("值"),       QStringLiteral("问题")};
}

QString findingCell(const Finding& finding, int column)
{
    switch (column) {
    case 0: return QString::number(finding.expertKey);
    case 1: return finding.name;
    case 2: return finding.unit;
    case 3: return finding.pageCaption;
    case 4: return finding.row;
    case 5: return finding.field;
    case 6: return finding.value;
    case 7: return finding.problem;
    }
    // An index outside 0 to 7 gives an empty cell rather than an error.
    return QString();
}

QStringList findingCells(const Finding& finding)
{
    QStringList cells;
    // The 8 repeats the number of findingHeadings() entries and of cases in findingCell; all three
    // must agree.
    for (int column = 0; column < 8; ++column)
        cells << findingCell(finding, column);
    return cells;
}

QStringList duplicateHeadings()
{
    return {QStringLiteral("组"),     QStringLiteral("依据"),     QStringLiteral("相同内容"), QStringLiteral("专家编号"),
            QStringLiteral("姓名"),   QStringLiteral("报送单位"), QStringLiteral("证件号码"), QStringLiteral("出生日期"),
            QStringLiteral("子记录数"), QStringLiteral("最后填报时间")};
}

QStringList duplicateCells(int groupNumber, const DuplicateGroup& group, const DuplicateMember& member)
{
    return {QString::number(groupNumber), basisText(group.basis), group.sharedValue, QString::number(member.expertKey),
            member.name, member.unit, member.idNumber, member.birthDate, QString::number(member.subRecords),
            member.lastFilled};
}

QString oneLine(const QString& text, int limit)
{
    QString line;
    // Replaces character by character, so "\r\n" becomes two spaces and the length is unchanged.
    for (const QChar c : text)
        line += c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
            ? QLatin1Char(' ')
            : c;
    // The ellipsis comes on top of the limit: with 60, a text of 75 characters becomes 61, and one
    // of exactly 60 stays whole.
    if (line.size() > limit)
        line = line.left(limit) + QStringLiteral("…");
    return line;
}

}  // namespace qarnet::quality
