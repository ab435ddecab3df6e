#pragma once
// Remembers where the operator left the main window and the query window:
// their geometry is read from the user's settings when they are shown and
// written when they are hidden, and they never open beyond the screen.
#include <QObject>
#include <QString>

class QSettings;
class QWidget;

namespace qarnet {

class WindowMemory : public QObject {
public:
    // Watches the application's top-level windows; `settings` outlives it.
    explicit WindowMemory(QSettings& settings, QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool isRemembered(const QWidget* window);
    QString keyOf(const QWidget* window) const;

    QSettings& m_settings;
};

}  // namespace qarnet
