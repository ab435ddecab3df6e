// Pages 3 to 6: education, training, professional titles and posts.
#include "page_check.h"

namespace qarnet {

// required() stands before date() because an empty box passes as a date. A report still lists an
// empty box once, since date() skips a box that has failed.
CheckResult validateEducationPage(const PageInputs& inputs)
{
    return PageCheck(inputs)
        .required("txtA0804", "起止年月的开始年月不能为空！！！")
        .date("txtA0804")
        .required("txtA0807", "起止年月的截止年月不能为空！！！")
        .date("txtA0807")
        .required("txtA0814", "毕业学校及专业不能为空！！！")
        .result();
}

// With "202313" in txtA1107 the month is refused: a save stops there with that message, while a
// report goes on to judge txtA1111 and txtA1114.
CheckResult validateTrainingPage(const PageInputs& inputs)
{
    return PageCheck(inputs)
        .required("txtA1107", "起止年月的开始年月不能为空！！！")
        .date("txtA1107")
        .required("txtA1111", "起止年月的截至年月不能为空！！！")
        .date("txtA1111")
        .required("txtA1114", "培训主办单位不能为空！！！")
        .result();
}

CheckResult validateTitlePage(const PageInputs& inputs)
{
    return PageCheck(inputs)
        .required("comA0601", "职务名称不能为空！！！")
        .required("txtA0604", "聘任时间不能为空！！！")
        .date("txtA0604")
        .required("txtA0611", "聘任单位不能为空！！！")
        .result();
}

// txtA02f05 has no required() before it, yet when filled it must hold YYYYMM or YYYYMMDD like the
// start date.
CheckResult validatePostPage(const PageInputs& inputs)
{
    return PageCheck(inputs)
        .required("txtA02f04", "起止年月的开始年月不能为空！！！")
        .date("txtA02f04")
        .date("txtA02f05")  // a post still held has no end
        .required("comA0215", "职务名称不能为空！！！")
        .required("txtA0201B", "任职单位不能为空！！！")
        .required("comA02F02", "单位所属部门不能为空！！！")
        .result();
}

}  // namespace qarnet
