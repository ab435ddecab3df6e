#pragma once
// Dialog "报送单位选择": chooses a submitting unit among the experts' stored ones and then exports its experts
// into one exchange file or writes each one's expert sheet.
#include <QDialog>

class QComboBox;

namespace qarnet {

struct AppState;
class Prompter;

// What the chosen unit's experts are written to.
enum class UnitJob {
    Export,  // one exchange file
    Sheets,  // an expert sheet each
};

class SubmittingUnitChooser : public QDialog {
    Q_OBJECT
public:
    SubmittingUnitChooser(AppState& state, Prompter& prompter, UnitJob job, QWidget* parent = nullptr);

private:
    void onOk();

    AppState& m_state;
    Prompter& m_prompter;
    const UnitJob m_job;
    QComboBox* m_units;
};

}  // namespace qarnet
