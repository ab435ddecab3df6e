#pragma once
// Progress of long work in a window: a modal progress dialog that keeps the
// window responsive while it is shown.
#include <memory>

#include "progress_sink.h"

class QProgressDialog;
class QWidget;

namespace qarnet {

class DialogProgress : public ProgressSink {
public:
    // `cancellable`: offer "取消" (only where stopping leaves nothing behind).
    DialogProgress(QWidget* parent, bool cancellable);
    ~DialogProgress() override;
    void begin(const QString& label, qint64 total) override;
    bool advance(qint64 done) override;
    void end() override;

private:
    QWidget* m_parent;
    bool m_cancellable;
    qint64 m_total = 0;
    std::unique_ptr<QProgressDialog> m_dialog;
};

}  // namespace qarnet
