#pragma once
// Every message box, question and file dialog goes through a Prompter, so a
// test can script the answers and read every text that was shown. The
// desktop form is MessageBoxPrompter (message_box_prompter.h); the batch tool
// writes to the terminal.
#include <QString>

namespace qarnet {

class Prompter {
public:
    virtual ~Prompter() = default;
    // A message with one OK button.
    virtual void information(const QString& text) = 0;
    // A question with OK and Cancel; true for OK.
    virtual bool question(const QString& text) = 0;
    // A file-open dialog; the empty text when cancelled. `filter` is a Qt
    // name filter such as "jpg 文件 (*.jpg *.JPG)".
    virtual QString openFile(const QString& caption, const QString& filter) = 0;
    // A file-save dialog showing `suggestedPath` (its folder and name); the
    // path chosen, or the empty text when cancelled. Replacing a file that
    // exists is confirmed in the dialog.
    virtual QString saveFile(const QString& caption, const QString& suggestedPath, const QString& filter) = 0;
};

}  // namespace qarnet
