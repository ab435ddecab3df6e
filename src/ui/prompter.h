#pragma once
// Every message box, question and file dialog goes through a Prompter, so a
// test can script the answers and read every text that was shown.
#include <QString>

class QWidget;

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
};

// The desktop form: modal message boxes titled "Qarnet" without an icon.
class MessageBoxPrompter : public Prompter {
public:
    explicit MessageBoxPrompter(QWidget* parent) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    void information(const QString& text) override;
    bool question(const QString& text) override;
    QString openFile(const QString& caption, const QString& filter) override;

private:
    QWidget* m_parent;
};

}  // namespace qarnet
