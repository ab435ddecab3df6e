#pragma once
// A prompter for tests: records every text shown, answers questions from a
// queue (OK when the queue is empty) and hands out queued file names (a
// save dialog with none queued is cancelled).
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
    // Answered from `savePaths`; the empty text (or none queued) is a cancel.
    QString saveFile(const QString& caption, const QString& suggestedPath, const QString& filter) override
    {
        saveCaptions << caption;
        suggestedPaths << suggestedPath;
        fileFilters << filter;
        const QString answer = savePaths.isEmpty() ? QString() : savePaths.takeFirst();
        return answer == kSuggested ? suggestedPath : answer;
    }

    QString last() const { return shown.isEmpty() ? QString() : shown.last(); }
    void reset()
    {
        shown.clear();
        asked.clear();
        answers.clear();
        files.clear();
        fileFilters.clear();
        savePaths.clear();
        saveCaptions.clear();
        suggestedPaths.clear();
    }

    QStringList shown;       // every message and question, in order
    QStringList asked;       // the questions only
    QList<bool> answers;     // answers to the next questions (true = OK)
    QStringList files;       // paths the next file dialogs return
    QStringList fileFilters; // filters the file dialogs were given
    // In savePaths: the save dialog's answer is the path it suggested.
    static inline const QString kSuggested = QStringLiteral("<suggested>");

    QStringList savePaths;      // paths the next save dialogs return ("" = cancelled)
    QStringList saveCaptions;   // captions the save dialogs were given
    QStringList suggestedPaths; // paths the save dialogs suggested
};

}  // namespace qarnet::testing
