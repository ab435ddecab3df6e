/*
 * Reads and writes a page's inputs by object name, with values passed as text whatever the
 * widget's class. findField looks the widget up and a chain of casts picks the right access; a
 * name not found, or a widget of another class, reads as a null text and ignores writes. captionOf
 * works from the input back to its label.
 */
#include "input_access.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>
#include <QWidget>

namespace qarnet {

namespace {
QWidget* findField(const QWidget* root, const QString& objectName)
{
    // An empty name would match the first child of any name.
    if (!root || objectName.isEmpty())
        return nullptr;
    return root->findChild<QWidget*>(objectName);
}
}  // namespace

QString inputText(const QWidget* root, const QString& objectName)
{
    QWidget* widget = findField(root, objectName);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* list = qobject_cast<QComboBox*>(widget))
        return list->currentText();
    if (auto* rich = qobject_cast<QTextEdit*>(widget))
        return rich->toPlainText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        return plain->toPlainText();
    if (auto* check = qobject_cast<QCheckBox*>(widget))
        return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return QString();
}

void setInputText(QWidget* root, const QString& objectName, const QString& text)
{
    QWidget* widget = findField(root, objectName);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(text);
    } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
        const int index = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // A text that is no item gives -1, which clears the selection. The edit text is set
        // afterwards because changing the index overwrites it; a list that is not editable then
        // shows no item.
        list->setCurrentIndex(index);
        if (list->isEditable())
            list->setEditText(text);
    } else if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
        rich->setPlainText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        plain->setPlainText(text);
    } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        // Only exactly "1" checks the box; any other text, the empty one included, unchecks it.
        check->setChecked(text == QLatin1String("1"));
    }
}

QStringList gridColumnTexts(const QWidget* root, const QString& grid, int column)
{
    QStringList texts;
    auto* table = qobject_cast<QTableWidget*>(findField(root, grid));
    if (!table)
        return texts;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* item = table->item(row, column);
        // A cell without an item still adds a null text, so that the position in the list equals
        // the row.
        texts << (item ? item->text() : QString());
    }
    return texts;
}

QString captionOf(const QWidget* input)
{
    if (!input)
        return QString();
    // Searches the whole window, so the label may sit in another container than the input; the
    // first one with this input as buddy decides.
    for (const QLabel* label : input->window()->findChildren<QLabel*>()) {
        if (label->buddy() != input)
            continue;
        QString caption = label->text();
        caption.remove(QLatin1Char(' '));
        caption.remove(QChar(0x3000));  // ideographic space
        // Drops one closing colon, ASCII or full-width: "姓 名：" becomes "姓名".
        if (caption.endsWith(QLatin1Char(':')) || caption.endsWith(QChar(0xFF1A)))
            caption.chop(1);
        return caption;
    }
    return QString();
}

void focusInput(QWidget* root, const QString& objectName)
{
    if (QWidget* widget = findField(root, objectName))
        widget->setFocus(Qt::OtherFocusReason);
}

int twipsToPixels(int twips, const QWidget* widget)
{
    const int dpi = widget ? widget->logicalDpiX() : 96;
    // There are 1440 twips to an inch: 1500 twips at 96 dpi give 100 pixels.
    return qRound(twips * dpi / 1440.0);
}

}  // namespace qarnet
