// Pages 12 to 14: research projects, academic conferences and representative
// achievements.
#include "page_check.h"

namespace qarnet {

// kssj and jzsj may stay empty, but px may not: digits() alone would accept an empty box, so
// required() goes first.
CheckResult validateProjectPage(const PageInputs& inputs)
{
    return PageCheck(inputs)
        .required("Xmmc", "项目名称不能为空！！！")
        .required("Xmbh", "项目编号不能为空！！！")
        .date("kssj")
        .date("jzsj")
        .required("px", "项目排序不能为空！！！")
        .digits("px", "项目排序输入有误,请按正确格式(1-2为数字)重新输入")
        .result();
}

// Jbsj is judged only when filled: "" passes, "2021" fails because a date has 6 or 8 digits.
CheckResult validateConferencePage(const PageInputs& inputs)
{
    return PageCheck(inputs)
        .required("Hymc", "学术会议名称不能为空！！！")
        .required("Zbdw", "主办单位不能为空！！！")
        .date("Jbsj")
        .result();
}

// In cjpx, "3" passes and "第3" fails; an empty box gets the message of required() and not that of
// digits().
CheckResult validateAchievementPage(const PageInputs& inputs)
{
    return PageCheck(inputs)
        .required("cjmc", "名称不能为空！！！")
        .required("rddw", "认定或出版发表单位不能为空！！！")
        .date("rdsj")
        .required("cjpx", "排名不能为空！！！")
        .digits("cjpx", "排名输入有误,请按正确格式(1-2为数字)重新输入")
        .result();
}

}  // namespace qarnet
