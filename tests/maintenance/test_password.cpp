/*
 * Checks the password dialog from the outside: texts go into its two boxes, a button or key is
 * pressed, and the result is read from the scripted prompter and from the stored value in qx01.
 * DialogUnderTest drives a dialog built directly, while the last test opens one through the menu
 * command to check its lifetime. Stored values are salted hashes, so tests ask verifyPassword
 * whether a text matches and compare raw values only to see whether something was written. Each
 * test has its own FakeHost, so no password carries over.
 */
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "fake_host.h"
#include "maintenance/maintenance_commands.h"
#include "maintenance/password_dialog.h"
#include "store/password_hash.h"

using namespace qarnet;
using qarnet::testing::FakeHost;

namespace {
const QString kMismatch = QStringLiteral("新密码与确认新密码中的内容不一致,请重新录入!!!");
const QString kSuccess = QStringLiteral("密码修改成功,请用新密码登陆系统!!!");

// Reads the value straight from the table, so the tests see what was really written and not what
// the dialog reports.
QString storedPassword(FakeHost& host)
{
    return host.db().scalar(QStringLiteral("select qx0101 from qx01 where qx0100 = 'zjcj'")).value().toString();
}

// Holds references into the FakeHost, so it must be declared after the host and is then destroyed
// before it.
struct DialogUnderTest {
    // Shown at once, because the tests check isVisible after a button or key has been used.
    explicit DialogUnderTest(FakeHost& host) : dialog(host.db(), host.scripted, &host.window) { dialog.show(); }
    QLineEdit* box(const char* name) { return dialog.findChild<QLineEdit*>(QLatin1String(name)); }
    QPushButton* button(const char* name) { return dialog.findChild<QPushButton*>(QLatin1String(name)); }
    // Goes through the OK button and not a method of the dialog, so the button's connection is
    // tested as well.
    void enter(const QString& first, const QString& second)
    {
        box("txtNewPass")->setText(first);
        box("txtNewPassCon")->setText(second);
        button("cmdOK")->click();
    }
    PasswordDialog dialog;
};
}  // namespace

class PasswordTest : public QObject {
    Q_OBJECT
private slots:
    void boxesAreMaskedAndButtonsPlaced()
    {
        FakeHost host;
        QVERIFY2(host.opened, qPrintable(host.openError));
        DialogUnderTest ui(host);
        QCOMPARE(ui.dialog.objectName(), QStringLiteral("frmPassword"));
        QCOMPARE(ui.dialog.windowTitle(), QStringLiteral("密码修改"));
        QVERIFY(!ui.dialog.isModal());
        QCOMPARE(ui.box("txtNewPass")->echoMode(), QLineEdit::Password);
        QCOMPARE(ui.box("txtNewPassCon")->echoMode(), QLineEdit::Password);
        QCOMPARE(ui.button("cmdOK")->text(), QStringLiteral("确定"));
        QCOMPARE(ui.button("cmdCancel")->text(), QStringLiteral("取消"));
        QVERIFY(ui.button("cmdOK")->isDefault());
    }

    void differentTextsStoreNothing_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("different") << QStringLiteral("abc123") << QStringLiteral("abc124");
        // The comparison must respect case.
        QTest::newRow("case only") << QStringLiteral("Secret") << QStringLiteral("secret");
        QTest::newRow("confirmation empty") << QStringLiteral("abc") << QString();
        // Blanks count as part of a password: neither text may be trimmed before they are
        // compared.
        QTest::newRow("trailing blank") << QStringLiteral("密码") << QStringLiteral("密码 ");
    }
    void differentTextsStoreNothing()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        FakeHost host;
        // Read before the dialog exists, to prove that a mismatch leaves the delivered value
        // alone.
        const QString before = storedPassword(host);
        DialogUnderTest ui(host);
        ui.enter(first, second);
        QCOMPARE(host.scripted.shown, QStringList{kMismatch});
        QCOMPARE(storedPassword(host), before);
        QVERIFY(ui.dialog.isVisible());
        // Both texts stay in their boxes after a mismatch, so the operator can correct one without
        // typing the other again.
        QCOMPARE(ui.box("txtNewPass")->text(), first);
        QCOMPARE(ui.box("txtNewPassCon")->text(), second);
    }

    void equalTextsStoreASaltedHash_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("wrong");
        QTest::newRow("latin") << QStringLiteral("Secret42") << QStringLiteral("secret42");
        // The wrong text lacks only the last character, so a hash over a shortened password would
        // be noticed.
        QTest::newRow("chinese") << QStringLiteral("专家库密码") << QStringLiteral("专家库密");
        // Two empty boxes are equal, so an empty password is accepted and hashed; a single blank
        // must still not match it.
        QTest::newRow("empty") << QString() << QStringLiteral(" ");
    }
    void equalTextsStoreASaltedHash()
    {
        QFETCH(QString, password);
        QFETCH(QString, wrong);
        FakeHost host;
        DialogUnderTest ui(host);
        ui.enter(password, password);
        QCOMPARE(host.scripted.shown, QStringList{kSuccess});
        QVERIFY(ui.dialog.isVisible());
        const QString first = storedPassword(host);
        QVERIFY2(first.startsWith(QStringLiteral("$argon2id$")), qPrintable(first));
        QVERIFY(verifyPassword(password, first));
        QVERIFY(!verifyPassword(wrong, first));

        // The same password again gets a new salt, hence a new value.
        ui.button("cmdOK")->click();
        QCOMPARE(host.scripted.shown, (QStringList{kSuccess, kSuccess}));
        const QString second = storedPassword(host);
        QVERIFY(second != first);
        QVERIFY(verifyPassword(password, second));
    }

    void passwordNeverStoredOrShownInTheClear()
    {
        FakeHost host;
        const QString secret = QStringLiteral("Unmistakable-Secret-7781");
        {
            DialogUnderTest ui(host);
            ui.enter(secret, secret);
        }
        // Closed first, so that the file is read after the connection has finished with it.
        host.db().close();
        QFile file(host.state().databasePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(!bytes.contains(secret.toUtf8()));
        // SQLite can hold text as UTF-8 or UTF-16, so both forms are searched for. Each UTF-16
        // unit takes two bytes: the 24 characters of this secret make a pattern of 48 bytes.
        QVERIFY(!bytes.contains(QByteArray(reinterpret_cast<const char*>(secret.utf16()), secret.size() * 2)));
        for (const QString& text : host.scripted.shown)
            QVERIFY(!text.contains(secret));
    }

    void successShownEvenWithoutTheUserRow()
    {
        FakeHost host;
        // With no row to update the dialog still reports success, and the count of 0 below shows
        // that it does not insert a row instead.
        QVERIFY(host.db().exec(QStringLiteral("delete from qx01")));
        DialogUnderTest ui(host);
        ui.enter(QStringLiteral("x"), QStringLiteral("x"));
        QCOMPARE(host.scripted.shown, QStringList{kSuccess});
        QCOMPARE(host.count(QStringLiteral("select count(*) from qx01")), 0);
    }

    void enterConfirmsAndEscapeCancels()
    {
        FakeHost host;
        const QString before = storedPassword(host);
        DialogUnderTest ui(host);
        ui.box("txtNewPass")->setText(QStringLiteral("k"));
        ui.box("txtNewPassCon")->setText(QStringLiteral("k"));
        ui.box("txtNewPassCon")->setFocus();
        // Return in a line edit reaches the default button of a QDialog, so this works only while
        // cmdOK stays the default.
        QTest::keyClick(ui.box("txtNewPassCon"), Qt::Key_Return);
        QCOMPARE(host.scripted.shown, QStringList{kSuccess});
        QVERIFY(verifyPassword(QStringLiteral("k"), storedPassword(host)));
        QVERIFY(storedPassword(host) != before);

        const QString afterEnter = storedPassword(host);
        // The boxes hold two equal new texts, so Escape would change the stored value if it stored
        // anything.
        ui.box("txtNewPass")->setText(QStringLiteral("other"));
        ui.box("txtNewPassCon")->setText(QStringLiteral("other"));
        QTest::keyClick(&ui.dialog, Qt::Key_Escape);
        QVERIFY(!ui.dialog.isVisible());
        QCOMPARE(storedPassword(host), afterEnter);
        QCOMPARE(host.scripted.shown.size(), 1);
    }

    void menuOpensOneDialogThatLeavesTheWindowUsable()
    {
        FakeHost host;
        host.window.show();
        openPasswordDialog(host);
        // A QPointer turns null when its object is deleted, which lets the last line see the
        // dialog go without touching freed memory.
        QPointer<PasswordDialog> dialog = host.window.findChild<PasswordDialog*>(QStringLiteral("frmPassword"));
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        QVERIFY(QApplication::activeModalWidget() == nullptr);

        // A second call while the dialog is open must not create another one.
        openPasswordDialog(host);
        QCOMPARE(host.window.findChildren<PasswordDialog*>().size(), 1);

        dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        // Waits with the event loop running, since a deferred deletion is carried out only there;
        // a plain QVERIFY could look too early.
        QTRY_VERIFY(dialog.isNull());
    }
};

QTEST_MAIN(PasswordTest)
#include "test_password.moc"
