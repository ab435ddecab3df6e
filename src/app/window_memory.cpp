/*
 * Watches the events of the whole application and picks out top-level windows by their object
 * name. The first show of such a window restores its stored geometry, and each hide stores it
 * again under the same name. No event is swallowed: the filter returns false on every path.
 */
#include "window_memory.h"

#include <QApplication>
#include <QEvent>
#include <QSettings>
#include <QWidget>

#include "ui/window_fit.h"

namespace qarnet {

namespace {
// The windows whose place is worth keeping: the main window and the query window.
const char* const kRemembered[] = {"Form1", "Form2"};
const char* const kRestoredProperty = "qarnetGeometryRestored";
}  // namespace

WindowMemory::WindowMemory(QSettings& settings, QObject* parent) : QObject(parent), m_settings(settings)
{
    qApp->installEventFilter(this);
}

bool WindowMemory::isRemembered(const QWidget* window)
{
    if (!window->isWindow())
        return false;
    for (const char* name : kRemembered)
        if (window->objectName() == QLatin1String(name))
            return true;
    return false;
}

QString WindowMemory::keyOf(const QWidget* window) const
{
    return QStringLiteral("geometry/") + window->objectName();
}

bool WindowMemory::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    auto* window = qobject_cast<QWidget*>(watched);
    // Spontaneous events come from the window system, as when the operator minimises a window;
    // they neither restore nor store.
    if (!window || !isRemembered(window) || event->spontaneous())
        return false;
    if (event->type() == QEvent::Show) {
        // Once per window: a window shown again keeps where it was.
        if (!window->property(kRestoredProperty).toBool()) {
            // Marked before the settings are read, so a window with nothing stored is not tried
            // again on its next show.
            window->setProperty(kRestoredProperty, true);
            const QByteArray saved = m_settings.value(keyOf(window)).toByteArray();
            if (!saved.isEmpty() && window->restoreGeometry(saved))
                keepOnScreen(window);
        }
    } else {
        m_settings.setValue(keyOf(window), window->saveGeometry());
    }
    return false;
}

}  // namespace qarnet
