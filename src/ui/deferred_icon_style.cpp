/*
 * Gives the two toolbar extension icons an engine that holds only the style and which icon is
 * meant. The first request to draw or measure makes icon() fetch the real icon from the base
 * style, and later requests use the kept one. Other icons go straight to QProxyStyle.
 */
#include "deferred_icon_style.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>

namespace qarnet {

namespace {

// An icon that asks the base style for itself the first time it is drawn
// or measured; an icon of a style already gone is empty.
class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(QPointer<QStyle> style, QStyle::StandardPixmap which) : m_style(style), m_which(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // Until the icon is made, this answers by whether the style still exists, so that asking does
    // not load the icon.
    bool isNull() override { return m_made ? m_icon.isNull() : !m_style; }
    QString key() const override { return QStringLiteral("qarnet.deferred"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& icon()
    {
        if (!m_made) {
            // Set before the fetch, so there is only one attempt: if the style is gone by then,
            // the icon stays empty.
            m_made = true;
            if (const auto* proxy = qobject_cast<const QProxyStyle*>(m_style.data()))
                m_icon = proxy->baseStyle()->standardIcon(m_which);
        }
        return m_icon;
    }

    // Becomes null when the style is deleted, since an icon may outlive it.
    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    bool m_made = false;
    QIcon m_icon;
};

}  // namespace

DeferredIconStyle::DeferredIconStyle() = default;

QIcon DeferredIconStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
        return QIcon(new DeferredIconEngine(const_cast<DeferredIconStyle*>(this), which));
    return QProxyStyle::standardIcon(which, option, widget);
}

}  // namespace qarnet
