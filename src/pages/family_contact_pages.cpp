// Address (page 2), summary of achievements (page 10) and family (page 11).
#include "page_catalogue.h"

namespace qarnet::pages {

using enum InputKind;
using enum Place;
using enum CellKind;
using enum Treatment;

// With one record per expert there is no row to select, and recordLoads takes the part that
// columns and storedLoads play on list pages. Each of the eight inputs appears once in
// recordLoads, insertColumns and updateColumns; one left out of recordLoads would be saved but not
// shown again.
PageDescription addressPage()
{
    // Three telephone columns differ by their last letter alone: a3707 is the home number, a3707A
    // the office and a3707B the mobile, so check that letter when editing a list.
    // saveOverwritesRecord keeps its default false and deleteReloads its default true, so a delete
    // is followed by a show.
    return {
        .page = 2,
        .frameCaption = "地址通信信息",
        .table = "zja37",
        .shape = PageShape::SingleRecord,
        .showName = "showZjA37",
        .insertName = "insZjA37",
        .updateName = "upZjA37",
        .deleteName = "delZjA37",
        .fields = {
            {.name = "txtA3707B", .label = "手机号码", .place = NewRow, .maxLength = 15},
            {.name = "txtA3707", .label = "住宅电话", .maxLength = 15},
            {.name = "txtA3711", .label = "家庭住址", .place = NewRow},
            {.name = "txtA3714", .label = "住址邮编", .maxLength = 6},
            {.name = "txtA3727", .label = "E-mail地址", .place = NewRow},
            {.name = "txtA3707A", .label = "单位电话", .maxLength = 15},
            {.name = "txtA37F01", .label = "单位地址", .place = NewRow},
            {.name = "txtA37F02", .label = "单位邮编", .maxLength = 6},
        },
        // The e-mail address shows as stored, blanks included.
        .recordLoads = {
            {"a3707", "txtA3707", true},
            {"a3711", "txtA3711", true},
            {"a3714", "txtA3714", true},
            {"a3727", "txtA3727", false},
            {"a37f01", "txtA37F01", true},
            {"a37f02", "txtA37F02", true},
            {"a3707A", "txtA3707A", true},
            {"a3707B", "txtA3707B", true},
        },
        .insertColumns = {
            {"a3707", "txtA3707", Strip},
            {"a3711", "txtA3711", Strip},
            {"a3714", "txtA3714", Strip},
            {"a3727", "txtA3727", Strip},
            {"a37f01", "txtA37F01", Strip},
            {"a37f02", "txtA37F02", Strip},
            {"a3707A", "txtA3707A", Strip},
            {"a3707B", "txtA3707B", Strip},
        },
        .updateColumns = {
            {"a3707", "txtA3707", Strip},
            {"a3711", "txtA3711", Strip},
            {"a3714", "txtA3714", Strip},
            {"a3727", "txtA3727", Strip},
            {"a37f01", "txtA37F01", Strip},
            {"a37f02", "txtA37F02", Strip},
            {"a3707A", "txtA3707A", Strip},
            {"a3707B", "txtA3707B", Strip},
        },
    };
}

// Differs from the address page in two flags. With saveOverwritesRecord, an Add for an expert who
// already has a record rewrites it, so two Adds leave one record; with deleteReloads false, a
// delete just empties the inputs.
PageDescription achievementSummaryPage()
{
    // The two limits work differently: hintLength only counts, so the box itself takes a text of
    // 520 characters, while maxLength stops txtZJZJ0202 at 50. zjzj0201 loads untrimmed, which
    // keeps leading blanks in the summary. The names txtZjzj0201 and txtZJZJ0202 differ in letter
    // case, and each list has to repeat them exactly.
    return {
        .page = 10,
        .frameCaption = "主要业绩简述（限500字）",
        .table = "zjzj02",
        .shape = PageShape::SingleRecord,
        .showName = "showZjzj02",
        .insertName = "insZjzj02",
        .updateName = "upZjzj02",
        .deleteName = "delZjzj02",
        .fields = {
            {.name = "txtZjzj0201",
             .label = "主要业绩:\n请对专家的主要工作经历、学术水平以及业绩贡献进行综合评价（字数限制在500汉字内）。"
                      "不要将发表论文和获奖等情况简单罗列。",
             .kind = RichText, .place = FullRow, .labelName = "Label91", .hintLength = 500},
            {.name = "txtZJZJ0202", .label = "目前研究方向", .place = FullRow, .maxLength = 50},
        },
        .recordLoads = {
            {"zjzj0201", "txtZjzj0201", false},
            {"zjzj0202", "txtZJZJ0202", true},
        },
        .saveOverwritesRecord = true,
        .deleteReloads = false,
        // Both texts are stored as typed, commas and quotes included.
        .insertColumns = {
            {"zjzj0201", "txtZjzj0201", AsTyped},
            {"zjzj0202", "txtZJZJ0202", AsTyped},
        },
        .updateColumns = {
            {"zjzj0201", "txtZjzj0201", AsTyped},
            {"zjzj0202", "txtZJZJ0202", AsTyped},
        },
    };
}

// A row is found by the expert's key and the typed number in a36f01, not by an id. The number is
// thus written on insert alone, and giving a member another number through this page takes a
// delete and a new insert.
PageDescription familyPage()
{
    // The six grid columns fill all six inputs, so storedLoads stays empty. comA3604 and comA3627
    // are found by their text, which needs code sets 13 and 4 to be the same in fields and
    // columns. maxLength 2 caps the number at 99, and an empty txtA36F01 stops the delete, as no
    // row could be identified without it.
    return {
        .page = 11,
        .frameCaption = "家庭成员情况",
        .table = "zja36",
        .shape = PageShape::SequenceList,
        .grid = "MSFlexGrid9",
        .showName = "showZjA36",
        .insertName = "insZjA36",
        .updateName = "upZjA36",
        .deleteName = "delZjA36",
        .fields = {
            {.name = "txtA36F01", .label = "序号", .place = NewRow, .maxLength = 2, .suffix = "（1-2位数字）"},
            {.name = "txtA3601", .label = "姓名", .maxLength = 15},
            {.name = "comA3604", .label = "与本人关系", .kind = Code, .codeSet = "13"},
            {.name = "txtA3607", .label = "出生日期", .place = NewRow, .maxLength = 8},
            {.name = "comA3627", .label = "政治面貌", .kind = Code, .codeSet = "4"},
            {.name = "txtA3611", .label = "工作单位及职务", .maxLength = 35},
        },
        .listFillOrder = {"comA3604", "comA3627"},
        .columns = {
            {"序号", 500, TextCell, "A36F01", nullptr, nullptr, {"txtA36F01"}},
            {"姓名", 1600, TextCell, "A3601", nullptr, nullptr, {"txtA3601"}},
            {"与本人关系", 1200, CodeCell, "A3604", nullptr, "13", {"comA3604"}},
            {"出生日期", 1200, TextCell, "A3607", nullptr, nullptr, {"txtA3607"}},
            {"政治面貌", 1200, CodeCell, "A3627", nullptr, "4", {"comA3627"}},
            {"工作单位及职务", 3000, TextCell, "A3611", nullptr, nullptr, {"txtA3611"}},
        },
        .sequenceColumn = "a36f01",
        .sequenceField = "txtA36F01",
        .insertColumns = {
            {"A3601", "txtA3601", Strip},
            {"A3604", "comA3604", CodeOf},
            {"A3607", "txtA3607", Strip},
            {"A3611", "txtA3611", Strip},
            {"A3627", "comA3627", CodeOf},
            {"A36F01", "txtA36F01", Strip},
        },
        // The update writes the texts as typed (commas kept) and never the number.
        .updateColumns = {
            {"A3601", "txtA3601", AsTyped},
            {"A3604", "comA3604", CodeOf},
            {"A3607", "txtA3607", AsTyped},
            {"A3611", "txtA3611", AsTyped},
            {"A3627", "comA3627", CodeOf},
        },
        .deleteNeeds = "txtA36F01",
    };
}

}  // namespace qarnet::pages
