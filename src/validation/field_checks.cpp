#include "field_checks.h"

#include <QHash>
#include <QRegularExpression>

namespace qarnet {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Blanks (U+0020 only, as the operator types them) removed at both ends.
QString withoutOuterSpaces(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

// The engine at hand reads "$" as "end, or before a final line break" and "."
// as "anything but a line feed"; the rules are written for ECMAScript, where
// "$" is the very end and "." excludes every line terminator.
QString ecmaToEngine(const QString& pattern)
{
    QString out;
    bool inClass = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            out += c;
            out += pattern.at(++i);
        } else if (inClass) {
            out += c;
            if (c == QLatin1Char(']'))
                inClass = false;
        } else if (c == QLatin1Char('[')) {
            out += c;
            inClass = true;
        } else if (c == QLatin1Char('$')) {
            out += QStringLiteral("\\z");
        } else if (c == QLatin1Char('.')) {
            out += QStringLiteral("[^\\n\\r\\x{2028}\\x{2029}]");
        } else {
            out += c;
        }
    }
    return out;
}

// The engine ignores case by Unicode folding, under which the long s (U+017F)
// equals "s" and the Kelvin sign (U+212A) equals "k"; ECMAScript's ignore-case
// never makes a character beyond ASCII equal to an ASCII letter. A private-use
// character stands in for both: it is still matched by "." and by negated
// classes, but by no letter (the rules hold neither character themselves).
QString withoutAsciiFoldingPartners(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c.unicode() == 0x017F || c.unicode() == 0x212A)
            c = QChar(0xE000);
    }
    return out;
}

CheckResult failNoFocus(const QString& message)
{
    return CheckResult::fail(message, QString());
}

}  // namespace

CheckResult checkDate(const QString& text, const QString& box)
{
    const QString t = withoutOuterSpaces(text);
    if (t.isEmpty())
        return CheckResult::pass();
    if (!isDigits(t))
        return CheckResult::fail(QStringLiteral("输入日期请按YYYYMMDD的格式输入，不能包含非法字符！！！"), box);
    if (t.size() != 6 && t.size() != 8)
        return CheckResult::fail(QStringLiteral("输入日期长度必须为6或8，请重新录入"), box);
    const int month = t.mid(4, 2).toInt();
    if (month >= 13)
        return CheckResult::fail(QStringLiteral("日期数据月份不能大于12！！！"), box);
    if (month == 0)
        return CheckResult::fail(QStringLiteral("日期数据月份不能为零！！！"), box);
    if (t.size() == 6)
        return CheckResult::pass();
    const int day = t.mid(6, 2).toInt();
    if (day >= 32)
        return CheckResult::fail(QStringLiteral("日期数据天不能大于31！！！"), box);
    if (day == 0)
        return CheckResult::fail(QStringLiteral("日期数据天不能为零！！！"), box);
    return CheckResult::pass();
}

QChar idCheckCharacter(const QString& body)
{
    static const char kCheckCharacters[] = "10x98765432";
    static const int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += body.at(i).digitValue() * kWeights[i];
    return QLatin1Char(kCheckCharacters[sum % 11]);
}

CheckResult checkIdNumber(const QString& number, const QString& birthDateText, const QDate& today)
{
    constexpr int kAgeLimitYears = 140;

    if (number.size() != 15 && number.size() != 18)
        return failNoFocus(QStringLiteral("身份证号共有 15 码或18位"));
    const QString body = number.size() == 18
        ? number.left(17)
        : number.left(6) + QStringLiteral("19") + number.mid(6);
    if (!isDigits(body))
        return failNoFocus(QStringLiteral("身份证除最后一位外，必须为数字！"));

    // A strict calendar test: a month above 12 (or a 30th of February) is an
    // invalid date here, so the separate month message never applies.
    const int year = body.mid(6, 4).toInt();
    const QDate birth(year, body.mid(10, 2).toInt(), body.mid(12, 2).toInt());
    if (!birth.isValid())
        return failNoFocus(QStringLiteral("身份证天输入错误！"));
    if (birth > today || today.year() - year > kAgeLimitYears)
        return failNoFocus(QStringLiteral("身份证年份输入错误！"));

    if (body.mid(6, 8) != birthDateText)
        return failNoFocus(QStringLiteral(
            "出生日期项目输入的日期信息与身份证号码中的日期信息不一致，请检查！"));

    if (number.size() == 15)
        return CheckResult::pass();  // the old numbers carry no check character
    if (body + idCheckCharacter(body) != number.toLower())
        return failNoFocus(QStringLiteral("身份证输入错误！"));
    return CheckResult::pass();
}

CheckResult checkName(const QString& text, const QString& box)
{
    if (text.isEmpty())
        return CheckResult::fail(QStringLiteral("姓名不能为空,"), box);
    if (isDigit(text.at(0)))
        return CheckResult::fail(QStringLiteral("姓名不能以数字开头,请修改"), box);
    return CheckResult::pass();
}

bool isDigits(const QString& text)
{
    for (const QChar c : text)
        if (!isDigit(c))
            return false;
    return true;
}

QString patternOf(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Telephone:
        return QStringLiteral("^[0-9]{3,4}-[0-9]{7,8}$");
    case FieldKind::Email:
        return QStringLiteral("^.+@[^\\.].*\\.[a-z]{2,}$");
    case FieldKind::Postcode:
        return QStringLiteral("\\d{6}");
    case FieldKind::Mobile:
        // 1, then 3 to 9 (13x to 19x, all numbers in use today), then nine digits.
        return QStringLiteral("1[3-9][0-9]{9}$");
    }
    return QString();
}

bool matchPattern(const QString& pattern, const QString& text)
{
    // Compiling a rule costs far more than matching it; a data check matches
    // the same four rules against every stored address.
    thread_local QHash<QString, QRegularExpression> compiled;
    auto found = compiled.find(pattern);
    if (found == compiled.end()) {
        if (compiled.size() > 64)
            compiled.clear();
        found = compiled.insert(pattern, QRegularExpression(ecmaToEngine(pattern), QRegularExpression::CaseInsensitiveOption));
    }
    return found->isValid() && found->match(withoutAsciiFoldingPartners(text)).hasMatch();
}

}  // namespace qarnet
