/*
 * Writes messages and progress to standard error and answers prompts without an operator:
 * questions with yes, file choosers with an empty path. A progress run goes begin, advance, end,
 * and redraws one line by returning the cursor to its start.
 */
#include "terminal_output.h"

#include <cstdio>
#ifdef _WIN32
#include <io.h>
#define QARNET_ISATTY _isatty
#define QARNET_FILENO _fileno
#else
#include <unistd.h>
#define QARNET_ISATTY isatty
#define QARNET_FILENO fileno
#endif

namespace qarnet::cli {

void printLine(const QString& text)
{
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

bool TerminalPrompter::question(const QString& text)
{
    printLine(text + QStringLiteral("（批处理：确定）"));
    return true;
}

QString TerminalPrompter::openFile(const QString& caption, const QString& filter)
{
    Q_UNUSED(caption);
    Q_UNUSED(filter);
    return QString();
}

QString TerminalPrompter::saveFile(const QString& caption, const QString& suggestedPath, const QString& filter)
{
    Q_UNUSED(caption);
    Q_UNUSED(suggestedPath);
    Q_UNUSED(filter);
    return QString();
}

TerminalProgress::TerminalProgress() : m_terminal(QARNET_ISATTY(QARNET_FILENO(stderr)) != 0) {}

void TerminalProgress::begin(const QString& label, qint64 total)
{
    m_label = label;
    m_total = total;
    // -1 equals no percentage, so the advance(0) that follows draws 0% at once.
    m_shown = -1;
    advance(0);
}

bool TerminalProgress::advance(qint64 done)
{
    if (!m_terminal || m_total <= 0)
        return true;
    // 50 of 200 gives 25, and 250 of 200 is held at 100. Drawing only on a changed percentage
    // keeps many small steps from flooding the terminal.
    const int percent = int(qBound(qint64(0), done * 100 / m_total, qint64(100)));
    if (percent != m_shown) {
        m_shown = percent;
        std::fputs(QStringLiteral("\r%1 %2%").arg(m_label).arg(percent).toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
    return true;
}

void TerminalProgress::end()
{
    // Without a drawn percentage there is no line to finish.
    if (m_terminal && m_shown >= 0) {
        std::fputs("\n", stderr);
        std::fflush(stderr);
    }
    m_shown = -1;
}

}  // namespace qarnet::cli
