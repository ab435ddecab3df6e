#pragma once
// How the popups of a selection list draw an item: the item itself and, for
// an administrative division below province level (a six-digit code), its
// province and city in a quieter colour after it, so that the two 朝阳区 of
// Beijing and of Changchun can be told apart. The hint is drawn only: the
// item, its stored code and the list's shown text stay as they are. The
// current row is drawn highlighted, so that the item Enter takes is seen.
#include <QHash>
#include <QPointer>
#include <QStyledItemDelegate>

class QFontMetrics;

namespace qarnet {

// The province and city of the division `code` ("北京市" for 110105,
// "吉林省长春市" for 220104), looked up in `texts` (code → text); the
// placeholders 市辖区 and 县 are left out. Empty for a province itself, a
// code that is no six digits, or one whose province is not listed.
QString regionHintOf(const QString& code, const QHash<QString, QString>& texts);

class ListItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ListItemDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    // The whole list of items, of which a popup may show a part.
    void setSource(const QAbstractItemModel* items);
    // The hint drawn after `item`.
    QString hintOf(const QString& item) const;
    // The width of the widest item with its hint, for `metrics`.
    int widestItem(const QFontMetrics& metrics) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void refresh() const;

    QPointer<const QAbstractItemModel> m_source;
    mutable int m_rows = -1;  // rows of the source when the table was read
    mutable QHash<QString, QString> m_texts;
    mutable QHash<QString, int> m_widest;  // by font description
};

}  // namespace qarnet
