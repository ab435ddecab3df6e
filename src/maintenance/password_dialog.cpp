/*
 * Lets the operator type a new password twice and writes its hash to the row of the built-in user.
 * The dialog's confirm() compares the two boxes and hands the text to storeUserPassword(), which
 * hashes it first and touches the database only when a hash was made. Failures come back as a text
 * that confirm() shows.
 */
#include "password_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "store/database.h"
#include "store/password_hash.h"
#include "ui/prompter.h"

namespace qarnet {

// An empty hash is the sign that hashing failed; returning on it keeps an empty value out of
// qx0101.
bool storeUserPassword(Database& db, const QString& password, QString* error)
{
    const QString hash = hashPassword(password);
    if (hash.isEmpty()) {
        if (error)
            *error = QStringLiteral("无法计算新密码的散列值，密码没有修改");
        return false;
    }
    // The update runs only when ensureOpen() succeeded; a failure of either one ends in the same
    // message with db.lastError().
    if (!db.ensureOpen()
        || !db.exec(QStringLiteral("update qx01 set qx0101 = ? where qx0100 = 'zjcj'"), {hash})) {
        // The statement carries only the hash, so the reason cannot reveal the password.
        if (error)
            *error = QStringLiteral("密码没有修改：数据库拒绝了写入（%1）").arg(db.lastError());
        return false;
    }
    return true;
}

namespace {
QLineEdit* maskedBox(const char* objectName, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(objectName));
    box->setEchoMode(QLineEdit::Password);
    // Typed characters show as "*" on every style.
    box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    return box;
}
}  // namespace

// The database and the prompter are kept as references, so both must outlive the dialog, which may
// stay open while other work goes on.
PasswordDialog::PasswordDialog(Database& db, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_db(db), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral("密码修改"));
    setModal(false);

    m_newPass = maskedBox("txtNewPass", this);
    m_confirmPass = maskedBox("txtNewPassCon", this);

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    // Enter in either box presses this button. Cancel gives up autoDefault so that it does not
    // become the default when it has the focus.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    // Esc rejects the dialog, which is what "取消" does.
    connect(ok, &QPushButton::clicked, this, &PasswordDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("输入新密码"), m_newPass);
    form->addRow(QStringLiteral("新密码确认"), m_confirmPass);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    m_newPass->setFocus();
}

// A mismatch or a refused write returns with both boxes untouched, so the operator can correct the
// entry and press the button again.
void PasswordDialog::confirm()
{
    // Exact comparison: case and every character count.
    if (m_newPass->text() != m_confirmPass->text()) {
        m_prompter.information(QStringLiteral("新密码与确认新密码中的内容不一致,请重新录入!!!"));
        return;
    }
    QString error;
    if (!storeUserPassword(m_db, m_newPass->text(), &error)) {
        m_prompter.information(error);
        return;
    }
    m_prompter.information(QStringLiteral("密码修改成功,请用新密码登陆系统!!!"));
}

}  // namespace qarnet
