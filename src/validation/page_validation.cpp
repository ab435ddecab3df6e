#include "page_validation.h"

namespace qarnet {

CheckResult validateData(const PageInputs& inputs)
{
    Q_UNUSED(inputs);
    return CheckResult::pass();
}

}  // namespace qarnet
