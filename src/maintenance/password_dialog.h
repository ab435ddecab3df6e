#pragma once
// "密码修改": sets a new password for the built-in user zjcj. The dialog is
// not modal; the main window stays usable while it is open.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qarnet {

class Database;
class Prompter;

// Stores a salted hash of `password` as the password of user zjcj. The
// password itself is never written anywhere. False with a Chinese reason in
// `error` when the hash could not be made or the database refused the write.
bool storeUserPassword(Database& db, const QString& password, QString* error);

class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    PasswordDialog(Database& db, Prompter& prompter, QWidget* parent = nullptr);

private:
    void confirm();

    Database& m_db;
    Prompter& m_prompter;
    QLineEdit* m_newPass;
    QLineEdit* m_confirmPass;
};

}  // namespace qarnet
