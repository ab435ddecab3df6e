// Pages 1 and 7 to 9: academician titles, congress seats, academic
// organisations, awards and honours.
#include "page_check.h"

namespace qarnet {

// The order of the chain decides which message a save shows: with all three boxes empty it is the
// one for comZJZJ0101, while a report gets three failures, one per box.
CheckResult validateAcademicianPage(const PageInputs& inputs)
{
    return PageCheck(inputs)
        .required("comZJZJ0101", "院士名称不能为空！！！")
        .required("txtZJZJ0102", "当选日期不能为空！！！")
        .date("txtZJZJ0102")
        .required("comZJZJ0103", "所在学部不能为空！！！")
        .result();
}

// The value in txtZJZJ0302 may be left out: "" and "12" pass, "十二" and full-width digits fail.
CheckResult validateCongressPage(const PageInputs& inputs)
{
    return PageCheck(inputs)
        .required("comZJZJ0301", "会议名称不能为空！！！")
        .digitsIfFilled("txtZJZJ0302", "届别输入有误,请按正确格式(1-2为数字)重新输入")
        .result();
}

CheckResult validateOrganisationPage(const PageInputs& inputs)
{
    return PageCheck(inputs)
        .required("txtZjzj0402", "学术组织名称不能为空！！！")
        .required("txtZjzj0409", "参加时间不能为空！！！")
        .date("txtZjzj0409")
        .result();
}

// A report made with listDateBoxes names txtA1407, the one box here that is judged as a date.
CheckResult validateHonourPage(const PageInputs& inputs)
{
    return PageCheck(inputs)
        .required("comA14F01", "奖励或荣誉称号标识不能为空！！！")
        .required("comA1404", "奖励或荣誉称号名称不能为空！！！")
        .required("txtA1411", "授予单位不能为空！！！")
        .required("txtA1407", "奖励日期不能为空！！！")
        .date("txtA1407")
        .result();
}

}  // namespace qarnet
