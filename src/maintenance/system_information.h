#pragma once
// "系统信息": starts the operating system's system-information program.
#include <QStringList>
#include <functional>

namespace qarnet {

class Prompter;

// Starts a program detached from this one; false when it could not start.
using ProgramLauncher = std::function<bool(const QString& program)>;
bool startDetachedProgram(const QString& program);

// Where no registry names the program, these are tried in this order on the
// PATH: HardInfo (both generations), the KDE and the GNOME information centres.
const QStringList& systemInformationPrograms();

// The first of those programs found in `searchPaths` (the PATH when empty),
// as a full path; empty when none is there.
QString findSystemInformationProgram(const QStringList& searchPaths = {});

// On Windows the program named by the registry (MSINFO's PATH value, or
// MSINFO32.EXE in the "Shared Tools Location" folder), elsewhere the first
// program of the list found on the PATH. When none is found or it does not
// start, shows "此时系统信息不可用".
void startSystemInformation(Prompter& prompter, const ProgramLauncher& launch = startDetachedProgram,
                            const QStringList& searchPaths = {});

}  // namespace qarnet
