/*
 * Shows one progress dialog per wait: the first call of waiting() builds it, later calls update
 * its text and bar, and finished() destroys it, so the next wait starts with a new, uncancelled
 * one.
 */
#include "busy_wait_dialog.h"

#include <QApplication>
#include <QProgressDialog>

namespace qarnet {

BusyWaitDialog::BusyWaitDialog(QWidget* parent) : m_parent(parent) {}

BusyWaitDialog::~BusyWaitDialog() = default;

bool BusyWaitDialog::waiting(const QString& message, int waitedMs, int limitMs)
{
    if (!m_dialog) {
        QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : m_parent;
        // With a limit of 0 the range would be 0 to 0, which Qt draws as a bar without progress.
        m_dialog = std::make_unique<QProgressDialog>(message, QStringLiteral("取消"), 0, qMax(1, limitMs), parent);
        m_dialog->setObjectName(QStringLiteral("progressBusyDatabase"));
        m_dialog->setWindowTitle(QStringLiteral("Qarnet"));
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setMinimumDuration(0);
        // A full bar must not close the dialog while waiting() is still being called.
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
    }
    m_dialog->setLabelText(message);
    m_dialog->setValue(qMin(waitedMs, m_dialog->maximum()));  // lets waiting events run
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}

void BusyWaitDialog::finished()
{
    m_dialog.reset();
}

}  // namespace qarnet
