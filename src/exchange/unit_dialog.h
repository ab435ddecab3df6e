#pragma once
// Dialog "报送单位选择": chooses a submitting unit and then exports its experts
// into one exchange file (export mode) or writes each one's expert sheet
// (output mode, while unitOutputFlag is "1").
#include <QDialog>

class QComboBox;

namespace qarnet {

struct AppState;
class Prompter;

class UnitDialog : public QDialog {
    Q_OBJECT
public:
    UnitDialog(AppState& state, Prompter& prompter, QWidget* parent = nullptr);
    // Closing by OK or Cancel ends output mode, so no later command finds it left over.
    void done(int result) override;

private:
    void onOk();

    AppState& m_state;
    Prompter& m_prompter;
    QComboBox* m_units;
};

}  // namespace qarnet
