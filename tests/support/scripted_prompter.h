#pragma once
// A prompter for tests: records every text shown, answers questions from a
// queue (OK when the queue is empty) and hands out queued file names.
#include <QList>
#include <QStringList>

#include "ui/prompter.h"

namespace qarnet::testing {

class ScriptedPrompter : public Prompter {
public:
    void information(const QString& text) override { shown << text; }
    bool question(const QString& text) override
    {
        shown << text;
        asked << text;
        return answers.isEmpty() ? true : answers.takeFirst();
    }
    QString openFile(const QString& caption, const QString& filter) override
    {
        fileFilters << filter;
        Q_UNUSED(caption);
        return files.isEmpty() ? QString() : files.takeFirst();
    }

    QString last() const { return shown.isEmpty() ? QString() : shown.last(); }
    void reset()
    {
        shown.clear();
        asked.clear();
        answers.clear();
        files.clear();
        fileFilters.clear();
    }

    QStringList shown;       // every message and question, in order
    QStringList asked;       // the questions only
    QList<bool> answers;     // answers to the next questions (true = OK)
    QStringList files;       // paths the next file dialogs return
    QStringList fileFilters; // filters the file dialogs were given
};

}  // namespace qarnet::testing
