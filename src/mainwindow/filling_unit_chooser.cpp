/*
 * Lets the operator narrow the filling units by kind and accept one. Picking a kind runs
 * onKindChosen(), which reloads the unit list from tbl_tbdw; the OK button runs onOk(), which
 * stores the text shown and closes the dialog. The caller reads chosenUnit() after acceptance.
 */
#include "filling_unit_chooser.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "store/app_state.h"
#include "ui/code_list.h"
#include "ui/prompter.h"

namespace qarnet {

FillingUnitChooser::FillingUnitChooser(AppState& state, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_state(state), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frmTbdw"));
    setWindowTitle(QStringLiteral("填报单位选择"));
    setModal(true);
    m_kinds = new CodeList(this);
    m_kinds->setObjectName(QStringLiteral("comDwlx"));
    // These captions are also the search values: the chosen text is compared with dwlx as it
    // stands, so rewording one here stops it matching its rows.
    m_kinds->setItems({QStringLiteral("省直部门"), QStringLiteral("省管企业"), QStringLiteral("中央驻Veltra单位"),
                       QStringLiteral("市地"), QStringLiteral("高校"), QStringLiteral("其他")});
    m_units = new CodeList(this);
    m_units->setObjectName(QStringLiteral("comTbdw"));
    m_units->setMinimumContentsLength(24);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("单位类型"), m_kinds);
    form->addRow(QStringLiteral("填报单位"), m_units);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // activated fires only on the operator's choice, not when code changes the list, and also when
    // the same kind is picked again.
    connect(m_kinds, &QComboBox::activated, this, &FillingUnitChooser::onKindChosen);
    connect(ok, &QPushButton::clicked, this, &FillingUnitChooser::onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FillingUnitChooser::onKindChosen()
{
    const QString kind = m_kinds->currentText();
    if (kind.isEmpty())
        return;
    QStringList names;
    std::optional<QSqlQuery> query =
        m_state.db.select(QStringLiteral("select dwmc from tbl_tbdw where dwlx = ? order by rowid"), {kind});
    // After a refused read the operator gets the reason, the loop is skipped and the unit list
    // ends up empty, so units of the former kind do not linger.
    if (!query)
        m_prompter.information(m_state.db.readFailure());
    while (query && query->next())
        names << query->value(0).toString();
    m_units->setShownText(QString());
    m_units->setItems(names);
}

void FillingUnitChooser::onOk()
{
    const QString unit = m_units->currentText();
    if (unit.isEmpty()) {
        m_prompter.information(QStringLiteral("请选择填报单位"));
        return;
    }
    // Set only on this path, so a cancelled dialog leaves the chosen unit empty.
    m_chosen = unit;
    accept();
}

}  // namespace qarnet
