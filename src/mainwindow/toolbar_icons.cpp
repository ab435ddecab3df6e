/*
 * Paints each toolbar picture in code: a coloured rounded square with a white symbol, on a
 * transparent 64 by 64 pixmap that becomes a QIcon. Every case of the switch calls disc first, as
 * the symbol has to go on top and needs the pen that disc leaves set.
 */
#include "toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace qarnet {

QIcon toolIcon(ToolIcon which)
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Takes the pen off so the square has no outline; it spans 4 to 60, a margin of 4 on each
    // side. The brush must be cleared again, or drawPath would fill the tick and the arrow.
    auto disc = [&](const QColor& colour) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(4, 4, 56, 56), 12, 12);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
    };
    switch (which) {
    case ToolIcon::Add:
        disc(QColor(0x2e, 0x8b, 0x57));
        painter.drawLine(32, 16, 32, 48);
        painter.drawLine(16, 32, 48, 32);
        break;
    case ToolIcon::Modify:
        disc(QColor(0x1f, 0x6f, 0xb2));
        painter.drawLine(20, 44, 42, 22);
        painter.drawLine(18, 46, 24, 46);
        break;
    // The braces keep tick local, as a later case label may not jump past its initialisation.
    case ToolIcon::Save: {
        disc(QColor(0x6a, 0x4c, 0x9c));
        QPainterPath tick;
        tick.moveTo(17, 33);
        tick.lineTo(28, 44);
        tick.lineTo(47, 21);
        painter.drawPath(tick);
        break;
    }
    case ToolIcon::Delete:
        disc(QColor(0xc0, 0x39, 0x2b));
        painter.drawLine(20, 20, 44, 44);
        painter.drawLine(44, 20, 20, 44);
        break;
    case ToolIcon::Cancel: {
        disc(QColor(0x7f, 0x8c, 0x8d));
        QPainterPath back;
        back.moveTo(26, 18);
        back.lineTo(16, 28);
        back.lineTo(26, 38);
        painter.drawPath(back);
        QPainterPath arc;
        arc.moveTo(17, 28);
        arc.cubicTo(40, 28, 50, 34, 44, 48);
        painter.drawPath(arc);
        break;
    }
    }
    return QIcon(pixmap);
}

}  // namespace qarnet
