/*
 * Shows progress in a window-modal dialog that lives from begin to end. advance moves the bar and
 * returns false once the operator has cancelled; without a dialog it returns true.
 */
#include "dialog_progress.h"

#include <QProgressDialog>

namespace qarnet {

namespace {
constexpr int kSteps = 1000;  // the dialog counts in int; totals may be file sizes
}

DialogProgress::DialogProgress(QWidget* parent, bool cancellable) : m_parent(parent), m_cancellable(cancellable) {}

DialogProgress::~DialogProgress() = default;

void DialogProgress::begin(const QString& label, qint64 total)
{
    m_total = total;
    m_dialog = std::make_unique<QProgressDialog>(label, QString(), 0, kSteps, m_parent);
    m_dialog->setObjectName(QStringLiteral("progressExchange"));
    m_dialog->setWindowTitle(QStringLiteral("Qarnet"));
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumDuration(400);
    // Otherwise the dialog would reset and hide itself on reaching its maximum; here end() removes
    // it.
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
    if (m_cancellable)
        m_dialog->setCancelButtonText(QStringLiteral("取消"));
    else
        m_dialog->setCancelButton(nullptr);
    m_dialog->setValue(0);
}

bool DialogProgress::advance(qint64 done)
{
    if (!m_dialog)
        return true;
    // Scaled to 0 to 1000: 3 of 4 gives 750, and a done beyond the total stays at 1000. A total of
    // 0 leaves the bar at 0 and avoids the division.
    const int step = m_total > 0 ? int(qBound(qint64(0), done * kSteps / m_total, qint64(kSteps))) : 0;
    m_dialog->setValue(step);  // a modal progress dialog lets waiting events run here
    return !m_dialog->wasCanceled();
}

void DialogProgress::end()
{
    m_dialog.reset();
}

}  // namespace qarnet
