// Pages 2, 10 and 11: addresses, the summary of achievements, family members.
#include "page_check.h"

namespace qarnet {

CheckResult validateAddressPage(const PageInputs& inputs)
{
    PageCheck check(inputs);
    bool anyFilled = false;
    for (const char* box : {"txtA3707", "txtA3707A", "txtA3707B", "txtA3711", "txtA3714",
                            "txtA3727", "txtA37F01", "txtA37F02"})
        anyFilled = anyFilled || !check.text(box).isEmpty();
    if (!anyFilled)  // no box is to blame, so the focus stays where it is
        return check.fail(CheckResult::fail(
            QStringLiteral("地址信息不能全部为空,请录入至少一项！！！"), QString()));

    return check
        .patternIfFilled("txtA3707", FieldKind::Telephone,
                         "住宅电话输入有误,请按(区号(3或4位)-电话号码(7位或8位))的格式重新输入")
        .patternIfFilled("txtA3707A", FieldKind::Telephone,
                         "单位电话输入有误,请按(区号(3或4位)-电话号码(7位或8位))的格式重新输入")
        .patternIfFilled("txtA3707B", FieldKind::Mobile, "手机号码输入有误,请按(13(0-9){9位})的格式重新输入")
        .patternIfFilled("txtA3714", FieldKind::Postcode, "住宅邮编码输入有误,请按正确格式(6位数字)重新输入")
        .patternIfFilled("txtA37F02", FieldKind::Postcode, "单位邮编码输入有误,请按正确格式(6位数字)重新输入")
        .patternIfFilled("txtA3727", FieldKind::Email, "email地址输入有误,请按正确格式重新输入")
        .result();
}

CheckResult validateAchievementSummaryPage(const PageInputs& inputs)
{
    return PageCheck(inputs)
        .required("txtZjzj0201", "主要业绩不能为空！！！")
        .required("txtZJZJ0202", "目前研究方向不能为空！！！")
        .result();
}

CheckResult validateFamilyPage(const PageInputs& inputs)
{
    PageCheck check(inputs);
    return check.required("txtA36F01", "序号不能为空！！！")
        .digits("txtA36F01", "序号输入有误,请按正确格式(1-2为数字)重新输入")
        .then([&] {
            // A changed member keeps its own number, so only an add can repeat one.
            // The members already listed for the expert, by their numbers in column 0.
            const QStringList listed = inputs.isAdding && inputs.gridColumn
                                           ? inputs.gridColumn(QStringLiteral("MSFlexGrid9"), 0)
                                           : QStringList();
            if (listed.contains(check.text("txtA36F01")))
                return CheckResult::fail(QStringLiteral("序号不能重复,请重新输入"),
                                         QStringLiteral("txtA36F01"));
            return CheckResult::pass();
        })
        .required("txtA3601", "姓名不能为空！！！")
        .name("txtA3601")
        .required("txtA3611", "工作单位及职务不能为空！！！")
        .required("comA3604", "与本人关系不能为空！！！")
        .required("comA3627", "政治面貌不能为空！！！")
        .required("txtA3607", "出生日期不能为空！！！")
        .date("txtA3607")
        .result();
}

}  // namespace qarnet
