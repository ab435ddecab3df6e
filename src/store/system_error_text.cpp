/*
 * Turns system errors, given as an errno number, a std::error_code, a text or a Qt file object,
 * into a message for the operator. One table of known errors serves both directions: numbers are
 * looked up directly, while texts are matched against the wording the system gives for each
 * number. What the table lacks keeps the system's own words.
 */
#include "system_error_text.h"

#include <QFileDevice>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace qarnet {

namespace {

struct KnownError {
    int value;
    const char* text;  // UTF-8
};

// An entry added here is recognised by number and by the C library's text alike; the search stops
// at the first match.
const KnownError kKnownErrors[] = {
    {ENOENT, "文件或文件夹不存在"},
    {EACCES, "没有权限"},
    {EPERM, "没有权限"},
    {ENOSPC, "磁盘空间已满"},
    {EROFS, "只读的文件系统"},
    {ENAMETOOLONG, "文件名太长"},
    {EISDIR, "这是一个文件夹，不是文件"},
    {ENOTDIR, "路径中有一项不是文件夹"},
    {EEXIST, "文件或文件夹已经存在"},
    {ENOTEMPTY, "文件夹不是空的"},
    {EMFILE, "打开的文件太多"},
    {ENFILE, "打开的文件太多"},
    {EIO, "读写错误"},
#ifdef EDQUOT
    {EDQUOT, "超出磁盘配额"},
#endif
    {ELOOP, "符号链接太多或形成了循环"},
    {EBUSY, "文件或设备正忙"},
    {EXDEV, "不能跨文件系统移动"},
    {EFBIG, "文件太大"},
    {ENOMEM, "内存不足"},
    {EINVAL, "参数无效"},
    {ETXTBSY, "文件正被使用"},
};

const KnownError* known(int value)
{
    for (const KnownError& error : kKnownErrors) {
        if (error.value == value)
            return &error;
    }
    return nullptr;
}

QString strerrorText(int value)
{
    return QString::fromLocal8Bit(std::strerror(value));
}

bool isEmptyReason(const QString& text)
{
    // These placeholders explain nothing, so they count as no reason and let the saved errno
    // speak.
    return text.isEmpty() || text == QLatin1String("Unknown error") || text == QLatin1String("No error");
}

}  // namespace

QString systemErrorText(int errnoValue)
{
    if (errnoValue == 0)
        return QString();
    if (const KnownError* error = known(errnoValue))
        return QString::fromUtf8(error->text);
    // An error outside the table keeps its number: on Linux EAGAIN, 11, ends in "（错误号 11）".
    return QStringLiteral("%1（错误号 %2）").arg(strerrorText(errnoValue)).arg(errnoValue);
}

QString systemErrorText(const std::error_code& code)
{
    if (!code)
        return QString();
    // Only values of these two categories are looked up as errno numbers; another category numbers
    // its errors its own way, so its message is used.
    if (code.category() == std::generic_category() || code.category() == std::system_category())
        return systemErrorText(code.value());
    return QString::fromLocal8Bit(code.message());
}

QString systemErrorText(const QString& systemText)
{
    // Qt's texts of a few errors are its own English words; the rest are the
    // C library's.
    static const struct {
        int value;
        const char* text;
    } kQtTexts[] = {{EACCES, "Permission denied"},
                    {EMFILE, "Too many open files"},
                    {ENOENT, "No such file or directory"},
                    {ENOSPC, "No space left on device"}};
    // The fixed English words are tried first, since strerror() may answer in the locale's
    // language and then would not match them. "Permission denied" leads to EACCES and so to
    // "没有权限".
    for (const auto& qt : kQtTexts) {
        if (systemText == QLatin1String(qt.text))
            return systemErrorText(qt.value);
    }
    for (const KnownError& error : kKnownErrors) {
        if (systemText == strerrorText(error.value))
            return QString::fromUtf8(error.text);
    }
    return systemText;
}

QString fileErrorText(const QFileDevice& file, int savedErrno)
{
    // The file's own error comes first. The caller has to save errno right after the failed call,
    // as later calls may change it; with no file error and a saved 0 the result is empty.
    const QString text = file.error() == QFileDevice::NoError ? QString() : file.errorString();
    if (!isEmptyReason(text))
        return systemErrorText(text);
    return systemErrorText(savedErrno);
}

}  // namespace qarnet
