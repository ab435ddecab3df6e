// Education, training, professional title and administrative post (pages 3 to 6).
#include "page_catalogue.h"

namespace qarnet::pages {

using enum InputKind;
using enum Place;
using enum CellKind;
using enum StoredLoad;
using enum Treatment;

// Names tie the parts of a description together: an input named in columns, storedLoads or a write
// list has to match its entry in fields letter for letter, since fieldDescription compares with
// strcmp. A new input therefore needs an entry in fields, one in columns or storedLoads, and one
// in each write list.
PageDescription educationPage()
{
    // The order of fields sets the form: txtA0804 opens a row, txtA0807 shares its cell, comA0801
    // takes the next cell with chkA08F01 beside it, and comA0837 starts the second row. A start of
    // 2001.09 and an end of 2005.07 show as 2001.09-2005.07; a click splits that at the first "-",
    // so the start may hold no "-" of its own. The columns for 学历 and 学位 use code sets 8 and 9
    // like their lists, because the click finds an item by its text. comA0831 and the two flags
    // are not in the grid, hence storedLoads.
    return {
        .page = 3,
        .frameCaption = "学习简历(从大专填起)",
        .table = "zja08",
        .shape = PageShape::IdList,
        .grid = "MSFlexGrid2",
        .showName = "showZjA08",
        .insertName = "insZjA08",
        .updateName = "upZjA08",
        .deleteName = "delZjA08",
        .fields = {
            {.name = "txtA0804", .label = "起止年月", .place = NewRow},
            {.name = "txtA0807", .label = "-", .place = SameCell},
            {.name = "comA0801", .label = "学历", .kind = Code, .codeSet = "8"},
            {.name = "chkA08F01", .label = "最高学历标识", .kind = Flag, .place = SameCell},
            {.name = "comA0837", .label = "学位", .kind = Code, .place = NewRow, .codeSet = "9"},
            {.name = "chkA08F02", .label = "最高学位标识", .kind = Flag, .place = SameCell},
            {.name = "comA0831", .label = "学习完成情况", .kind = Code, .codeSet = "21"},
            {.name = "txtA0814", .label = "毕业学校及专业", .place = FullRow},
        },
        .listFillOrder = {"comA0837", "comA0801", "comA0831"},
        .columns = {
            {"起止年月", 2000, PeriodCell, "a0804", "a0807", nullptr, {"txtA0804", "txtA0807"}},
            {"学历", 1200, CodeCell, "a0801", nullptr, "8", {"comA0801"}},
            {"学位", 2000, CodeCell, "a0837", nullptr, "9", {"comA0837"}},
            {"毕业学校及专业", 2000, TextCell, "a0814", nullptr, nullptr, {"txtA0814"}},
        },
        .storedLoads = {
            {"a0831", "comA0831", StoredCodeText},
            {"a08f01", "chkA08F01", StoredFlag},
            {"a08f02", "chkA08F02", StoredFlag},
        },
        // An unticked flag stays null on insert; the update writes "0".
        .insertColumns = {
            {"A0837", "comA0837", CodeOf},
            {"A0804", "txtA0804", TrimStrip},
            {"A0807", "txtA0807", TrimStrip},
            {"A0814", "txtA0814", TrimStrip},
            {"A0831", "comA0831", CodeOf},
            {"A08F01", "chkA08F01", FlagOrAbsent},
            {"A08F02", "chkA08F02", FlagOrAbsent},
            {"A0801", "comA0801", CodeOf},
        },
        // The school keeps its commas on update; the dates keep their blanks.
        .updateColumns = {
            {"a0837", "comA0837", CodeOf},
            {"a0801", "comA0801", CodeOf},
            {"a0804", "txtA0804", Strip},
            {"a0807", "txtA0807", Strip},
            {"a0814", "txtA0814", Trim},
            {"a0831", "comA0831", CodeOf},
            {"a08f01", "chkA08F01", FlagDigit},
            {"a08f02", "chkA08F02", FlagDigit},
        },
        .deleteNeeds = "comA0801",
    };
}

// Has no storedLoads, since the four grid columns already reach all five inputs: the period cell
// fills two boxes and the others one each. An input added without a column would not be filled by
// a row click unless storedLoads names it.
PageDescription trainingPage()
{
    // The write lists pair column and input inside each entry, so a1114 standing before a1111 in
    // the update does not change which value goes where. Widths are in twips, 1440 to the inch:
    // 2000 is about 1.4 inches. An empty txtA1114 stops the delete.
    return {
        .page = 4,
        .frameCaption = "培训",
        .table = "zja11",
        .shape = PageShape::IdList,
        .grid = "MSFlexGrid3",
        .showName = "showZjA11",
        .insertName = "insZjA11",
        .updateName = "upZjA11",
        .deleteName = "delZjA11",
        .fields = {
            {.name = "txtA1107", .label = "起止年月", .place = NewRow},
            {.name = "txtA1111", .label = "-", .place = SameCell},
            {.name = "txtA1114", .label = "培训主办单位"},
            {.name = "txtA1131", .label = "培训内容", .place = NewRow},
            {.name = "comA1134", .label = "培训类别", .kind = Code, .codeSet = "28"},
        },
        .listFillOrder = {"comA1134"},
        .columns = {
            {"起止年月", 2000, PeriodCell, "a1107", "a1111", nullptr, {"txtA1107", "txtA1111"}},
            {"培训主办单位", 2500, TextCell, "a1114", nullptr, nullptr, {"txtA1114"}},
            {"培训内容", 2000, TextCell, "a1131", nullptr, nullptr, {"txtA1131"}},
            {"培训班类别", 2000, CodeCell, "a1134", nullptr, "28", {"comA1134"}},
        },
        .insertColumns = {
            {"a1107", "txtA1107", Strip},
            {"a1111", "txtA1111", Strip},
            {"a1114", "txtA1114", Strip},
            {"a1131", "txtA1131", Strip},
            {"a1134", "comA1134", CodeOf},
        },
        .updateColumns = {
            {"a1107", "txtA1107", Strip},
            {"a1114", "txtA1114", Strip},
            {"a1111", "txtA1111", Strip},
            {"a1131", "txtA1131", Strip},
            {"a1134", "comA1134", CodeOf},
        },
        .deleteNeeds = "txtA1114",
    };
}

// Keeps a title twice, as a code in a0601 and as text in a0613. The text box is disabled and
// filled from comA0601, so the two agree as long as both write lists carry both columns; dropping
// a0613 from the update would leave an old text beside a new code.
PageDescription professionalTitlePage()
{
    // One grid cell loads two inputs: the stored text goes into txtA0613 and also picks the
    // comA0601 item with that text, and the click locks that list. chkA0612 is written by
    // FlagDigit on insert as well as on update, so an unticked box is stored as "0", not left null
    // as on the education insert; either way StoredFlag ticks only for "1".
    return {
        .page = 5,
        .frameCaption = "专业技术职务（从中级填起）",
        .table = "zja06",
        .shape = PageShape::IdList,
        .grid = "MSFlexGrid4",
        .showName = "showZjA06",
        .insertName = "insZjA06",
        .updateName = "upZjA06",
        .deleteName = "delZjA06",
        .fields = {
            {.name = "comA0601", .label = "专业技术职务", .kind = Code, .place = NewRow, .codeSet = "7"},
            {.name = "txtA0613", .label = "专业技术职务（汉字）", .filledFrom = "comA0601", .disabled = true},
            {.name = "txtA0604", .label = "聘任时间"},
            {.name = "chkA0612", .label = "当前职务", .kind = Flag, .place = SameCell},
            {.name = "txtA0611", .label = "聘任单位", .place = NewRow},
        },
        .listFillOrder = {"comA0601"},
        // The grid shows the title text kept beside the code, not a lookup.
        .columns = {
            {"专业技术职务", 2000, TextCell, "a0613", nullptr, nullptr, {"txtA0613", "comA0601"}},
            {"聘任时间", 1200, TextCell, "a0604", nullptr, nullptr, {"txtA0604"}},
            {"聘任单位", 3000, TextCell, "a0611", nullptr, nullptr, {"txtA0611"}},
        },
        .storedLoads = {{"a0612", "chkA0612", StoredFlag}},
        .lockedByClick = {"comA0601"},
        .insertColumns = {
            {"a0601", "comA0601", CodeOf},
            {"a0604", "txtA0604", Strip},
            {"a0611", "txtA0611", Strip},
            {"a0612", "chkA0612", FlagDigit},
            {"a0613", "txtA0613", Strip},
        },
        .updateColumns = {
            {"a0601", "comA0601", CodeOf},
            {"a0604", "txtA0604", Strip},
            {"a0611", "txtA0611", Strip},
            {"a0612", "chkA0612", FlagDigit},
            {"a0613", "txtA0613", Strip},
        },
        .deleteNeeds = "comA0601",
    };
}

// Also keeps both code and text of a post, but txtA0217 is not disabled: choosing in comA0215
// fills it, and the operator may then reword it. The stored text may thus match no item, so a row
// click has to restore comA0215 from the code in a0215 and not from the grid cell.
PageDescription administrativePostPage()
{
    // Four inputs are absent from the three grid columns and come from storedLoads: comA0215 and
    // comA02F02 by code, comA0221 by its code's text, chkA02F07 as a flag. Letter case varies
    // within the page: the date boxes are txtA02f04 and txtA02f05 while the flag is chkA02F07, and
    // each reference has to repeat its own spelling.
    return {
        .page = 6,
        .frameCaption = "行政（管理）职务情况（从副处级任职填起）",
        .table = "zja02",
        .shape = PageShape::IdList,
        .grid = "MSFlexGrid5",
        .showName = "showZjA02",
        .insertName = "insZjA02",
        .updateName = "upZjA02",
        .deleteName = "delZjA02",
        .fields = {
            {.name = "txtA02f04", .label = "起止年月", .place = NewRow},
            {.name = "txtA02f05", .label = "-", .place = SameCell},
            {.name = "comA0215", .label = "职务名称", .kind = Code, .codeSet = "6"},
            {.name = "chkA02F07", .label = "在任职务", .kind = Flag, .place = SameCell},
            {.name = "txtA0217", .label = "职务名称（汉字）", .place = NewRow, .filledFrom = "comA0215"},
            {.name = "comA0221", .label = "职务级别", .kind = Code, .codeSet = "19"},
            {.name = "txtA0201B", .label = "任职单位", .maxLength = 30},
            {.name = "comA02F02", .label = "单位所属部门", .kind = Code, .place = NewRow, .codeSet = "jgb01"},
        },
        .listFillOrder = {"comA0215", "comA0221", "comA02F02"},
        .columns = {
            {"起止年月", 2000, PeriodCell, "a02f04", "a02f05", nullptr, {"txtA02f04", "txtA02f05"}},
            {"职务名称", 2000, TextCell, "A0217", nullptr, nullptr, {"txtA0217"}},
            {"任职单位", 3000, TextCell, "A0201B", nullptr, nullptr, {"txtA0201B"}},
        },
        .storedLoads = {
            {"a0215", "comA0215", StoredCode},
            {"a02f02", "comA02F02", StoredCode},
            {"a02f07", "chkA02F07", StoredFlag},
            {"a0221", "comA0221", StoredCodeText},
        },
        .insertColumns = {
            {"A0201B", "txtA0201B", Strip},
            {"A0221", "comA0221", CodeOf},
            {"A0215", "comA0215", CodeOf},
            {"A0217", "txtA0217", Strip},
            {"A02F02", "comA02F02", CodeOf},
            {"A02F04", "txtA02f04", Strip},
            {"A02F05", "txtA02f05", Strip},
            {"A02F07", "chkA02F07", FlagDigit},
        },
        .updateColumns = {
            {"A0201B", "txtA0201B", Strip},
            {"a0221", "comA0221", CodeOf},
            {"a02f02", "comA02F02", CodeOf},
            {"a02f04", "txtA02f04", Strip},
            {"a02f05", "txtA02f05", Strip},
            {"a02f07", "chkA02F07", FlagDigit},
            {"A0215", "comA0215", CodeOf},
            {"A0217", "txtA0217", Strip},
        },
        .deleteNeeds = "comA0215",
    };
}

}  // namespace qarnet::pages
