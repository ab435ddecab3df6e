#pragma once
// Top-level windows open no larger than the screen they open on.
#include <QSize>

class QWidget;

namespace qarnet {

// Gives `window` the size `wanted`, or less where the screen's available
// area (less the window frame) is smaller, and places it within that area.
void fitToScreen(QWidget* window, QSize wanted);

// Moves and, where needed, shrinks a shown window so that its frame lies
// within the available area of its screen.
void keepOnScreen(QWidget* window);

}  // namespace qarnet
