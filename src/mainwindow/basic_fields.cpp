/*
 * Holds the table that ties each input of the basic page to its database column, its caption, its
 * list source and its treatment on insert and on update. BasicPage builds its inputs from the
 * table, fills its lists by it and shows a stored record through it, while basicField() finds one
 * entry by the input's name. The table is constant after its first use.
 */
#include "basic_fields.h"

namespace qarnet {

namespace {
using K = InputKind;
using T = Treatment;
}  // namespace

// The order is part of the contract: BasicPage::showZjA01() pairs the values of a row with these
// entries by position, so value 0 goes to txtA0101, value 1 to txtA0102 and value 2 to comA0104.
// The vector is built on the first call and then stays, so pointers to its entries remain valid.
const std::vector<BasicField>& basicFields()
{
    // An entry with an empty caption shares the place of another input, as txtA0112 does beside
    // comA0111. Lists may share a code set: "15" fills three region lists and "4" the three party
    // lists. The two treatments can differ, so check both when changing an entry: A0112 is AsTyped
    // on insert and Strip on update, A0102 the other way round.
    static const std::vector<BasicField> fields = {
        {"A0101", "txtA0101", "姓    名", K::Text, 18, "", "", T::Strip, T::Strip},
        {"A0102", "txtA0102", "", K::Text, 6, "", "", T::Strip, T::AsTyped},
        {"A0104", "comA0104", "性别", K::Code, 0, "code03", "1", T::CodeOf, T::CodeOf},
        {"A0107", "txtA0107", "出生日期", K::Text, 8, "", "", T::Strip, T::Strip},
        {"A0117", "comA0117", "民    族", K::Code, 0, "code03", "2", T::CodeOf, T::CodeOf},
        {"A0111", "comA0111", "籍    贯", K::Code, 0, "code03", "15", T::CodeOf, T::CodeOf},
        {"A0112", "txtA0112", "", K::Text, 10, "", "", T::AsTyped, T::Strip},
        {"A0114", "comA0114", "出生地", K::Code, 0, "code03", "15", T::CodeOf, T::CodeOf},
        {"A0115", "txtA0115", "", K::Text, 10, "", "", T::AsTyped, T::Strip},
        {"A01F02A", "comA01F02A", "户籍所在地", K::Code, 0, "code03", "15", T::CodeOf, T::CodeOf},
        {"A01F02B", "txtA01F02B", "", K::Text, 10, "", "", T::Strip, T::Strip},
        {"A0127", "comA0127", "健康状况", K::Code, 0, "code03", "10", T::CodeOf, T::CodeOf},
        {"A0131", "comA0131", "婚姻状况", K::Code, 0, "code03", "3", T::CodeOf, T::CodeOf},
        {"A0184", "txtA0184", "证件号码", K::Text, 18, "", "", T::Strip, T::Strip},
        {"A01F01", "txtA01F01", "曾用名", K::Text, 18, "", "", T::Strip, T::Strip},
        {"A0141A", "comA0141A", "第一党派", K::Code, 0, "code03", "4", T::CodeThenStrip, T::CodeOf},
        {"A0144", "txtA0144", "加入时间", K::Text, 8, "", "", T::Strip, T::AsTyped},
        {"A0141B", "comA0141B", "第二党派", K::Code, 0, "code03", "4", T::CodeOf, T::CodeOf},
        {"A0144A", "txtA0144A", "加入时间", K::Text, 8, "", "", T::Strip, T::AsTyped},
        {"A0141C", "comA0141C", "第三党派", K::Code, 0, "code03", "4", T::CodeOf, T::CodeOf},
        {"A0144B", "txtA0144B", "加入时间", K::Text, 8, "", "", T::Strip, T::AsTyped},
        {"A0141D", "comA0141D", "政治面貌注释", K::Code, 0, "code03", "29", T::CodeOf, T::CodeOf},
        {"A0134", "txtA0134", "参加工作时间", K::Text, 8, "", "", T::Strip, T::Strip},
        {"A01F11", "comA01F11", "港澳台侨情况说明", K::Code, 0, "code03", "18", T::CodeOf, T::CodeOf},
        {"A0157", "txtA0157", "工作单位(全称)", K::Text, 30, "", "", T::Strip, T::Strip},
        {"A01F15", "txtA01F15", "单位所属部门", K::Text, 30, "", "", T::TrimStrip, T::Strip},
        {"A01F99", "txtA01F99", "填报单位", K::Text, 30, "", "", T::Strip, T::Strip},
        {"A01F16", "comA01F16", "单位所属政区", K::Code, 0, "code03", "20", T::CodeOf, T::CodeOf},
        {"A01F17", "comA01F17", "职务级别", K::Code, 0, "code03", "19", T::CodeOf, T::CodeOf},
        {"A01F18", "comA01F18", "院士标志", K::Code, 0, "code03", "38", T::CodeOf, T::CodeOf},
        {"A01F03", "comA01F03", "专业类别", K::Code, 0, "code03", "5", T::CodeOf, T::CodeOf},
        {"A01F22", "txtA01F22", "专业类别（汉字）", K::Text, 15, "", "", T::Strip, T::Strip},
        {"A01F25", "txtA01F25", "专长", K::Text, 30, "", "", T::Strip, T::Strip},
        {"A0158", "comA0158", "外语种类", K::Code, 0, "code03", "14", T::CodeOf, T::CodeOf},
        {"A0158A", "txtA0158A", "外语水平", K::Text, 18, "", "", T::Strip, T::Strip},
        {"A01F98", "comA01F98", "信息类型", K::Code, 0, "zjxxlb", "", T::CodeOf, T::CodeOf},
        {"A0159", "comA0159", "是否参加博士后研究", K::NameList, 0, "", "", T::AsTyped, T::AsTyped},
        {"A0159A", "txtA0159a", "参加时间", K::Text, 8, "", "", T::Strip, T::Strip},
        {"A0159B", "txtA0159b", "参加地点", K::Text, 18, "", "", T::Strip, T::Strip},
        {"A01F24", "txtA01F24", "取得“中国永久居住权”的日期", K::Text, 0, "", "", T::Strip, T::Strip},
        {"A01F27", "txtA01F27", "国籍", K::Text, 30, "", "", T::Strip, T::Strip},
        {"A01F28", "txtA01F28", "取得“外国籍”的日期", K::Text, 0, "", "", T::Strip, T::AsTyped},
        {"A01F29", "txtA01F29", "外国籍", K::Text, 30, "", "", T::Strip, T::Strip},
        {"A01F06", "txtA01F06", "业余爱好", K::Text, 0, "", "", T::Strip, T::Strip},
        {"A0188", "txtA0188", "录入时间", K::Text, 0, "", "", T::Strip, T::Strip},
        {"A01F14", "txtA01F14", "填报时间", K::Text, 0, "", "", T::Strip, T::Strip},
    };
    return fields;
}

// The comparison is exact, case included: the column A0159A belongs to the input txtA0159a, and
// "txtA0159A" would find nothing. Names of page inputs that hold no column, such as Combo1 and
// cmdSelect, give nullptr, so a caller must test the result unless the name is known to be in the
// table.
const BasicField* basicField(const QString& input)
{
    for (const BasicField& field : basicFields())
        if (input == QLatin1String(field.input))
            return &field;
    return nullptr;
}

}  // namespace qarnet
