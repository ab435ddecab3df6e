#pragma once
// frmTbdw: chooses the filling unit by its kind.
#include <QDialog>

namespace qarnet {

struct AppState;
class CodeList;
class Prompter;

class UnitChooser : public QDialog {
    Q_OBJECT
public:
    UnitChooser(AppState& state, Prompter& prompter, QWidget* parent = nullptr);
    // The unit chosen or typed, once accepted.
    QString chosenUnit() const { return m_chosen; }

private:
    void onKindChosen();
    void onOk();

    AppState& m_state;
    Prompter& m_prompter;
    CodeList* m_kinds;
    CodeList* m_units;
    QString m_chosen;
};

}  // namespace qarnet
