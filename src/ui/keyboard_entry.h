#pragma once
// Entry from the keyboard alone. In the window it is installed on, Enter in
// a one-line box, a selection list or a check box moves to the next input
// that takes typing, as Tab does but passing over locked boxes, buttons and
// grids; a multi-line box, a button and a grid keep their own Enter.
class QObject;
class QWidget;

namespace qarnet {

void installEnterMovesOn(QWidget* window);

// True for a widget the operator types into or ticks, and that takes it now
// (shown, enabled, not locked).
bool takesInput(const QWidget* widget);

// Gives the focus to the first input under `page` that takes input, in the
// order Tab goes; false when there is none.
bool focusFirstInput(QWidget* page);

}  // namespace qarnet
