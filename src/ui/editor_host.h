#pragma once
// What the windows opened from the main window (query, choosers, exports,
// sheets, maintenance) may ask of it.
#include <QString>
#include <QtGlobal>

#include "store/app_state.h"

class QWidget;

namespace qarnet {

class Prompter;

class EditorHost {
public:
    virtual ~EditorHost() = default;
    virtual AppState& state() = 0;
    virtual Prompter& prompter() = 0;
    // The main window, as parent for dialogs.
    virtual QWidget* hostWindow() = 0;
    // An add or modify is in progress (Save enabled).
    virtual bool isEditing() const = 0;
    // Makes `key` the current expert, sets the title to "Qarnet-当前专家" and
    // the name, and shows page 0 with the expert's basic information.
    virtual void openExpert(qint64 key) = 0;
    // Shows page 0 to 14 as a switch from code does (hosts without pages ignore it).
    virtual void showPage(int page) { Q_UNUSED(page); }
    // On the page shown, makes the record `key` (its id, or its sequence
    // number) the grid's current row, loaded into the inputs.
    virtual void selectRecord(const QString& key) { Q_UNUSED(key); }
    // Empties the inputs of the page shown.
    virtual void clearShownPage() = 0;
    // Leaves no expert current (the main window also returns its title to "Qarnet").
    virtual void forgetCurrentExpert() { state().currentExpertKey = 0; }
};

}  // namespace qarnet
