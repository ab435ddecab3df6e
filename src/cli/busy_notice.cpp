/*
 * Prints the waiting message once per wait and takes a leading --wait option off the command line.
 */
#include "busy_notice.h"

#include "terminal_output.h"

namespace qarnet::cli {

bool BusyNotice::waiting(const QString& message, int waitedMs, int limitMs)
{
    Q_UNUSED(waitedMs);
    Q_UNUSED(limitMs);
    if (!m_told)
        printLine(message);
    m_told = true;
    return true;
}

bool takeWaitArgument(QStringList& arguments, int* seconds, QString* error)
{
    // An absent option is no error: *seconds keeps the caller's default.
    if (arguments.isEmpty() || arguments.first() != QLatin1String("--wait"))
        return true;
    bool ok = false;
    // With the number missing, ok stays false and the range check below refuses it.
    const int value = arguments.size() >= 2 ? arguments.at(1).toInt(&ok) : 0;
    if (!ok || value < 0 || value > 24 * 3600) {
        *error = QStringLiteral("--wait 后面要写等待数据库的秒数（0 到 86400）");
        return false;
    }
    *seconds = value;
    arguments = arguments.mid(2);
    return true;
}

}  // namespace qarnet::cli
