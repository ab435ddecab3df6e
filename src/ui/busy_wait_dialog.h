#pragma once
// A database another program holds, in the window: a progress dialog says
// what is waited for and how long at most; "取消" stops the wait (the command
// then fails with the busy message, and the window stays).
#include <memory>

#include "store/busy_watcher.h"

class QProgressDialog;
class QWidget;

namespace qarnet {

class BusyWaitDialog : public BusyWatcher {
public:
    explicit BusyWaitDialog(QWidget* parent = nullptr);
    ~BusyWaitDialog() override;
    void setParent(QWidget* parent) { m_parent = parent; }
    bool waiting(const QString& message, int waitedMs, int limitMs) override;
    void finished() override;

private:
    QWidget* m_parent;
    std::unique_ptr<QProgressDialog> m_dialog;
};

// How long the window waits for a busy database before it tells.
constexpr int kWindowBusyWaitSeconds = 30;

}  // namespace qarnet
