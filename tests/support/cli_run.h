#pragma once
// qarnet-cli run as a separate process to its end (a test target defines
// QARNET_CLI as the executable's path).
#include <QProcess>
#include <QString>
#include <QStringList>

#ifndef QARNET_CLI
#error "QARNET_CLI names the qarnet-cli executable"
#endif

namespace qarnet::testing {

struct CliRun {
    int exitCode = -1;  // -1 did not finish within a minute, -2 crashed
    QStringList lines;  // standard output
    QString errors;     // standard error
};

inline CliRun runCli(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(QARNET_CLI), arguments);
    CliRun run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

}  // namespace qarnet::testing
