/*
 * Carries out the maintenance menu's commands on the database and window that the EditorHost
 * supplies. Each function fetches what it needs from the host, calls the module that does the work
 * and passes the outcome to the host's prompter or to a dialog. The functions keep no state of
 * their own between calls.
 */
#include "maintenance_commands.h"

#include <QProgressDialog>

#include "about_box.h"
#include "database_check.h"
#include "database_upgrade.h"
#include "initialisation.h"
#include "password_dialog.h"
#include "store/app_state.h"
#include "ui/editor_host.h"
#include "ui/prompter.h"

namespace qarnet {

void openPasswordDialog(EditorHost& host)
{
    QWidget* parent = host.hostWindow();
    // One dialog at a time: a second "修改密码" brings the open one forward.
    if (parent) {
        // The search goes by the object name that the PasswordDialog constructor sets; the two
        // must stay the same.
        if (auto* open = parent->findChild<PasswordDialog*>(QStringLiteral("frmPassword"), Qt::FindDirectChildrenOnly)) {
            open->raise();
            open->activateWindow();
            return;
        }
    }
    auto* dialog = new PasswordDialog(host.state().db, host.prompter(), parent);
    // The dialog deletes itself once closed, so the search above cannot bring back a closed one.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void initialiseSystem(EditorHost& host)
{
    Prompter& prompter = host.prompter();
    if (!prompter.question(QStringLiteral("系统初始化将会清除系统中存储的所有数据，是否继续？")))
        return;
    QString error;
    // The host drops its current expert only after the tables were emptied. On a refusal the data
    // is unchanged, and the shown page stays as it is.
    if (!emptyExpertTables(host.state().db, &error)) {
        prompter.information(error);
        return;
    }
    // The emptied expert's key will be given again: no page may keep writing under it.
    host.forgetCurrentExpert();
    host.clearShownPage();
}

void upgradeDatabase(EditorHost& host)
{
    QString error;
    if (!upgradeLayout(host.state().db, &error)) {
        host.prompter().information(error);
        return;
    }
    host.prompter().information(QStringLiteral("数据库升级成功"));
}

void checkDatabase(EditorHost& host)
{
    Database& db = host.state().db;
    QProgressDialog dialog(QStringLiteral("正在检查数据库……"), QStringLiteral("取消"), 0, 1, host.hostWindow());
    dialog.setObjectName(QStringLiteral("progressCheckDatabase"));
    dialog.setWindowTitle(QStringLiteral("Qarnet"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(300);
    // By default a progress dialog resets and hides itself on reaching its maximum, which can
    // happen here when done equals total. It is closed by hand after the check instead.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setValue(0);
    // The range 0 to 1 set above only holds until the first call, which brings the real total. The
    // callback returns false once the operator has cancelled.
    const IntegrityReport report = checkIntegrity(db, [&](int done, int total) {
        dialog.setMaximum(total);
        dialog.setValue(done);  // a modal progress dialog lets waiting events run here
        return !dialog.wasCanceled();
    });
    dialog.close();
    host.prompter().information(integrityMessage(report, db.filePath()));
}

void showAboutBox(EditorHost& host)
{
    AboutBox box(host.state().resourcePath(QStringLiteral("1111.jpg")), host.prompter(), host.hostWindow());
    box.exec();
}

}  // namespace qarnet
