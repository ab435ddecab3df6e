// Research project, academic conference and achievement (pages 12 to 14).
// Every column is shown, so a row click takes all inputs from the grid.
#include "page_catalogue.h"

namespace qarnet::pages {

using enum Place;
using enum CellKind;
using enum Treatment;

// Pure data, tied together by names. The last entry of a grid column lists the inputs a row click
// fills; an insert or update entry gives the table column first, then the input read for it. Input
// names are matched case-sensitively, so "Xmmc" is the input and "xmmc" the column: a misspelt
// input would be read as an empty text without any message. The members must also keep the order
// in which PageDescription declares them, as C++ demands of designated initialisers.
PageDescription researchProjectPage()
{
    // For the amount jf the suffix is shown behind the box, while the unit goes into the message
    // of refusalOfNumber. Its initial "0" is set when the box is created; clear() empties the box
    // and does not bring the "0" back. With deleteNeedsPositiveId a delete goes ahead for a
    // selected id such as "12" but is refused for "0" or a text that is no number.
    return {
        .page = 12,
        .frameCaption = "承担主要科研项目课题(限十项)",
        .table = "tbl_cdkyxm",
        .shape = PageShape::IdList,
        .grid = "MSFlexGrid10",
        .showName = "show_tbl_cdkyxm",
        .insertName = "ins_tbl_cdkyxm",
        .updateName = "up_Tblcdkyxm",
        .deleteName = "del_tbl_cdkyxm",
        .fields = {
            {.name = "Xmmc", .label = "项目名称", .place = NewRow, .maxLength = 200},
            {.name = "Xmbh", .label = "项目编号", .maxLength = 15},
            {.name = "xmly", .label = "项目来源", .place = NewRow, .maxLength = 100},
            {.name = "kssj", .label = "开始时间", .maxLength = 15},
            {.name = "jzsj", .label = "截止时间", .maxLength = 8},
            {.name = "jf", .label = "经费", .place = NewRow, .maxLength = 6, .suffix = "(万元)", .unit = "万元",
             .initialText = "0"},
            {.name = "px", .label = "排序", .maxLength = 2, .suffix = "（1-2位数字）"},
        },
        .columns = {
            {"项目名称", 3000, TextCell, "xmmc", nullptr, nullptr, {"Xmmc"}},
            {"项目编号", 1200, TextCell, "xmbh", nullptr, nullptr, {"Xmbh"}},
            {"项目来源", 1500, TextCell, "xmly", nullptr, nullptr, {"xmly"}},
            {"项目开始时间", 1500, TextCell, "kssj", nullptr, nullptr, {"kssj"}},
            {"项目结束时间", 1500, TextCell, "jzsj", nullptr, nullptr, {"jzsj"}},
            {"经费(万元)", 1500, NumberCell, "jf", nullptr, nullptr, {"jf"}},
            {"排序", 600, TextCell, "px", nullptr, nullptr, {"px"}},
        },
        // The start and the order are digits checked before the save: the
        // insert takes them as typed; the update strips the start.
        .insertColumns = {
            {"xmmc", "Xmmc", Strip},
            {"xmbh", "Xmbh", Strip},
            {"xmly", "xmly", Strip},
            {"kssj", "kssj", AsTyped},
            {"jzsj", "jzsj", Strip},
            {"jf", "jf", AsNumber},
            {"px", "px", AsTyped},
        },
        .updateColumns = {
            {"xmmc", "Xmmc", Strip},
            {"xmbh", "Xmbh", Strip},
            {"xmly", "xmly", Strip},
            {"kssj", "kssj", Strip},
            {"jzsj", "jzsj", Strip},
            {"jf", "jf", AsNumber},
            {"px", "px", AsTyped},
        },
        .deleteNeedsPositiveId = true,
    };
}

// Grid captions and input labels may differ, as with the meeting's name here, because a click
// follows the input name and not the caption. The order of the columns does matter: rowClicked
// takes cell 0 as the id, then cell 1 for Hymc, 2 for Zbdw, 3 for Jbdd and 4 for Jbsj.
PageDescription conferencePage()
{
    // The length limits hold for typing. If a stored time has 10 characters, setInputText raises
    // the limit of Jbsj from 8 to 10 for that row, so saving it again does not cut it.
    return {
        .page = 13,
        .frameCaption = "参加国内外重要学术会议情况",
        .table = "tbl_xshy",
        .shape = PageShape::IdList,
        .grid = "MSFlexGrid11",
        .showName = "show_tblXshy",
        .insertName = "ins_tblXshy",
        .updateName = "up_tblXshy",
        .deleteName = "del_tblXshy",
        .fields = {
            {.name = "Hymc", .label = "学术会议名称", .place = NewRow, .maxLength = 200},
            {.name = "Zbdw", .label = "主办单位", .maxLength = 50},
            {.name = "Jbdd", .label = "地点", .place = NewRow, .maxLength = 50},
            {.name = "Jbsj", .label = "时间", .maxLength = 8},
        },
        .columns = {
            {"会议名称", 3000, TextCell, "hymc", nullptr, nullptr, {"Hymc"}},
            {"主办单位", 2500, TextCell, "zbdw", nullptr, nullptr, {"Zbdw"}},
            {"地点", 2000, TextCell, "jbdd", nullptr, nullptr, {"Jbdd"}},
            {"时间", 1500, TextCell, "jbsj", nullptr, nullptr, {"Jbsj"}},
        },
        .insertColumns = {
            {"hymc", "Hymc", Strip},
            {"zbdw", "Zbdw", Strip},
            {"jbdd", "Jbdd", Strip},
            {"jbsj", "Jbsj", Strip},
        },
        .updateColumns = {
            {"hymc", "Hymc", Strip},
            {"zbdw", "Zbdw", Strip},
            {"jbdd", "Jbdd", Strip},
            {"jbsj", "Jbsj", Strip},
        },
        .deleteNeedsPositiveId = true,
    };
}

// Two inputs are named differently from their columns: yxhslqk is written to yxsl and cjpx to px.
// The pairs must agree between the grid columns and both write lists, or a row would be loaded
// from one column and saved to another.
PageDescription achievementPage()
{
    // When no value is left out, the insert names the expert column, then cjmc, rddw, rdsj, yxsl
    // and px, with six question marks in that order.
    return {
        .page = 14,
        .frameCaption = "取得的代表性成就",
        .table = "tbl_cj",
        .shape = PageShape::IdList,
        .grid = "MSFlexGrid12",
        .showName = "show_tblcj",
        .insertName = "ins_tblcj",
        .updateName = "up_tblcj",
        .deleteName = "del_tblcj",
        .fields = {
            {.name = "cjmc", .label = "成就名称", .place = NewRow, .maxLength = 200},
            {.name = "rddw", .label = "认定或出版发表单位", .maxLength = 200},
            {.name = "rdsj", .label = "时间", .place = NewRow, .maxLength = 8},
            {.name = "yxhslqk", .label = "影响或收录情况", .maxLength = 15},
            {.name = "cjpx", .label = "排名", .maxLength = 2, .suffix = "(1-2位数字)"},
        },
        .columns = {
            {"名称", 3000, TextCell, "cjmc", nullptr, nullptr, {"cjmc"}},
            {"认定或出版发表单位", 2500, TextCell, "rddw", nullptr, nullptr, {"rddw"}},
            {"时间", 2000, TextCell, "rdsj", nullptr, nullptr, {"rdsj"}},
            {"影响或收录情况", 1500, TextCell, "yxsl", nullptr, nullptr, {"yxhslqk"}},
            {"排名", 1500, TextCell, "px", nullptr, nullptr, {"cjpx"}},
        },
        .insertColumns = {
            {"cjmc", "cjmc", Strip},
            {"rddw", "rddw", Strip},
            {"rdsj", "rdsj", Strip},
            {"yxsl", "yxhslqk", Strip},
            {"px", "cjpx", Strip},
        },
        .updateColumns = {
            {"cjmc", "cjmc", Strip},
            {"rddw", "rddw", Strip},
            {"rdsj", "rdsj", Strip},
            {"yxsl", "yxhslqk", Strip},
            {"px", "cjpx", Strip},
        },
        .deleteNeedsPositiveId = true,
    };
}

}  // namespace qarnet::pages
