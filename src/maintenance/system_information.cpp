/*
 * Finds a system-information program and starts it through a launcher that the caller may replace.
 * On Windows the registry names the program; elsewhere a fixed list of names is looked up on the
 * search paths. Finding nothing and failing to start lead to the same message.
 */
#include "system_information.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include "ui/prompter.h"

namespace qarnet {

bool startDetachedProgram(const QString& program)
{
    // The program gets no arguments, and it keeps running when this one ends.
    return QProcess::startDetached(program, {});
}

const QStringList& systemInformationPrograms()
{
    static const QStringList programs = {
        QStringLiteral("hardinfo2"),
        QStringLiteral("hardinfo"),
        QStringLiteral("kinfocenter"),
        QStringLiteral("gnome-system-monitor"),
    };
    return programs;
}

// The order of the list decides, not the order of the folders: with kinfocenter and
// gnome-system-monitor both installed and neither hardinfo present, kinfocenter is returned.
QString findSystemInformationProgram(const QStringList& searchPaths)
{
    for (const QString& program : systemInformationPrograms()) {
        const QString found = QStandardPaths::findExecutable(program, searchPaths);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

namespace {

#ifdef Q_OS_WIN
// Reads a text value under HKEY_LOCAL_MACHINE; false when it is not there.
bool readLocalMachineValue(const QString& keyName, const QString& valueName, QString* value)
{
    QSettings key(QStringLiteral("HKEY_LOCAL_MACHINE\\") + keyName, QSettings::NativeFormat);
    const QVariant read = key.value(valueName);
    *value = read.isValid() ? read.toString() : QString();
    // True also for a value that exists but is empty, which is why registeredProgram() tests the
    // PATH text as well.
    return read.isValid();
}

QString registeredProgram()
{
    QString value;
    if (readLocalMachineValue(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"), &value)
        && !value.isEmpty())
        return value;
    if (readLocalMachineValue(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"), QStringLiteral("MSINFO"),
                              &value)) {
        // This value names a folder, so the file name is added and the file must exist. The PATH
        // value above is returned without such a test.
        const QString file = QDir(value).filePath(QStringLiteral("MSINFO32.EXE"));
        if (QFileInfo::exists(file))
            return file;
    }
    return QString();
}
#endif

}  // namespace

void startSystemInformation(Prompter& prompter, const ProgramLauncher& launch, const QStringList& searchPaths)
{
#ifdef Q_OS_WIN
    Q_UNUSED(searchPaths);
    const QString program = registeredProgram();
#else
    const QString program = findSystemInformationProgram(searchPaths);
#endif
    // An empty name stops the test here, so the launcher is not called without a program.
    if (program.isEmpty() || !launch(program))
        prompter.information(QStringLiteral("此时系统信息不可用"));
}

}  // namespace qarnet
