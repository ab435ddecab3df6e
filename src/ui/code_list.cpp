#include "code_list.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QWheelEvent>

#include "store/database.h"
#include "store/text_helpers.h"

namespace qarnet {

CodeList::CodeList(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(20);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
    // Long lists complete on any part of an item: typing 北京 offers 110000--北京市.
    QCompleter* completer = this->completer();
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // Choosing from the completer counts as choosing the item.
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& text) {
                const int index = findText(text);
                if (index >= 0) {
                    setCurrentIndex(index);
                    emit activated(index);
                }
            });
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
    const QString shown = currentText();
    const QSignalBlocker blocker(this);
    if (model()->parent() != this) {
        // Never clear a shared model: take an own one again.
        setModel(new QStandardItemModel(0, 1, this));
        completer()->setModel(model());
    }
    clear();
    addItems(newItems);
    setCurrentIndex(-1);
    setEditText(shown);
}

void CodeList::setSharedItems(QAbstractItemModel* items)
{
    const QString shown = currentText();
    const QSignalBlocker blocker(this);
    setModel(items);  // deletes the list's own model, never a shared one
    completer()->setModel(items);
    setCurrentIndex(-1);
    setEditText(shown);
}

void CodeList::showPopup()
{
    if (!m_locked)
        QComboBox::showPopup();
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
    QComboBox::keyPressEvent(event);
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

}  // namespace qarnet
