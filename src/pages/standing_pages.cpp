// Academician, congress, academic organisation and honour (pages 1, 7, 8, 9).
#include "page_catalogue.h"

namespace qarnet::pages {

using enum InputKind;
using enum Place;
using enum CellKind;
using enum StoredLoad;
using enum Treatment;

// The remark zjzj0105 has no grid column, so a row click fetches it from the table by the selected
// id through storedLoads. Since the update writes this column too, dropping that load would save
// the remark left in the box by an earlier row into the row now selected.
PageDescription academicianPage()
{
    // A code column names the same code set as its list, because a click hands the cell's text to
    // loadListByText, which looks for it in that list. The first name in listFillOrder has a
    // second role: listsNeedFilling looks at this list alone to decide whether the lists still
    // have to be read. A delete needs a selected id and also a text in comZJZJ0101.
    return {
        .page = 1,
        .frameCaption = "院士信息",
        .table = "zjzj01",
        .shape = PageShape::IdList,
        .grid = "MSFlexGrid1",
        .showName = "showZjzj01",
        .insertName = "insZjzj01",
        .updateName = "upZjzj01",
        .deleteName = "delZjzj01",
        .fields = {
            {.name = "comZJZJ0101", .label = "院士名称", .kind = Code, .place = NewRow, .codeSet = "31"},
            {.name = "txtZJZJ0105", .label = "院士名称备注", .maxLength = 15},
            {.name = "txtZJZJ0102", .label = "当选日期", .maxLength = 8},
            {.name = "comZJZJ0103", .label = "所在学部", .kind = Code, .place = NewRow, .codeSet = "43"},
            {.name = "comZJZJ0104", .label = "职务", .kind = Code, .codeSet = "6"},
        },
        .listFillOrder = {"comZJZJ0101", "comZJZJ0103", "comZJZJ0104"},
        .columns = {
            {"院士名称", 2000, CodeCell, "zjzj0101", nullptr, "31", {"comZJZJ0101"}},
            {"当选日期", 1200, TextCell, "zjzj0102", nullptr, nullptr, {"txtZJZJ0102"}},
            {"所在学部", 2000, CodeCell, "zjzj0103", nullptr, "43", {"comZJZJ0103"}},
            {"职务", 2000, CodeCell, "zjzj0104", nullptr, "6", {"comZJZJ0104"}},
        },
        .storedLoads = {{"zjzj0105", "txtZJZJ0105", StoredText}},
        .insertColumns = {
            {"zjzj0101", "comZJZJ0101", CodeOf},
            {"zjzj0102", "txtZJZJ0102", Strip},
            {"zjzj0103", "comZJZJ0103", CodeOf},
            {"zjzj0104", "comZJZJ0104", CodeOf},
            {"zjzj0105", "txtZJZJ0105", Strip},
        },
        .updateColumns = {
            {"zjzj0101", "comZJZJ0101", CodeOf},
            {"zjzj0102", "txtZJZJ0102", Strip},
            {"zjzj0103", "comZJZJ0103", CodeOf},
            {"zjzj0104", "comZJZJ0104", CodeOf},
            {"zjzj0105", "txtZJZJ0105", Strip},
        },
        .deleteNeeds = "comZJZJ0101",
    };
}

// A row click locks the meeting list, so an edit of that row cannot pick another meeting. The
// update still writes zjzj0301, which puts back the code of the entry that the click loaded.
// Calling lockPage(false) releases the list again.
PageDescription congressPage()
{
    // On a click, cells 1 to 3 fill comZJZJ0301, txtZJZJ0302 and comZJZJ0303; after that the two
    // remarks 0306 and 0307 are read from the table. Those texts are assigned by position, so they
    // follow the order of storedLoads.
    return {
        .page = 7,
        .frameCaption = "参加党代会、全国人大、全国政协记载民主党派中央任职情况",
        .table = "zjzj03",
        .shape = PageShape::IdList,
        .grid = "MSFlexGrid6",
        .showName = "showZjzj03",
        .insertName = "insZjzj03",
        .updateName = "upZjzj03",
        .deleteName = "delZjzj03",
        .fields = {
            {.name = "comZJZJ0301", .label = "会议名称", .kind = Code, .place = NewRow, .codeSet = "32"},
            {.name = "txtZJZJ0307", .label = "会议名称备注", .maxLength = 15},
            {.name = "txtZJZJ0302", .label = "届别", .maxLength = 2, .suffix = "（1-2位数字）"},
            {.name = "comZJZJ0303", .label = "职务", .kind = Code, .place = NewRow, .codeSet = "33"},
            {.name = "txtZJZJ0306", .label = "备注", .maxLength = 15},
        },
        .listFillOrder = {"comZJZJ0301", "comZJZJ0303"},
        .columns = {
            {"会议名称", 2000, CodeCell, "zjzj0301", nullptr, "32", {"comZJZJ0301"}},
            {"届别", 1000, TextCell, "zjzj0302", nullptr, nullptr, {"txtZJZJ0302"}},
            {"职务", 3000, CodeCell, "zjzj0303", nullptr, "33", {"comZJZJ0303"}},
        },
        .storedLoads = {
            {"zjzj0306", "txtZJZJ0306", StoredText},
            {"zjzj0307", "txtZJZJ0307", StoredText},
        },
        .lockedByClick = {"comZJZJ0301"},
        .insertColumns = {
            {"ZJZJ0301", "comZJZJ0301", CodeOf},
            {"ZJZJ0302", "txtZJZJ0302", Strip},
            {"ZJZJ0303", "comZJZJ0303", CodeOf},
            {"ZJZJ0306", "txtZJZJ0306", Strip},
            {"ZJZJ0307", "txtZJZJ0307", Strip},
        },
        .updateColumns = {
            {"zjzj0301", "comZJZJ0301", CodeOf},
            {"ZJZJ0302", "txtZJZJ0302", Strip},
            {"ZJZJ0303", "comZJZJ0303", CodeOf},
            {"ZJZJ0306", "txtZJZJ0306", Strip},
            {"ZJZJ0307", "txtZJZJ0307", Strip},
        },
        .deleteNeeds = "comZJZJ0301",
    };
}

// The three grid columns cover the three inputs, so a click needs no second read from the table.
// There is no code list either, and listsNeedFilling answers false at once because listFillOrder
// is empty.
PageDescription academicOrganisationPage()
{
    // With no value left out, the update sets zjzj0402, zjzj0404 and zjzj0409 in this order, and
    // the values of the row condition are bound after them. Deleting is refused while txtZjzj0402
    // is empty, even if a row is selected.
    return {
        .page = 8,
        .frameCaption = "国内外主要学术组织兼职情况（限四项）",
        .table = "zjzj04",
        .shape = PageShape::IdList,
        .grid = "MSFlexGrid7",
        .showName = "showZjzj04",
        .insertName = "insZjzj04",
        .updateName = "upZjzj04",
        .deleteName = "delZjzj04",
        .fields = {
            {.name = "txtZjzj0402", .label = "学术组织名称", .place = NewRow, .maxLength = 30},
            {.name = "txtZjzj0404", .label = "所担任职务", .maxLength = 30},
            {.name = "txtZjzj0409", .label = "参加时间", .maxLength = 8},
        },
        .columns = {
            {"学术组织名称", 2000, TextCell, "ZJZJ0402", nullptr, nullptr, {"txtZjzj0402"}},
            {"职务", 1200, TextCell, "ZJZJ0404", nullptr, nullptr, {"txtZjzj0404"}},
            {"参加时间", 2000, TextCell, "ZJZJ0409", nullptr, nullptr, {"txtZjzj0409"}},
        },
        .insertColumns = {
            {"zjzj0402", "txtZjzj0402", Strip},
            {"zjzj0404", "txtZjzj0404", Strip},
            {"zjzj0409", "txtZjzj0409", Strip},
        },
        .updateColumns = {
            {"zjzj0402", "txtZjzj0402", Strip},
            {"zjzj0404", "txtZjzj0404", Strip},
            {"zjzj0409", "txtZjzj0409", Strip},
        },
        .deleteNeeds = "txtZjzj0402",
    };
}

// The mark column loads no input, yet rowClicked still steps past its cell, so the later ones stay
// aligned: cell 1 goes to comA1404, cell 2 to nothing, cell 3 to txtA1411 and cell 4 to txtA1407.
// The mark's list is then set from the stored column a14f01.
PageDescription honourPage()
{
    // comA1404 is a list of names, not of codes: its entries come from the items here, so it has
    // no place in listFillOrder, and its text itself is saved, with Strip in place of CodeOf. A
    // row click locks it, and a delete needs it to hold a text.
    return {
        .page = 9,
        .frameCaption = "获得成果奖励或荣誉情况",
        .table = "zja14",
        .shape = PageShape::IdList,
        .grid = "MSFlexGrid8",
        .showName = "showZjA14",
        .insertName = "insZjA14",
        .updateName = "upZjA14",
        .deleteName = "delZjA14",
        .fields = {
            {.name = "comA14F01", .label = "奖励或荣誉标识", .kind = Code, .place = NewRow, .codeSet = "35"},
            {.name = "comA1404", .label = "奖励或荣誉名称", .kind = NameList,
             .items = {"中国科学院院士", "中国工程院院士", "全国杰出专业技术人才", "百千万人才工程国家级人选",
                       "国家有突出贡献的中青年专家", "享受国务院政府特殊津贴专家",
                       "Veltra省有突出贡献的中青年专家", "Veltra省优秀专业技术人员"}},
            {.name = "txtA1411", .label = "授予单位", .place = NewRow},
            {.name = "txtA1407", .label = "奖励日期"},
        },
        .listFillOrder = {"comA14F01"},
        // Column 2 is shown only: the click reads the mark from the table.
        .columns = {
            {"奖励或荣誉称号", 3000, TextCell, "a1404", nullptr, nullptr, {"comA1404"}},
            {"标识", 1500, CodeCell, "a14f01", nullptr, "35", {}},
            {"授予单位", 3000, TextCell, "a1411", nullptr, nullptr, {"txtA1411"}},
            {"奖励日期", 1500, TextCell, "a1407", nullptr, nullptr, {"txtA1407"}},
        },
        .storedLoads = {{"a14f01", "comA14F01", StoredCodeText}},
        .lockedByClick = {"comA1404"},
        .insertColumns = {
            {"a14f01", "comA14F01", CodeOf},
            {"a1404", "comA1404", Strip},
            {"a1407", "txtA1407", Strip},
            {"a1411", "txtA1411", Strip},
        },
        .updateColumns = {
            {"a14f01", "comA14F01", CodeOf},
            {"a1404", "comA1404", Strip},
            {"a1407", "txtA1407", Strip},
            {"a1411", "txtA1411", Strip},
        },
        .deleteNeeds = "comA1404",
    };
}

}  // namespace qarnet::pages
