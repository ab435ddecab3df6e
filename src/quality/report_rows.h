#pragma once
// The findings and the duplicate groups as rows of text, in one column
// order for the window, the saved files and qarnet-cli.
#include <QStringList>
#include <vector>

#include "duplicate_finder.h"
#include "finding.h"

namespace qarnet::quality {

// 专家编号, 姓名, 报送单位, 页, 记录, 项目, 值, 问题
QStringList findingHeadings();
QStringList findingCells(const Finding& finding);
// One of them, by its index in the headings.
QString findingCell(const Finding& finding, int column);

// 组, 依据, 相同内容, 专家编号, 姓名, 报送单位, 证件号码, 出生日期, 子记录数, 最后填报时间
QStringList duplicateHeadings();
// One row per member of the group numbered `groupNumber` (from 1).
QStringList duplicateCells(int groupNumber, const DuplicateGroup& group, const DuplicateMember& member);

// A cell on one line of a terminal: line breaks and tabs become spaces and a
// long text is cut after `limit` characters with "…".
QString oneLine(const QString& text, int limit = 60);

}  // namespace qarnet::quality
