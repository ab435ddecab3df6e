#include "message_box_prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "user_settings.h"

namespace qarnet {

namespace {
QWidget* dialogParent(QWidget* parent)
{
    if (QWidget* active = QApplication::activeModalWidget())
        return active;
    return parent;
}
}  // namespace

void MessageBoxPrompter::information(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Qarnet"), text, QMessageBox::Ok,
                    dialogParent(m_parent));
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

bool MessageBoxPrompter::question(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Qarnet"), text,
                    QMessageBox::Ok | QMessageBox::Cancel, dialogParent(m_parent));
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

QString MessageBoxPrompter::openFile(const QString& caption, const QString& filter)
{
    const QString chosen =
        QFileDialog::getOpenFileName(dialogParent(m_parent), caption, rememberedFolder(caption, filter), filter);
    rememberFolderOf(caption, filter, chosen);
    return chosen;
}

}  // namespace qarnet
