#pragma once
// A stand-in for the main window: the state over a fresh copy of the
// delivered application folder, a scripted prompter and a plain window as
// parent, counting how often the page shown was cleared.
#include <QWidget>

#include "app_folder.h"
#include "scripted_prompter.h"
#include "store/app_state.h"
#include "ui/editor_host.h"

namespace qarnet::testing {

class FakeHost : public EditorHost {
public:
    explicit FakeHost(const QString& appDir = QString())
        : m_state(appDir.isEmpty() ? m_folder.path() : appDir, m_folder.sharePath())
    {
        opened = m_state.db.open(m_state.databasePath(), &openError);
    }
    AppState& state() override { return m_state; }
    Prompter& prompter() override { return scripted; }
    QWidget* hostWindow() override { return &window; }
    bool isEditing() const override { return false; }
    void openExpert(qint64 key) override { m_state.currentExpertKey = key; }
    void clearShownPage() override { ++clearCount; }

    Database& db() { return m_state.db; }
    int count(const QString& sql, const QVariantList& values = {})
    {
        return m_state.db.scalar(sql, values).value().toInt();
    }

    ScriptedPrompter scripted;
    QWidget window;
    int clearCount = 0;
    bool opened = false;
    QString openError;

private:
    AppFolder m_folder;
    AppState m_state;
};

}  // namespace qarnet::testing
