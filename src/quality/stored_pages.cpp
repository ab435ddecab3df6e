/*
 * Translates the program's own page and table descriptions into the form the checks read: per page
 * a table, its expert column and the inputs with their stored columns. Page 0 is built from the
 * basic fields, the others from the sub-record page descriptions. Both lists are built on first
 * use and kept for the whole run, so references and pointers into them stay valid.
 * subRecordTables() relies on storedPages() to find the page that shows a table.
 */
#include "stored_pages.h"

#include "mainwindow/basic_fields.h"
#include "pages/page_catalogue.h"
#include "store/expert_tables.h"

namespace qarnet::quality {

namespace {

QString lower(const char* text)
{
    return QString::fromLatin1(text).toLower();
}

void addInput(StoredPage& page, StoredInput input)
{
    // The index is taken before the push, when the size equals the coming position, and the box
    // name is read before `input` is moved from.
    page.inputIndex.insert(input.box, int(page.inputs.size()));
    page.inputs.push_back(std::move(input));
}

StoredPage basicPage()
{
    StoredPage page;
    page.page = 0;
    page.caption = pages::pageTabCaption(0);
    page.table = QStringLiteral("zja01");
    page.expertColumn = QStringLiteral("a0100");
    for (const BasicField& field : basicFields()) {
        StoredInput input;
        input.box = QString::fromLatin1(field.input);
        input.column = lower(field.column);
        input.caption = QString::fromUtf8(field.caption).remove(QLatin1Char(' '));  // "姓    名"
        // Only these two kinds of source yield a code table; for any other, codeSource stays empty
        // and the input counts as plain text.
        const QString source = QString::fromLatin1(field.source);
        if (source == QLatin1String("code03"))
            input.codeSource = QString::fromLatin1(field.codeSet);
        else if (source == QLatin1String("zjxxlb"))
            input.codeSource = source;
        addInput(page, std::move(input));
    }
    return page;
}

// The column an input of a sub-record page is written to (or, on the pages
// of one record, loaded from).
QString columnOf(const pages::PageDescription& description, const char* field)
{
    // The insert columns are searched first, then the update columns, then the loads, and the
    // first match wins. An empty result means the input has no stored column.
    const QString name = QString::fromLatin1(field);
    for (const auto* writes : {&description.insertColumns, &description.updateColumns})
        for (const pages::ColumnWrite& write : *writes)
            if (name == QLatin1String(write.field))
                return lower(write.column);
    for (const pages::RecordLoad& load : description.recordLoads)
        if (name == QLatin1String(load.field))
            return lower(load.column);
    return QString();
}

StoredPage subRecordPage(const pages::PageDescription& description)
{
    StoredPage page;
    page.page = description.page;
    page.caption = pages::pageTabCaption(description.page);
    page.table = QString::fromLatin1(description.table);
    page.expertColumn = pages::expertColumn(description).toLower();
    // Only pages of the IdList shape get a row key; on the others rowKey keeps its default.
    if (description.shape == pages::PageShape::IdList)
        page.rowKey = QStringLiteral("id");
    if (description.sequenceField)
        page.sequenceBox = QString::fromLatin1(description.sequenceField);
    QString previousCaption;
    for (const pages::FieldDescription& field : description.fields) {
        StoredInput input;
        input.box = QString::fromLatin1(field.name);
        input.column = columnOf(description, field.name);
        // The end of a period stands beside its start under the start's label.
        QString caption = QString::fromUtf8(field.label).remove(QLatin1Char(' '));
        // A label "-" takes over the caption before it: after "起止日期" it becomes "起止日期（止）". The "-"
        // field must therefore follow its start directly in the description.
        input.caption = caption == QLatin1String("-") ? previousCaption + QStringLiteral("（止）") : caption;
        previousCaption = caption;
        if (field.kind == pages::InputKind::Code && field.codeSet)
            input.codeSource = QString::fromLatin1(field.codeSet);
        input.flag = field.kind == pages::InputKind::Flag;
        // Inputs without a column are left out of the page, but their caption has already been
        // remembered for a "-" that follows.
        if (!input.column.isEmpty())
            addInput(page, std::move(input));
    }
    return page;
}

}  // namespace

const StoredInput* StoredPage::input(const QString& box) const
{
    // Gives nullptr for a box the page lacks. The pointer leads into `inputs`, so a caller can
    // turn it into a position by subtracting inputs.data().
    const auto found = inputIndex.constFind(box);
    return found == inputIndex.cend() ? nullptr : &inputs.at(*found);
}

const std::vector<StoredPage>& storedPages()
{
    // The basic page is pushed first, followed by the sub-record pages in the order of their
    // descriptions.
    static const std::vector<StoredPage> pages = [] {
        std::vector<StoredPage> all;
        all.push_back(basicPage());
        for (const pages::PageDescription& description : pages::subRecordPageDescriptions())
            all.push_back(subRecordPage(description));
        return all;
    }();
    return pages;
}

const std::vector<SubRecordTable>& subRecordTables()
{
    static const std::vector<SubRecordTable> tables = [] {
        std::vector<SubRecordTable> all;
        for (const ExpertTable& table : expertTables()) {
            // The experts' own table is skipped, so what remains are the tables with rows
            // belonging to an expert. Names are compared without regard to letter case, here and
            // below.
            if (table.name.compare(QLatin1String("zja01"), Qt::CaseInsensitive) == 0)
                continue;
            int shownOn = 0;  // the photo stands on page 0
            // The loop runs to the end, so a table shown on several pages gets the last of them;
            // one shown on none keeps 0.
            for (const StoredPage& page : storedPages())
                if (page.page > 0 && page.table.compare(table.name, Qt::CaseInsensitive) == 0)
                    shownOn = page.page;
            all.push_back({table.name, table.expertColumn.toLower(), shownOn});
        }
        return all;
    }();
    return tables;
}

}  // namespace qarnet::quality
