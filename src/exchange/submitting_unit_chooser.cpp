/*
 * Asks for a submitting unit and runs on it the job fixed at construction. The constructor fills
 * an editable box with the distinct units stored in zja01. onOk() passes the box's text to
 * outputUnitSheets() or exportUnit(), and the outcome decides whether the dialog closes or stays
 * for another choice.
 */
#include "submitting_unit_chooser.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "dialog_progress.h"
#include "unit_commands.h"
#include "store/app_state.h"
#include "ui/prompter.h"

namespace qarnet {

SubmittingUnitChooser::SubmittingUnitChooser(AppState& state, Prompter& prompter, UnitJob job, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_state(state), m_prompter(prompter), m_job(job)
{
    setObjectName(QStringLiteral("Dialog"));
    setWindowTitle(QStringLiteral("报送单位选择"));
    setModal(true);

    auto* label = new QLabel(QStringLiteral("报送单位"), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_units = new QComboBox(this);
    m_units->setObjectName(QStringLiteral("comA01F99"));
    m_units->setEditable(true);
    // A typed unit serves this run only and is not added to the list.
    m_units->setInsertPolicy(QComboBox::NoInsert);
    m_units->setMinimumContentsLength(24);
    std::optional<QSqlQuery> query = m_state.db.select(QStringLiteral("select distinct a01f99 from zja01"));
    // After a failed read the dialog still opens, with an empty list into which a unit can be
    // typed.
    if (!query)
        m_prompter.information(m_state.db.readFailure());
    while (query && query->next()) {
        // A null a01f99 also reads as an empty string, so experts without a unit add no entry.
        const QString unit = query->value(0).toString();
        if (!unit.isEmpty())
            m_units->addItem(unit);
    }
    // A combo box makes its first item current by itself. Index and text are both cleared, so that
    // pressing OK without a choice yields the empty text that onOk() turns away.
    m_units->setCurrentIndex(-1);  // nothing preselected
    m_units->setEditText(QString());
    label->setBuddy(m_units);

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_units, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok, &QPushButton::clicked, this, &SubmittingUnitChooser::onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void SubmittingUnitChooser::onOk()
{
    // The text may be typed rather than picked. It is matched exactly, so a unit that no expert
    // has ends as NoExperts.
    const QString unit = m_units->currentText();
    if (unit.isEmpty()) {
        m_prompter.information(QStringLiteral("请先选择报送单位"));
        return;
    }
    DialogProgress progress(this, false);
    const UnitOutcome outcome = m_job == UnitJob::Sheets ? outputUnitSheets(m_state, m_prompter, unit, &progress)
                                           : exportUnit(m_state, m_prompter, unit, &progress);
    if (outcome == UnitOutcome::Done)
        accept();
    else if (outcome == UnitOutcome::Failed)
        reject();
    // NoExperts: the chooser stays open for another choice.
}

}  // namespace qarnet
