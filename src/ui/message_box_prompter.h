#pragma once
// The desktop prompter: modal message boxes titled "Qarnet" without an icon.
#include "prompter.h"

class QWidget;

namespace qarnet {

class MessageBoxPrompter : public Prompter {
public:
    explicit MessageBoxPrompter(QWidget* parent) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    void information(const QString& text) override;
    bool question(const QString& text) override;
    QString openFile(const QString& caption, const QString& filter) override;
    QString saveFile(const QString& caption, const QString& suggestedPath, const QString& filter) override;

private:
    QWidget* m_parent;
};

}  // namespace qarnet
