#include "message_box_prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

#include "user_settings.h"

namespace qarnet {

namespace {
QWidget* dialogParent(QWidget* parent)
{
    if (QWidget* active = QApplication::activeModalWidget())
        return active;
    return parent;
}

// A box as narrow as a short text leaves no room for its title beside the
// title bar's icon and buttons ("Q… t"): it is kept at least 320 pixels
// (at 96 dpi) wide, and wider for a longer title.
void keepWideEnough(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const int titleBar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    const int forTitle = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 5 * std::max(titleBar, 24);
    const int width = std::max(qRound(320 * box.logicalDpiX() / 96.0), forTitle);
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}
}  // namespace

void MessageBoxPrompter::information(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Qarnet"), text, QMessageBox::Ok,
                    dialogParent(m_parent));
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    keepWideEnough(box);
    box.exec();
}

bool MessageBoxPrompter::question(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Qarnet"), text,
                    QMessageBox::Ok | QMessageBox::Cancel, dialogParent(m_parent));
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    box.setDefaultButton(QMessageBox::Ok);
    keepWideEnough(box);
    return box.exec() == QMessageBox::Ok;
}

QString MessageBoxPrompter::openFile(const QString& caption, const QString& filter)
{
    const QString chosen =
        QFileDialog::getOpenFileName(dialogParent(m_parent), caption, rememberedFolder(caption, filter), filter);
    rememberFolderOf(caption, filter, chosen);
    return chosen;
}

// Opens in the folder the dialog last saved into, else in the suggested
// one, with the suggested name; a name typed without an ending gets the
// suggested name's.
QString MessageBoxPrompter::saveFile(const QString& caption, const QString& suggestedPath, const QString& filter)
{
    const QFileInfo suggested(suggestedPath);
    const QString remembered = rememberedFolder(caption, filter);
    QFileDialog dialog(dialogParent(m_parent), caption, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(remembered.isEmpty() ? suggested.absolutePath() : remembered);
    dialog.selectFile(suggested.fileName());
    dialog.setDefaultSuffix(suggested.suffix());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString chosen = dialog.selectedFiles().constFirst();
    rememberFolderOf(caption, filter, chosen);
    return chosen;
}

}  // namespace qarnet
