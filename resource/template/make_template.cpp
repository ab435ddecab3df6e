// Writes the expert information sheet template 输出表格.xlsx: one A4 portrait
// worksheet, columns A to Y, whose value boxes sit at the cells the sheet
// filler writes (the top-left cell of every merged box is the written cell).
//
// Usage: qarnet-make-template OUTPUT.xlsx
// The workbook is written beside the output as OUTPUT.building and renamed,
// so that a failed run never leaves a half-written template behind.
#include <xlsxwriter.h>

#include <cstdio>
#include <string>

namespace {

// Builds one worksheet with libxlsxwriter, from the cover to the family list, under a temporary
// name that is renamed at the end. main makes the formats once and hands them to a Form, which
// turns 1-based rows and column letters into the library's 0-based numbers. The section functions
// work through it from top to bottom, writing labels and empty boxes. Row numbers are fixed by
// hand, so when a section moves, the sheet filler's cells, the print area and the page breaks have
// to move with it.
constexpr int lastColumn = 24;  // Y
constexpr const char* fontName = "宋体";

// Column letter to 0-based index ('A' -> 0).
constexpr lxw_col_t col(char letter) { return static_cast<lxw_col_t>(letter - 'A'); }

// Each format is shared by the cells that use it. The pointers belong to the workbook, which frees
// them in workbook_close, so they must not be freed here or used after it.
struct Formats {
    lxw_format* title;
    lxw_format* coverLabel;
    lxw_format* coverValue;
    lxw_format* section;
    lxw_format* label;
    lxw_format* value;
    lxw_format* valueCenter;
    lxw_format* charBox;
    lxw_format* lead;
    lxw_format* columnHead;
    lxw_format* listValue;
    lxw_format* listCenter;
    lxw_format* listNumber;
    lxw_format* summary;
    lxw_format* photo;
};

// Font, size and vertical centring, the start of every style. The library keeps horizontal and
// vertical alignment apart, so setting one later leaves the other as it is here.
lxw_format* baseFormat(lxw_workbook* book, double size)
{
    lxw_format* f = workbook_add_format(book);
    format_set_font_name(f, fontName);
    format_set_font_size(f, size);
    format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    return f;
}

// Adds a thin line on all four sides, for the cells of the grid. Section headings and
// one-character boxes go without wrapping.
lxw_format* boxed(lxw_workbook* book, double size, uint8_t align, bool wrap)
{
    lxw_format* f = baseFormat(book, size);
    format_set_border(f, LXW_BORDER_THIN);
    format_set_align(f, align);
    if (align == LXW_ALIGN_LEFT)
        format_set_indent(f, 1);  // keeps a text off the box's left edge
    if (wrap)
        format_set_text_wrap(f);
    return f;
}

Formats makeFormats(lxw_workbook* book)
{
    Formats f{};
    f.title = baseFormat(book, 22);
    format_set_bold(f.title);
    format_set_align(f.title, LXW_ALIGN_CENTER);

    f.coverLabel = baseFormat(book, 14);
    format_set_bold(f.coverLabel);
    format_set_align(f.coverLabel, LXW_ALIGN_RIGHT);
    f.coverValue = baseFormat(book, 14);
    // Only a bottom line, so that a cover value looks like a line to write on.
    format_set_bottom(f.coverValue, LXW_BORDER_THIN);
    format_set_align(f.coverValue, LXW_ALIGN_LEFT);

    f.section = boxed(book, 11, LXW_ALIGN_LEFT, false);
    format_set_bold(f.section);
    format_set_bg_color(f.section, 0xD9D9D9);

    f.label = boxed(book, 10, LXW_ALIGN_CENTER, true);
    format_set_bg_color(f.label, 0xF2F2F2);
    f.columnHead = boxed(book, 10, LXW_ALIGN_CENTER, true);
    format_set_bold(f.columnHead);
    format_set_bg_color(f.columnHead, 0xF2F2F2);

    f.value = boxed(book, 10, LXW_ALIGN_LEFT, true);
    f.valueCenter = boxed(book, 10, LXW_ALIGN_CENTER, true);
    f.charBox = boxed(book, 11, LXW_ALIGN_CENTER, false);
    // The cell before the identity number boxes holds a space: a box without
    // a left edge keeps the row of boxes readable.
    f.lead = baseFormat(book, 11);
    format_set_top(f.lead, LXW_BORDER_THIN);
    format_set_bottom(f.lead, LXW_BORDER_THIN);

    f.listValue = boxed(book, 9, LXW_ALIGN_LEFT, true);
    f.listCenter = boxed(book, 9, LXW_ALIGN_CENTER, true);
    // Looks like listCenter but has a number format, for the amounts column.
    f.listNumber = boxed(book, 9, LXW_ALIGN_CENTER, true);
    format_set_num_format(f.listNumber, "General");
    f.summary = boxed(book, 10, LXW_ALIGN_LEFT, true);
    // Replaces only the vertical centring, so a short summary starts at the top of its very tall
    // box.
    format_set_align(f.summary, LXW_ALIGN_VERTICAL_TOP);
    f.photo = boxed(book, 10, LXW_ALIGN_CENTER, true);
    format_set_font_color(f.photo, 0x808080);
    return f;
}

// Keeps the sheet and a reference to the formats without owning either, so both have to outlive
// the form, as they do in main. Rows are 1-based and columns are letters, so calls read like cell
// addresses.
class Form {
public:
    Form(lxw_worksheet* sheet, const Formats& formats) : m_sheet(sheet), f(formats) {}

    // Row height in points; `row` is the sheet's 1-based row number.
    void height(int row, double points) { worksheet_set_row(m_sheet, row - 1, points, nullptr); }

    // A box from column `first` to `last` of `row`: merged when wider than
    // one cell, written with `text` (empty for a value box).
    void box(int row, char first, char last, const char* text, lxw_format* format)
    {
        boxRows(row, row, first, last, text, format);
    }
    // The library refuses to merge a single cell, so that case is a plain write; an empty text
    // with a format leaves a blank formatted cell. Row 3 from A to Y becomes row 2, columns 0 to
    // 24, with the text in A3.
    void boxRows(int firstRow, int lastRow, char first, char last, const char* text, lxw_format* format)
    {
        if (firstRow == lastRow && first == last)
            worksheet_write_string(m_sheet, firstRow - 1, col(first), text, format);
        else
            worksheet_merge_range(m_sheet, firstRow - 1, col(first), lastRow - 1, col(last), text, format);
    }
    void label(int row, char first, char last, const char* text) { box(row, first, last, text, f.label); }
    void value(int row, char first, char last) { box(row, first, last, "", f.value); }
    void centered(int row, char first, char last) { box(row, first, last, "", f.valueCenter); }
    // One box per character, from `first` to `last`.
    void charBoxes(int row, char first, char last)
    {
        // Relies on the letters following each other in the character set: H to Y gives 18 boxes,
        // one for each character of an identity number, and T to Y gives 6 for a postcode.
        for (char c = first; c <= last; ++c)
            box(row, c, c, "", f.charBox);
    }
    void section(int row, const char* text)
    {
        height(row, 22);
        box(row, 'A', 'Y', text, f.section);
    }
    void spacer(int row) { height(row, 8); }

    // A list section: the heading, a row of column heads, and `count` empty
    // rows with boxes at the same columns.
    struct Column {
        char first;
        char last;
        const char* head;
        lxw_format* format;
    };
    // The heads go in the row above firstRow, so firstRow has to be at least headingRow + 2 or
    // they meet the heading. With 45, 47 and a count of 6, the heading is in row 45, the heads in
    // 46 and the empty rows are 47 to 52. N comes from the braced columns of the call.
    template <std::size_t N>
    void list(int headingRow, const char* heading, int firstRow, int count, double rowHeight,
              const Column (&columns)[N])
    {
        section(headingRow, heading);
        height(firstRow - 1, 24);
        for (const Column& c : columns)
            box(firstRow - 1, c.first, c.last, c.head, f.columnHead);
        for (int row = firstRow; row < firstRow + count; ++row) {
            height(row, rowHeight);
            for (const Column& c : columns)
                box(row, c.first, c.last, "", c.format);
        }
    }

    const Formats& formats() const { return f; }

private:
    lxw_worksheet* m_sheet;
    const Formats& f;
};

// Fills rows 1 to 15, which print as a page of their own because the first page break comes after
// row 15.
void cover(Form& form)
{
    const Formats& f = form.formats();
    for (int row : {1, 2, 4, 5})
        form.height(row, 36);
    form.height(3, 56);
    form.box(3, 'A', 'Y', "高层次专家信息表", f.title);
    const struct {
        int row;
        const char* text;
    } lines[] = {{6, "专家姓名："}, {8, "工作单位："}, {10, "报送单位："}, {12, "填表日期："}};
    // Each entry takes two rows, a line of 32 points and a gap of 16, so the values start in K6,
    // K8, K10 and K12.
    for (const auto& line : lines) {
        form.height(line.row, 32);
        form.height(line.row + 1, 16);
        form.box(line.row, 'B', 'J', line.text, f.coverLabel);
        form.box(line.row, 'K', 'W', "", f.coverValue);
    }
    form.height(14, 24);
    form.height(15, 24);
}

// Rows 16 to 33. The boxes of a row run from A to Y without gap or overlap: row 20 has A-D, E-H,
// I-K and L-S, and the photo fills T-Y. A wider box has to take its columns from a neighbour, as
// Excel rejects overlapping merged cells.
void basicInformation(Form& form)
{
    const Formats& f = form.formats();
    form.section(16, "一、基本情况");
    form.spacer(17);
    for (int row = 18; row <= 33; ++row)
        form.height(row, 22);

    form.label(18, 'A', 'F', "公民身份号码");
    form.box(18, 'G', 'G', "", f.lead);
    form.charBoxes(18, 'H', 'Y');

    form.label(19, 'A', 'C', "姓名");
    form.value(19, 'D', 'G');
    form.label(19, 'H', 'J', "曾用名");
    form.value(19, 'K', 'N');
    form.label(19, 'O', 'P', "性别");
    form.centered(19, 'Q', 'S');
    form.boxRows(19, 25, 'T', 'Y', "照片", f.photo);

    form.label(20, 'A', 'D', "出生日期");
    form.centered(20, 'E', 'H');
    form.label(20, 'I', 'K', "籍贯");
    form.value(20, 'L', 'S');

    form.label(21, 'A', 'D', "出生地");
    form.value(21, 'E', 'J');
    form.label(21, 'K', 'M', "民族");
    form.value(21, 'N', 'S');

    form.label(22, 'A', 'D', "婚姻状况");
    form.value(22, 'E', 'J');
    form.label(22, 'K', 'M', "参加工作时间");
    form.centered(22, 'N', 'S');

    form.label(23, 'A', 'D', "政治面貌");
    form.value(23, 'E', 'J');
    form.label(23, 'K', 'M', "健康状况");
    form.value(23, 'N', 'S');

    form.label(24, 'A', 'E', "加入党派时间");
    form.value(24, 'F', 'S');
    form.label(25, 'A', 'E', "政治面貌备注");
    form.value(25, 'F', 'S');

    form.label(26, 'A', 'D', "最高学历");
    form.value(26, 'E', 'I');
    form.label(26, 'J', 'L', "最高学位");
    form.value(26, 'M', 'P');
    form.label(26, 'Q', 'T', "现专业技术职务");
    form.value(26, 'U', 'Y');

    form.label(27, 'A', 'D', "毕业院校及专业");
    form.value(27, 'E', 'L');
    form.label(27, 'M', 'O', "外语语种");
    form.value(27, 'P', 'S');
    form.label(27, 'T', 'V', "外语水平");
    form.value(27, 'W', 'Y');

    form.label(28, 'A', 'L', "从事博士后研究（是/时间/地点）");
    form.value(28, 'M', 'Y');

    form.label(29, 'A', 'D', "专业类别");
    form.value(29, 'E', 'I');
    form.label(29, 'J', 'L', "现任职务");
    form.value(29, 'M', 'R');
    form.label(29, 'S', 'U', "职务级别");
    form.value(29, 'V', 'Y');

    form.label(30, 'A', 'D', "研究方向");
    form.value(30, 'E', 'Y');
    form.label(31, 'A', 'F', "工作单位（全称）");
    form.value(31, 'G', 'Y');

    form.label(32, 'A', 'E', "所在部门");
    form.value(32, 'F', 'N');
    form.label(32, 'O', 'Q', "所在地区");
    form.value(32, 'R', 'Y');

    form.label(33, 'A', 'E', "户籍所在地");
    form.value(33, 'F', 'O');
    form.label(33, 'P', 'S', "港澳台侨情况");
    form.value(33, 'T', 'Y');
}

// Rows 34 to 44, set out by the same rule as the rows above. Row 44 is a spacer, and a page break
// follows it.
void academicianAndContacts(Form& form)
{
    form.section(34, "二、院士情况");
    form.height(35, 22);
    form.label(35, 'A', 'E', "当选院士时间");
    form.centered(35, 'F', 'I');
    form.label(35, 'J', 'L', "学部及职务");
    form.value(35, 'M', 'Y');

    form.section(36, "三、专长爱好与联系方式");
    form.height(37, 30);
    form.label(37, 'A', 'F', "专长及兴趣爱好");
    form.value(37, 'G', 'Y');

    for (int row = 38; row <= 41; ++row)
        form.height(row, 22);
    form.label(38, 'A', 'H', "家庭住址");
    form.value(38, 'I', 'P');
    form.label(38, 'Q', 'S', "邮编");
    form.charBoxes(38, 'T', 'Y');
    form.label(39, 'A', 'H', "单位地址");
    form.value(39, 'I', 'P');
    form.label(39, 'Q', 'S', "邮编");
    form.charBoxes(39, 'T', 'Y');
    form.label(40, 'A', 'D', "办公电话");
    form.value(40, 'E', 'M');
    form.label(40, 'N', 'Q', "住宅电话");
    form.value(40, 'R', 'Y');
    form.label(41, 'A', 'D', "手机");
    form.value(41, 'E', 'M');
    form.label(41, 'N', 'Q', "电子邮箱");
    form.value(41, 'R', 'Y');

    form.height(42, 30);
    form.height(43, 30);
    form.label(42, 'A', 'F', "加入外国国籍（时间,国家）");
    form.value(42, 'G', 'Y');
    form.label(43, 'A', 'F', "外国永久居留权（时间,国家）");
    form.value(43, 'G', 'Y');
    form.spacer(44);
}

// A list ends at firstRow + count - 1, and a spacer comes after it. The first ends at 47 + 6 - 1 =
// 52, has its spacer in 53 and is followed by the next heading in 54, so a larger count moves all
// later rows.
void listSections(Form& form)
{
    const Formats& f = form.formats();
    form.list(45, "四、学习及培训经历", 47, 6, 24,
              {{'A', 'G', "起止时间", f.listCenter},
               {'H', 'Y', "学校、专业、学历、学位（培训单位及内容）", f.listValue}});
    form.spacer(53);
    form.list(54, "五、专业技术职务", 56, 5, 22,
              {{'A', 'E', "专业技术职务", f.listValue},
               {'F', 'M', "取得时间", f.listCenter},
               {'N', 'Y', "评审（聘任）单位", f.listValue}});
    form.spacer(61);
    form.list(62, "六、行政职务", 64, 5, 22,
              {{'A', 'G', "起止时间", f.listCenter},
               {'H', 'M', "职务", f.listValue},
               {'N', 'Y', "任职单位", f.listValue}});
    form.spacer(69);
    form.list(70, "七、党代会、人大、政协任职情况", 72, 6, 22,
              {{'A', 'H', "类别", f.listValue},
               {'I', 'N', "届别", f.listCenter},
               {'O', 'T', "职务", f.listValue},
               {'U', 'Y', "备注", f.listValue}});
    form.spacer(78);
    form.list(79, "八、学术组织任职情况", 81, 4, 22,
              {{'A', 'N', "学术组织名称", f.listValue},
               {'O', 'T', "担任职务", f.listValue},
               {'U', 'Y', "任职时间", f.listCenter}});
    form.spacer(85);
    form.list(86, "九、奖励及荣誉", 88, 10, 24,
              {{'A', 'K', "奖励（荣誉）名称及等级", f.listValue},
               {'L', 'S', "授予单位", f.listValue},
               {'T', 'Y', "获得时间", f.listCenter}});
    form.spacer(98);
    form.list(99, "十、承担的主要科研项目（课题）", 101, 10, 24,
              {{'A', 'J', "项目名称/编号", f.listValue},
               {'K', 'O', "项目来源", f.listValue},
               {'P', 'S', "起止时间", f.listCenter},
               {'T', 'W', "经费（万元）", f.listNumber},
               {'X', 'Y', "排名", f.listCenter}});
    form.spacer(111);
    form.list(112, "十一、参加的主要学术会议", 114, 6, 28,
              {{'A', 'J', "会议名称", f.listValue},
               {'K', 'O', "主办单位", f.listValue},
               {'P', 'T', "举办地点", f.listValue},
               {'U', 'Y', "举办时间", f.listCenter}});
    form.spacer(120);
    form.list(121, "十二、取得的代表性成就（论文、专著等）", 123, 10, 28,
              {{'A', 'H', "成就名称", f.listValue},
               {'I', 'O', "认定（发表）单位", f.listValue},
               {'P', 'R', "时间", f.listCenter},
               {'S', 'W', "影响（收录情况）", f.listValue},
               {'X', 'Y', "排名", f.listCenter}});
    form.spacer(133);
    form.section(134, "十三、主要业绩及成就");
    // The largest height a row may have: room for a summary of about 1,500
    // characters; the box wraps its text.
    form.height(135, 409);
    form.box(135, 'A', 'Y', "", f.summary);
    form.spacer(136);
    form.spacer(137);
    form.spacer(138);
    // Ends in row 146, the row where the print area in pageSetup stops as well.
    form.list(139, "十四、主要家庭成员", 141, 6, 22,
              {{'A', 'D', "姓名", f.listCenter},
               {'E', 'I', "称谓", f.listCenter},
               {'J', 'M', "出生日期", f.listCenter},
               {'N', 'Q', "政治面貌", f.listCenter},
               {'R', 'Y', "工作单位及职务", f.listValue}});
}

void pageSetup(lxw_worksheet* sheet)
{
    worksheet_set_paper(sheet, 9);  // A4
    worksheet_set_portrait(sheet);
    // In inches, in the order left, right, top, bottom.
    worksheet_set_margins(sheet, 0.5, 0.5, 0.6, 0.6);
    worksheet_center_horizontally(sheet);
    worksheet_fit_to_pages(sheet, 1, 0);  // one page wide, as many pages tall as needed
    // Counted from 0, so 145 is row 146. Rows added below it won't print until this is raised.
    worksheet_print_area(sheet, 0, 0, 145, lastColumn);
    worksheet_gridlines(sheet, LXW_HIDE_ALL_GRIDLINES);
    worksheet_set_footer(sheet, "&C第 &P 页，共 &N 页");
    // The cover stands alone; the sections start where a reader expects a
    // new page (honoured by programs that keep manual breaks when fitting).
    static lxw_row_t breaks[] = {15, 44, 77, 110, 132, 0};
    // Each number is the last row before a break: 15 ends the cover, 44 the contact details, and
    // 77, 110 and 132 the lists of sections seven, ten and twelve. The 0 ends the array, so a new
    // break goes before it.
    worksheet_set_h_pagebreaks(sheet, breaks);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.xlsx\n", argv[0]);
        return 2;
    }
    const std::string output = argv[1];
    // Beside the output, so that the rename stays within one file system. For a.xlsx the name is
    // a.xlsx.building.
    const std::string building = output + ".building";

    lxw_workbook* book = workbook_new(building.c_str());
    if (!book) {
        std::fprintf(stderr, "cannot create %s\n", building.c_str());
        return 1;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, "专家信息表");
    const Formats formats = makeFormats(book);
    Form form(sheet, formats);

    // All 25 columns are equally narrow; a box gets its width from the number of columns it
    // merges.
    worksheet_set_column(sheet, 0, lastColumn, 3.5, nullptr);
    worksheet_set_default_row(sheet, 18, LXW_FALSE);
    cover(form);
    basicInformation(form);
    academicianAndContacts(form);
    listSections(form);
    pageSetup(sheet);

    // The finished workbook is written here. The call also frees the workbook with its sheet and
    // formats, so form must not be used below this line.
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
        std::fprintf(stderr, "cannot write %s: %s\n", building.c_str(), lxw_strerror(result));
        std::remove(building.c_str());
        return 1;
    }
    if (std::rename(building.c_str(), output.c_str()) != 0) {
        // Comes before std::remove, which may change the errno that perror reports.
        std::perror("rename");
        std::remove(building.c_str());
        return 1;
    }
    return 0;
}
