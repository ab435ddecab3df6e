#pragma once
// frmTbdw "填报单位选择": page 0's filling unit, chosen from the delivered
// list of units by their kind.
#include <QDialog>

namespace qarnet {

struct AppState;
class CodeList;
class Prompter;

class FillingUnitChooser : public QDialog {
    Q_OBJECT
public:
    FillingUnitChooser(AppState& state, Prompter& prompter, QWidget* parent = nullptr);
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
