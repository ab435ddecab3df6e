#pragma once
// "关于 Qarnet": name, version, issuing office and picture of the
// application, with a button that starts the system-information program.
#include <QDialog>

#include "system_information.h"

namespace qarnet {

class Prompter;

class AboutBox : public QDialog {
    Q_OBJECT
public:
    // `picturePath` is resource/1111.jpg of the application folder; a
    // missing file leaves the picture empty.
    AboutBox(const QString& picturePath, Prompter& prompter, QWidget* parent = nullptr);

    // How "系统信息" finds and starts its program (tests replace both).
    void setProgramLauncher(ProgramLauncher launch, QStringList searchPaths = {});

private:
    Prompter& m_prompter;
    ProgramLauncher m_launch = startDetachedProgram;
    QStringList m_searchPaths;
};

}  // namespace qarnet
