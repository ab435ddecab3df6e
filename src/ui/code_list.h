#pragma once
// A selection list that also accepts typed text and can be locked: a locked
// list keeps its shown text and cannot be changed by mouse or keyboard.
// Long lists complete as the operator types ("contains" match); the first
// completion is highlighted, and Enter or Tab takes the highlighted one.
// A list of code-text items (filled from a code table) turns a typed text
// into the one item it names when the operator leaves it. Its popups are as
// wide as the widest item.
#include <QComboBox>
#include <QPointer>

namespace qarnet {

class Database;
class ListItemDelegate;

class CodeList : public QComboBox {
    Q_OBJECT
public:
    explicit CodeList(QWidget* parent = nullptr);

    void setLocked(bool locked);
    bool isLocked() const { return m_locked; }
    // The shown text, which may be any text (also one that is no item).
    QString shownText() const { return currentText(); }
    void setShownText(const QString& text);
    // Item texts, in order.
    QStringList items() const;
    // Replaces the items, keeping the shown text.
    void setItems(const QStringList& items);
    // Shows the items of a model that other lists share (never changed here),
    // keeping the shown text.
    void setSharedItems(QAbstractItemModel* items);

    // A list of code-text items: only an item, or nothing, may be stored
    // from it (getcom marks the lists it fills).
    void setHoldsCodes(bool holds) { m_holdsCodes = holds; }
    bool holdsCodes() const { return m_holdsCodes; }
    // Makes a typed text the item it names: the item whose text part equals
    // it, or else the one item that contains it (ignoring case, as the
    // completion does); blanks alone become nothing. A name that fits no
    // item or several is left as typed. The chosen item counts as chosen by
    // the operator. Nothing happens on a locked list or a list of names.
    void resolveTypedText();
    // The shown text is empty or one of the items.
    bool showsItemOrNothing() const;

    void showPopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void chooseItem(int index);
    void ensureCompleter();
    void followTyping();
    void watchCompletionPopup();
    int popupWidth() const;

    bool m_locked = false;
    bool m_holdsCodes = false;
    ListItemDelegate* m_itemLook = nullptr;    // the drop-down's items
    ListItemDelegate* m_completionLook = nullptr;  // the completion popup's
    QPointer<QCompleter> m_completer;              // the list's own, once filled from a code table, focused or typed into
    QPointer<QWidget> m_watchedCompletion;         // the completion popup, once made
    mutable QSize m_sizeHint;                      // made at first use, again when font or style change
};

// Every code list under `root` resolves its typed text.
void resolveCodeLists(QWidget* root);
// The first code list under `root` (in creation order, which is the reading
// order) whose text is neither empty nor one of its items; nullptr if none.
CodeList* firstCodeListWithoutItem(QWidget* root);

// Which codes of a code set a list offers.
enum class CodeLevels {
    All,
    TopLevel,  // only the codes ending in "00000" (the query window's categories)
};

// Fills `list` from a code table: "zjxxlb" (stored order), "code03" with
// code set `codeSet` (by code), anything else jgb01 (by code). Items are
// "code--text" with both parts trimmed. False when the table could not be
// read (the list is then empty; the reason in database.readFailure()).
[[nodiscard]] bool getcom(Database& database, CodeList* list, const QString& tabName, const QString& codeSet,
                          CodeLevels levels = CodeLevels::All);

// Makes the item whose code (codeOf) equals `code` exactly the shown text;
// leaves the list unchanged when none matches or the code is null.
void selectByCode(CodeList* list, const QVariant& code);
// The same, comparing the text part (textOf) of each item.
void selectByText(CodeList* list, const QString& text);

}  // namespace qarnet
