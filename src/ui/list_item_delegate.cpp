/*
 * Draws list items with a region hint after them and measures them with it. Items have the form
 * code--text; refresh reads the source list into a table from code to text, and hintOf looks up an
 * item's province and city there, so a popup showing a part of the list still finds them.
 * Painting, size hints and the widest width all go through hintOf. The table and the cached widths
 * are dropped together when the source or its row count changes.
 */
#include "list_item_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include "store/text_helpers.h"

namespace qarnet {

namespace {

constexpr int kHintGap = 12;  // pixels between an item and its hint

// Takes ASCII digits alone; QChar::isDigit would also pass digits of other scripts.
bool isSixDigits(const QString& code)
{
    if (code.size() != 6)
        return false;
    for (const QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool isPlaceholder(const QString& text)
{
    return text == QStringLiteral("市辖区") || text == QStringLiteral("县");
}

}  // namespace

QString regionHintOf(const QString& code, const QHash<QString, QString>& texts)
{
    if (!isSixDigits(code) || code.endsWith(QLatin1String("0000")))
        return QString();
    const QString province = texts.value(code.left(2) + QStringLiteral("0000"));
    if (province.isEmpty())
        return QString();
    QString hint = province;
    // For 220104 the province is under 220000 and the city under 220100. A city's own code,
    // 220100, ends in 00 and would find itself here, so it gets the province alone.
    if (!code.endsWith(QLatin1String("00"))) {
        const QString city = texts.value(code.left(4) + QStringLiteral("00"));
        if (!city.isEmpty() && !isPlaceholder(city))
            hint += city;
    }
    return hint;
}

void ListItemDelegate::setSource(const QAbstractItemModel* items)
{
    m_source = items;
    // No row count equals -1, so the next refresh reads the new source even if it has as many rows
    // as the old one.
    m_rows = -1;
    m_texts.clear();
    m_widest.clear();
}

// A change is noticed by the row count alone: after texts change in place, setSource must be
// called again. A destroyed source counts as 0 rows and empties the table.
void ListItemDelegate::refresh() const
{
    const int rows = m_source ? m_source->rowCount() : 0;
    if (rows == m_rows)
        return;
    m_rows = rows;
    m_texts.clear();
    m_widest.clear();
    for (int row = 0; row < rows; ++row) {
        const QString item = m_source->index(row, 0).data(Qt::DisplayRole).toString();
        const qsizetype separator = item.indexOf(QLatin1String("--"));
        // "110105--朝阳区" splits at the first "--" into 110105 and 朝阳区. Items without a separator or
        // with nothing before it are left out.
        if (separator > 0)
            m_texts.insert(item.left(separator), item.mid(separator + 2));
    }
}

QString ListItemDelegate::hintOf(const QString& item) const
{
    refresh();
    if (m_texts.isEmpty() || !item.contains(QLatin1String("--")))
        return QString();
    return regionHintOf(codeOf(item), m_texts);
}

int ListItemDelegate::widestItem(const QFontMetrics& metrics) const
{
    refresh();
    // Measuring goes through the whole list, so the result is kept per font height and average
    // width; fonts equal in both share an entry.
    const QString key = QString::number(metrics.height()) + QLatin1Char('/') + QString::number(metrics.averageCharWidth());
    if (const auto found = m_widest.constFind(key); found != m_widest.constEnd())
        return *found;
    int widest = 0;
    for (int row = 0; m_source && row < m_rows; ++row) {
        const QString item = m_source->index(row, 0).data(Qt::DisplayRole).toString();
        int width = metrics.horizontalAdvance(item);
        if (const QString hint = hintOf(item); !hint.isEmpty())
            width += kHintGap + metrics.horizontalAdvance(hint);
        widest = std::max(widest, width);
    }
    m_widest.insert(key, widest);
    return widest;
}

void ListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem shown = option;
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (view && view->currentIndex() == index)
        shown.state |= QStyle::State_Selected;
    QStyledItemDelegate::paint(painter, shown, index);

    const QString item = index.data(Qt::DisplayRole).toString();
    const QString hint = hintOf(item);
    if (hint.isEmpty())
        return;
    // Filled again from the index, so that the text rectangle and font below match what the base
    // class has just drawn.
    QStyleOptionViewItem text = shown;
    initStyleOption(&text, index);
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &text, option.widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    // With a margin of 3 and an item 80 pixels wide, the hint starts 3 + 80 + 12 = 95 pixels into
    // the text area. An item that fills its cell leaves no room and gets no hint.
    QRect place = room.adjusted(margin + text.fontMetrics.horizontalAdvance(item) + kHintGap, 0, -margin, 0);
    if (place.width() <= 0)
        return;
    // The view goes on using this painter for other items, so pen and font must be put back.
    painter->save();
    QColor colour = option.palette.color((shown.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                : QPalette::Text);
    colour.setAlphaF(0.6f);
    painter->setPen(colour);
    painter->setFont(text.font);
    painter->drawText(place, Qt::AlignLeft | Qt::AlignVCenter,
                      text.fontMetrics.elidedText(hint, Qt::ElideRight, place.width()));
    painter->restore();
}

QSize ListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (const QString hint = hintOf(index.data(Qt::DisplayRole).toString()); !hint.isEmpty())
        size.rwidth() += kHintGap + option.fontMetrics.horizontalAdvance(hint);
    return size;
}

}  // namespace qarnet
