// Page 0: the expert's basic information.
#include "page_check.h"

namespace qarnet {

CheckResult validateBasicPage(const PageInputs& inputs)
{
    PageCheck check(inputs);
    check.required("comA01F98", "信息类型不能为空！！！")
        .name("txtA0101")
        .required("comA0104", "性别不能为空！！！")
        .required("txtA0107", "出生日期不能为空！！！")
        .date("txtA0107")
        .then([&] {
            // Only a resident identity card's number has a known form.
            if (check.text("Combo1") != QStringLiteral("居民身份证"))
                return CheckResult::pass();
            CheckResult result = checkIdNumber(check.text("txtA0184"), check.text("txtA0107"), inputs.today);
            if (!result.ok)
                result.focus = QStringLiteral("txtA0184");
            return result;
        });
    // The optional dates: work, post-doctoral research, the three parties,
    // foreign nationality and permanent residence.
    for (const char* box : {"txtA0134", "txtA0159a", "txtA0144", "txtA0144A", "txtA0144B",
                            "txtA01F28", "txtA01F24"})
        check.date(box);
    return check.result();
}

}  // namespace qarnet
