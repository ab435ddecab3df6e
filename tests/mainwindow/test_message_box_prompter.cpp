// The desktop prompter: modal boxes titled "Qarnet", no icon, Chinese buttons,
// and the answer of the button pressed.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "modal_step.h"
#include "ui/message_box_prompter.h"

using namespace qarnet;
using namespace qarnet::testing;

namespace {
struct Seen {
    QString title;
    QString text;
    QStringList buttons;
    bool noIcon = false;
};

// Presses `answer` on the next message box once it is shown, noting what it showed.
void pressWhenShown(QMessageBox::StandardButton answer, Seen* seen)
{
    whenModalShown<QMessageBox>({}, [answer, seen](QMessageBox* box) {
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->noIcon = box->icon() == QMessageBox::NoIcon;
        for (QAbstractButton* button : box->buttons())
            seen->buttons << button->text();
        box->button(answer)->click();
    }, Modal::Optional);
}
}  // namespace

class MessageBoxPrompterTest : public QObject {
    Q_OBJECT
private slots:
    void informationAndQuestion()
    {
        MessageBoxPrompter prompter(nullptr);
        Seen info;
        pressWhenShown(QMessageBox::Ok, &info);
        prompter.information(QString::fromUtf8("增加基本信息完成"));
        QCOMPARE(info.title, QStringLiteral("Qarnet"));
        QCOMPARE(info.text, QString::fromUtf8("增加基本信息完成"));
        QCOMPARE(info.buttons, QStringList{QString::fromUtf8("确定")});
        QVERIFY(info.noIcon);

        Seen cancelled;
        pressWhenShown(QMessageBox::Cancel, &cancelled);
        QVERIFY(!prompter.question(QString::fromUtf8("是否要退出系统？")));
        QCOMPARE(cancelled.buttons.size(), 2);
        QVERIFY(cancelled.buttons.contains(QString::fromUtf8("取消")));
        Seen accepted;
        pressWhenShown(QMessageBox::Ok, &accepted);
        QVERIFY(prompter.question(QString::fromUtf8("是否要退出系统？")));
    }
};

QTEST_MAIN(MessageBoxPrompterTest)
#include "test_message_box_prompter.moc"
