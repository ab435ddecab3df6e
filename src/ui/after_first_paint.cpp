/*
 * Runs a piece of work once from the event loop, after the window's first paint event or at a time
 * limit, whichever comes first. The watcher is a child of the window and deletes itself once it
 * has taken the work; if the window is destroyed earlier, the work never runs.
 */
#include "after_first_paint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace qarnet {

namespace {

class FirstPaintWatcher : public QObject {
public:
    FirstPaintWatcher(QWidget* window, std::function<void()> work, int latestMs)
        : QObject(window), m_work(std::move(work))
    {
        window->installEventFilter(this);
        QTimer::singleShot(latestMs, this, &FirstPaintWatcher::run);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            watched->removeEventFilter(this);
            // Once the frame is drawn and handed on, not within its drawing.
            QTimer::singleShot(0, this, &FirstPaintWatcher::run);
        }
        return false;
    }

private:
    void run()
    {
        if (!m_work)
            return;
        // Taken out and cleared before the call, so that the other timer, firing while the work
        // runs an event loop, finds nothing to do.
        const std::function<void()> work = std::move(m_work);
        m_work = nullptr;
        deleteLater();
        work();
    }

    std::function<void()> m_work;
    bool m_painted = false;
};

}  // namespace

void afterFirstPaint(QWidget* window, std::function<void()> work, int latestMs)
{
    new FirstPaintWatcher(window, std::move(work), latestMs);
}

}  // namespace qarnet
