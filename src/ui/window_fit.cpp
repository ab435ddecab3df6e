/*
 * Sizes and places windows against the available area of their screen. Both entry points fetch
 * that area first, subtract the frame to learn how large the client area may be, and then work out
 * a position for the frame's top left corner. Where no screen is known the area is empty and the
 * window is not moved.
 */
#include "window_fit.h"

#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace qarnet {

namespace {

QRect availableArea(const QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The frame around the client area: known once the window is shown,
// otherwise a typical title bar and border.
QMargins frameOf(const QWidget* window)
{
    if (window->isVisible()) {
        const QRect frame = window->frameGeometry();
        const QRect client = window->geometry();
        return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                frame.bottom() - client.bottom()};
    }
    return {4, 32, 4, 4};
}

}  // namespace

void fitToScreen(QWidget* window, QSize wanted)
{
    const QRect area = availableArea(window);
    if (area.isEmpty()) {
        window->resize(wanted);
        return;
    }
    const QMargins frame = frameOf(window);
    const QSize room = area.marginsRemoved(frame).size();
    // The minimum size is applied last, so it wins over the screen. With an area of 1000x700 and a
    // frame of {4, 32, 4, 4} the room is 992x664, and a wanted 1200x600 becomes 992x600.
    const QSize size = wanted.boundedTo(room).expandedTo(window->minimumSize());
    window->resize(size);
    const QSize outer = size.grownBy(frame);
    window->move(area.left() + qMax(0, (area.width() - outer.width()) / 2),
                 area.top() + qMax(0, (area.height() - outer.height()) / 2));
}

void keepOnScreen(QWidget* window)
{
    const QRect area = availableArea(window);
    if (area.isEmpty())
        return;
    const QMargins frame = frameOf(window);
    const QSize room = area.marginsRemoved(frame).size();
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize()));
    QRect outer = window->frameGeometry();
    if (outer.right() > area.right())
        outer.moveRight(area.right());
    if (outer.bottom() > area.bottom())
        outer.moveBottom(area.bottom());
    // Left and top come after right and bottom, so a frame larger than the area keeps its title
    // bar in view and overflows at the far edges.
    if (outer.left() < area.left())
        outer.moveLeft(area.left());
    if (outer.top() < area.top())
        outer.moveTop(area.top());
    window->move(outer.topLeft());
}

}  // namespace qarnet
