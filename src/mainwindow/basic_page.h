#pragma once
// Page 0 ("基本"): the basic information of the current expert and the photo.
#include <QObject>
#include <QHash>

#include "ui/page_controller.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace qarnet {

struct AppState;
struct EditState;
class CodeList;
class Prompter;

enum class SaveOutcome { Saved, Declined, Failed };

class BasicPage : public QObject, public PageController {
    Q_OBJECT
public:
    BasicPage(AppState& state, EditState& edit, Prompter& prompter, QWidget* parent);

    QWidget* widget() override { return m_widget; }
    void clear() override;
    void lockPage(bool locked) override;
    bool listsNeedFilling() const override;
    void fillLists() override;
    void show() override { showZjA01(); }
    bool insertRecord() override { return insZjA01() == SaveOutcome::Saved; }
    bool updateRecord() override { return upZjA01(); }
    void deleteRecord() override {}

    void showZjA01();
    // Inserts the new expert (Declined when the same-name question was
    // answered Cancel) and makes it current.
    SaveOutcome insZjA01();
    bool upZjA01();
    void importPhoto();

    QLineEdit* textBox(const QString& name) const { return m_texts.value(name); }
    CodeList* list(const QString& name) const { return m_lists.value(name); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWidgets();
    void fillPendingLists();
    QVariantList columnValues(bool forInsert) const;
    void showPhotoFile(const QString& path);
    QString tempPhotoPath() const;
    bool storePhoto(bool addOnly);
    void openFillingUnitChooser();

    AppState& m_state;
    EditState& m_edit;
    Prompter& m_prompter;
    QWidget* m_widget;
    QHash<QString, QLineEdit*> m_texts;
    QHash<QString, CodeList*> m_lists;
    CodeList* m_identityKind = nullptr;  // Combo1
    QLabel* m_photo = nullptr;           // Image1
    QMenu* m_photoMenu = nullptr;        // mnuImage
    QPushButton* m_selectUnit = nullptr; // cmdSelect
    bool m_listsPending = false;         // asked to fill its lists, not yet done
};

}  // namespace qarnet
