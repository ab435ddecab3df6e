#include "page_plan.h"

#include <QStringList>

#include "validation/page_validation.h"

namespace qarnet::quality {

PagePlan planPage(const StoredPage& page, const QHash<QString, CodeSet>& codes, const QDate& today)
{
    PagePlan plan;
    plan.page = &page;
    plan.read.assign(page.inputs.size(), false);
    auto at = [&](const QString& box) {
        const StoredInput* input = page.input(box);
        return input ? int(input - page.inputs.data()) : -1;
    };
    auto mark = [&](const QString& box) {
        if (at(box) >= 0)
            plan.read[at(box)] = true;
    };
    PageInputs inputs;
    inputs.page = page.page;
    inputs.today = today;
    inputs.isAdding = true;
    inputs.gridColumn = [](const QString&, int) { return QStringList(); };
    // Each box asked for is marked as read. The answers are empty except for the document kind,
    // which steers the validation into the resident number's checks.
    inputs.text = [&](const QString& box) {
        mark(box);
        return box == QLatin1String("Combo1") ? QStringLiteral("居民身份证") : QString();
    };
    QStringList dates = validateEveryCheck(inputs, true).dateBoxes;
    if (page.page == 0)  // the dates of entry and of filling, set by the window
        dates << QStringLiteral("txtA0188") << QStringLiteral("txtA01F14");
    for (const QString& box : dates)
        if (at(box) >= 0)
            plan.dateInputs.push_back(at(box));
    // Static because plans keep its address. A code source without a known set gets this empty
    // set, while nullptr means the input holds no code.
    static const CodeSet none;
    for (std::size_t i = 0; i < page.inputs.size(); ++i)
        plan.boxes.emplace(page.inputs[i].box, int(i));
    for (std::size_t i = 0; i < page.inputs.size(); ++i) {
        const QString& source = page.inputs[i].codeSource;
        const auto found = codes.constFind(source);
        plan.codes.push_back(source.isEmpty() ? nullptr : found == codes.cend() ? &none : &*found);
    }
    plan.numberAt = at(QStringLiteral("txtA0184"));
    plan.sequenceAt = page.sequenceBox.isEmpty() ? -1 : at(page.sequenceBox);
    QStringList alsoRead{QStringLiteral("txtA0101"), QStringLiteral("txtA01F99")};
    alsoRead << dates << page.sequenceBox << QStringLiteral("txtA0184");
    for (const QString& box : alsoRead)
        mark(box);
    for (std::size_t i = 0; i < page.inputs.size(); ++i)
        if (plan.codes[i])
            plan.read[i] = true;
    return plan;
}

}  // namespace qarnet::quality
