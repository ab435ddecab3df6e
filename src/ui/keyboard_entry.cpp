/*
 * Makes Enter move between inputs and puts the focus on a page's first input. An event filter on
 * the window takes the Enter presses that reach it, walks the focus chain from the focused widget
 * and stops at the first one takesInput accepts. focusFirstInput walks the same chain but stays
 * within one page. Both hand over to giveFocus, which also scrolls the input into view.
 */
#include "keyboard_entry.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>

#include "code_list.h"

namespace qarnet {

namespace {

// Inputs whose Enter means "next": one line of text, a choice, a tick.
bool entersMoveOn(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget)
        || qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

// Scrolls the nearest enclosing scroll area and leaves outer ones alone.
void showInScrollArea(QWidget* widget)
{
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            area->ensureWidgetVisible(widget);
            return;
        }
    }
}

void giveFocus(QWidget* widget)
{
    widget->setFocus(Qt::TabFocusReason);
    showInScrollArea(widget);
    if (auto* box = qobject_cast<QLineEdit*>(widget))
        box->selectAll();  // as Tab does: typing replaces
    else if (auto* list = qobject_cast<QComboBox*>(widget); list && list->lineEdit())
        list->lineEdit()->selectAll();
}

class EnterMovesOn : public QObject {
public:
    explicit EnterMovesOn(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the number pad carries KeypadModifier, so that bit is masked out; Shift+Enter
        // and Ctrl+Enter pass through.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        QWidget* from = QApplication::focusWidget();
        auto* window = qobject_cast<QWidget*>(watched);
        if (!from || !window || from->window() != window)
            return false;
        if (!entersMoveOn(from))
            return false;
        // The chain is a ring: after the last input the search wraps round to the first and ends
        // back at `from`.
        for (QWidget* next = from->nextInFocusChain(); next && next != from; next = next->nextInFocusChain()) {
            if (next->window() == window && takesInput(next)) {
                giveFocus(next);
                return true;
            }
        }
        return true;  // no other input: Enter stays here
    }
};

}  // namespace

bool takesInput(const QWidget* widget)
{
    // A hidden parent makes isVisible false too, so inputs on pages not shown drop out. The inner
    // box of a spin box or editable list has its owner as focus proxy and is not counted
    // separately.
    if (!widget || !widget->isVisible() || !widget->isEnabled() || widget->focusProxy()
        || !(widget->focusPolicy() & Qt::TabFocus))
        return false;
    if (const auto* box = qobject_cast<const QLineEdit*>(widget))
        return !box->isReadOnly();
    if (const auto* list = qobject_cast<const CodeList*>(widget))
        return !list->isLocked();
    if (qobject_cast<const QComboBox*>(widget) || qobject_cast<const QCheckBox*>(widget))
        return true;
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget))
        return !rich->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    return false;
}

// `window` must be top-level, as the filter compares it with the focused widget's window(). It
// owns the filter.
void installEnterMovesOn(QWidget* window)
{
    window->installEventFilter(new EnterMovesOn(window));
}

// The page must be shown first: while it is hidden none of its inputs counts as visible, and the
// result is false.
bool focusFirstInput(QWidget* page)
{
    if (!page)
        return false;
    for (QWidget* next = page->nextInFocusChain(); next && next != page; next = next->nextInFocusChain()) {
        if (page->isAncestorOf(next) && takesInput(next)) {
            giveFocus(next);
            return true;
        }
    }
    return false;
}

}  // namespace qarnet
