#include "code_list.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QLineEdit>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtMath>
#include <QStringListModel>
#include <QToolTip>
#include <QWheelEvent>

#include "list_item_delegate.h"
#include "store/database.h"
#include "store/text_helpers.h"

namespace qarnet {

CodeList::CodeList(QWidget* parent) : QComboBox(parent)
{
    // Editable through a line edit of its own rather than setEditable(true),
    // which first dresses the popup as a non-editable list's (a delegate
    // replaced at once) and resizes the list on its own: work a page of
    // twenty lists does at every start-up for nothing.
    auto* edit = new QLineEdit(this);
    edit->setPalette(palette());
    // The list's own completer is made when it is first filled from a code
    // table, focused or typed into (ensureCompleter); until then the box
    // holds one idle completer that all lists share, so that the combo box
    // makes none of its own for each list.
    static QPointer<QCompleter> idle;
    if (!idle)
        idle = new QCompleter(QCoreApplication::instance());
    edit->setCompleter(idle);
    setLineEdit(edit);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(20);
    // As wide as eight characters and an icon whatever the items (sizeHint
    // below), without the size policy's timer that makes each list's popup
    // with the list.
    setMinimumContentsLength(8);
    m_itemLook = new ListItemDelegate(this);
    m_itemLook->setSource(model());
    m_completionLook = new ListItemDelegate(this);
    m_completionLook->setSource(model());
    // The completion popup is made when typing first completes, not with the list.
    connect(lineEdit(), &QLineEdit::textEdited, this, &CodeList::watchCompletionPopup);
}

void CodeList::ensureCompleter()
{
    if (m_completer)
        return;
    // Long lists complete on any part of an item: typing 北京 offers 110000--北京市.
    m_completer = new QCompleter(model(), this);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->setFilterMode(Qt::MatchContains);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setCompletionColumn(modelColumn());
    setCompleter(m_completer);
    // Choosing from the completer counts as choosing the item.
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& text) {
                const int index = findText(text);
                if (index >= 0)
                    chooseItem(index);
            });
}

void CodeList::focusInEvent(QFocusEvent* event)
{
    ensureCompleter();
    QComboBox::focusInEvent(event);
}

void CodeList::chooseItem(int index)
{
    setCurrentIndex(index);
    setEditText(itemText(index));
    emit activated(index);
}

void CodeList::setLocked(bool locked)
{
    m_locked = locked;
    if (QLineEdit* edit = lineEdit())
        edit->setReadOnly(locked);
}

void CodeList::setShownText(const QString& text)
{
    const QSignalBlocker blocker(this);
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        setCurrentIndex(index);
    else
        setCurrentIndex(-1);
    setEditText(text);
}

QStringList CodeList::items() const
{
    QStringList result;
    result.reserve(count());
    for (int i = 0; i < count(); ++i)
        result << itemText(i);
    return result;
}

void CodeList::setItems(const QStringList& newItems)
{
    // A list of a few fixed items gets its completer when it is first
    // focused or typed into, not here.
    const QString shown = currentText();
    const QSignalBlocker blocker(this);
    if (model()->parent() != this) {
        // Never clear a shared model: take an own one again.
        setModel(new QStandardItemModel(0, 1, this));
        if (m_completer)
            m_completer->setModel(model());
    }
    clear();
    addItems(newItems);
    m_itemLook->setSource(model());
    m_completionLook->setSource(model());
    setCurrentIndex(-1);
    setEditText(shown);
}

void CodeList::setSharedItems(QAbstractItemModel* items)
{
    ensureCompleter();
    const QString shown = currentText();
    const QSignalBlocker blocker(this);
    setModel(items);  // deletes the list's own model, never a shared one
    m_completer->setModel(items);
    m_itemLook->setSource(items);
    m_completionLook->setSource(items);
    setCurrentIndex(-1);
    setEditText(shown);
}

void CodeList::resolveTypedText()
{
    if (!m_holdsCodes || m_locked)
        return;
    const QString typed = currentText().trimmed();
    if (typed.isEmpty()) {
        if (!currentText().isEmpty())
            setShownText(QString());
        return;
    }
    const int exact = findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (exact >= 0) {
        if (typed != currentText())
            chooseItem(exact);
        return;
    }
    int byText = -1;
    int textMatches = 0;
    int containing = -1;
    int containMatches = 0;
    for (int i = 0; i < count(); ++i) {
        const QString item = itemText(i);
        if (textOf(item) == typed) {
            byText = i;
            ++textMatches;
        }
        if (item.contains(typed, Qt::CaseInsensitive)) {
            containing = i;
            ++containMatches;
        }
    }
    if (textMatches == 1)
        chooseItem(byText);
    else if (textMatches == 0 && containMatches == 1)
        chooseItem(containing);
}

bool CodeList::showsItemOrNothing() const
{
    const QString shown = currentText();
    return shown.isEmpty() || findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
}

int CodeList::popupWidth() const
{
    const QAbstractItemView* list = view();
    const int frame = 2 * list->frameWidth() + 4;
    const int scrollBar = list->verticalScrollBar() ? list->verticalScrollBar()->sizeHint().width() : 0;
    return m_itemLook->widestItem(list->fontMetrics()) + frame + scrollBar + 8;
}

QSize CodeList::sizeHint() const
{
    if (!m_sizeHint.isValid()) {
        // What the combo box's "minimum contents length with icon" policy
        // gives: eight times an X and an icon's room, one line high.
        const QFontMetrics metrics = fontMetrics();
        const QSize icon = iconSize();
        QSize content(minimumContentsLength() * metrics.horizontalAdvance(QLatin1Char('X')) + icon.width() + 4,
                      std::max(qCeil(QFontMetricsF(metrics).height()), 14) + 2);
        content.setHeight(std::max(content.height(), icon.height() + 2));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        m_sizeHint = style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, this);
    }
    return m_sizeHint;
}

QSize CodeList::minimumSizeHint() const
{
    return sizeHint();
}

void CodeList::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        m_sizeHint = QSize();
        updateGeometry();
        break;
    default:
        break;
    }
    QComboBox::changeEvent(event);
}

void CodeList::showPopup()
{
    if (m_locked)
        return;
    // The combo box sets looks of its own on its popups; ours goes back
    // each time one is shown.
    if (view()->itemDelegate() != m_itemLook)
        view()->setItemDelegate(m_itemLook);
    view()->setMinimumWidth(std::min(popupWidth(), screen() ? screen()->availableGeometry().width() : 4096));
    // As setEditable(true) would have set it: a scroll bar when the items do not fit.
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QComboBox::showPopup();
}

// After a key or an input method's text: the completion popup, if shown,
// highlights its first item (without putting it into the box) and is made
// wide enough for whole items.
void CodeList::followTyping()
{
    QCompleter* completion = m_completer;
    if (!completion || m_locked)
        return;
    watchCompletionPopup();
    QAbstractItemView* popup = completion->popup();
    if (!popup || !popup->isVisible())
        return;
    if (popup->itemDelegate() != m_completionLook)
        popup->setItemDelegate(m_completionLook);
    if (!popup->currentIndex().isValid() && completion->completionModel()->rowCount() > 0)
        popup->selectionModel()->setCurrentIndex(completion->completionModel()->index(0, 0),
                                                 QItemSelectionModel::NoUpdate);
    const QRect screenRoom = popup->screen() ? popup->screen()->availableGeometry() : QRect();
    QRect place = popup->geometry();
    const int wanted = std::min(popupWidth(), screenRoom.isValid() ? screenRoom.width() : 4096);
    if (place.width() < wanted) {
        place.setWidth(wanted);
        if (screenRoom.isValid() && place.right() > screenRoom.right())
            place.moveRight(screenRoom.right());
        popup->setGeometry(place);
    }
}

void CodeList::keyPressEvent(QKeyEvent* event)
{
    if (m_locked) {
        switch (event->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            QComboBox::keyPressEvent(event);
            return;
        default:
            event->ignore();
            return;
        }
    }
    ensureCompleter();
    QComboBox::keyPressEvent(event);
    followTyping();
}

void CodeList::inputMethodEvent(QInputMethodEvent* event)
{
    if (!m_locked)
        ensureCompleter();
    QComboBox::inputMethodEvent(event);
    followTyping();
}

bool CodeList::event(QEvent* event)
{
    // A shown text its box cuts is shown whole when the mouse rests on it.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const QString shown = currentText();
        const QLineEdit* box = lineEdit();
        if (box && !shown.isEmpty() && box->fontMetrics().horizontalAdvance(shown) > box->width() - 4)
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), shown, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QComboBox::event(event);
}

void CodeList::watchCompletionPopup()
{
    if (m_watchedCompletion || !m_completer)
        return;
    m_watchedCompletion = m_completer->popup();
    m_watchedCompletion->installEventFilter(this);
}

bool CodeList::eventFilter(QObject* watched, QEvent* event)
{
    // Esc on the completion closes it, and is no shortcut of the window (no
    // cancel of the whole edit).
    if (event->type() == QEvent::ShortcutOverride && m_watchedCompletion && watched == m_watchedCompletion
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void CodeList::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // A popup of its own opening is no leaving.
    if (event->reason() != Qt::PopupFocusReason)
        resolveTypedText();
}

void CodeList::wheelEvent(QWheelEvent* event)
{
    if (m_locked) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

bool getcom(Database& database, CodeList* list, const QString& tabName, const QString& codeSet, CodeLevels levels)
{
    // Each item is made by the query itself ("code--text", both trimmed):
    // one column a row reads markedly faster than two.
    QString sql;
    QVariantList values;
    if (tabName == QLatin1String("zjxxlb")) {
        sql = QStringLiteral("select trim(xxlb01) || '--' || trim(xxlb02) from zjxxlb order by rowid");
    } else if (tabName == QLatin1String("code03")) {
        sql = levels == CodeLevels::TopLevel ? QStringLiteral("select trim(code0301) || '--' || trim(code0302) from code03 "
                                            "where code0300 = ? and code0301 like '%00000' order by code0301")
                           : QStringLiteral("select trim(code0301) || '--' || trim(code0302) from code03 "
                                            "where code0300 = ? order by code0301");
        values << codeSet;
    } else {
        sql = QStringLiteral("select trim(b0111) || '--' || trim(b0101) from jgb01 order by b0111");
    }
    // Lists of the same source share one read and one model.
    list->setHoldsCodes(true);
    const QString key = sql + QLatin1Char('\n') + codeSet;
    QStringListModel* items = database.codeTexts().listModel(key, [&]() -> std::optional<QStringList> {
        std::optional<QSqlQuery> query = database.select(sql, values);
        if (!query)
            return std::nullopt;
        QStringList items;
        while (query->next())
            items << query->value(0).toString();
        return items;
    });
    if (!items) {
        list->setItems({});
        return false;
    }
    list->setSharedItems(items);
    return true;
}

void selectByCode(CodeList* list, const QVariant& code)
{
    if (code.isNull() || !code.isValid())
        return;
    const QString wanted = code.toString();
    for (int i = 0; i < list->count(); ++i) {
        if (codeOf(list->itemText(i)) == wanted) {
            list->setShownText(list->itemText(i));
            return;
        }
    }
}

void selectByText(CodeList* list, const QString& text)
{
    for (int i = 0; i < list->count(); ++i) {
        if (textOf(list->itemText(i)) == text) {
            list->setShownText(list->itemText(i));
            return;
        }
    }
}

void resolveCodeLists(QWidget* root)
{
    if (!root)
        return;
    for (CodeList* list : root->findChildren<CodeList*>())
        list->resolveTypedText();
}

CodeList* firstCodeListWithoutItem(QWidget* root)
{
    if (!root)
        return nullptr;
    for (CodeList* list : root->findChildren<CodeList*>())
        if (list->holdsCodes() && !list->showsItemOrNothing())
            return list;
    return nullptr;
}

}  // namespace qarnet
