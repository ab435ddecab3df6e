#pragma once
// A selection list that also accepts typed text and can be locked: a locked
// list keeps its shown text and cannot be changed by mouse or keyboard.
// Long lists complete as the operator types ("contains" match).
#include <QComboBox>

namespace qarnet {

class Database;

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

protected:
    void showPopup() override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool m_locked = false;
};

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
