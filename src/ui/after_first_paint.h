#pragma once
// Work that may wait until a window has first been drawn: it runs once, just
// after the window's first paint, or after `latestMs` if the window is not
// painted by then (started minimised, say).
#include <functional>

class QWidget;

namespace qarnet {

void afterFirstPaint(QWidget* window, std::function<void()> work, int latestMs = 1000);

}  // namespace qarnet
