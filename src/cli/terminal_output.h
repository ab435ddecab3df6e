#pragma once
// The batch tool's prompter and progress: every message goes to standard
// error; progress is drawn on one line when standard error is a terminal.
#include "exchange/progress_sink.h"
#include "ui/prompter.h"

namespace qarnet::cli {

void printLine(const QString& text);

class TerminalPrompter : public Prompter {
public:
    void information(const QString& text) override { printLine(text); }
    // A batch run has no one to ask: it goes on.
    bool question(const QString& text) override;
    QString openFile(const QString& caption, const QString& filter) override;
    // Nobody to choose a file: nothing is saved.
    QString saveFile(const QString& caption, const QString& suggestedPath, const QString& filter) override;
};

class TerminalProgress : public ProgressSink {
public:
    TerminalProgress();
    void begin(const QString& label, qint64 total) override;
    bool advance(qint64 done) override;
    void end() override;

private:
    bool m_terminal;
    QString m_label;
    qint64 m_total = 0;
    int m_shown = -1;
};

}  // namespace qarnet::cli
