// The desktop prompter: modal boxes titled "Qarnet", no icon, Chinese buttons,
// and the answer of the button pressed.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "modal_step.h"
#include "ui/message_box_prompter.h"

using namespace qarnet;
using namespace qarnet::testing;

namespace {
// Room for "Qarnet" beside the title bar's icon and buttons on any desktop.
constexpr int kMinimumBoxWidth = 320;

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

    // A box is wide enough for its title beside the window's own buttons,
    // however short its text, and for its text.
    void boxesAreWideEnough_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("short") << QString::fromUtf8("完成");
        QTest::newRow("usual") << QString::fromUtf8("增加基本信息完成");
        QTest::newRow("two lines") << QString::fromUtf8("您正准备删除一条基本信息，删除基本信息会同时删除其他附加信息，是否继续？\r\n"
                                                        "点击“确定”删除基本信息，点击“取消”取消此次操作");
    }
    void boxesAreWideEnough()
    {
        QFETCH(QString, text);
        MessageBoxPrompter prompter(nullptr);
        int width = 0;
        int textWidth = 0;
        int labelWidth = 0;
        whenModalShown<QMessageBox>({}, [&](QMessageBox* box) {
            width = box->width();
            const QFontMetrics metrics(box->font());
            for (const QString& line : text.split(QStringLiteral("\r\n")))
                textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
            for (const QLabel* label : box->findChildren<QLabel*>())
                if (label->text() == text)
                    labelWidth = label->width();
            box->button(QMessageBox::Ok)->click();
        });
        prompter.information(text);
        QVERIFY2(width >= kMinimumBoxWidth, qPrintable(QString::number(width)));
        // The text is shown whole: on one line where it fits, else wrapped
        // in a box of at least the minimum width.
        QVERIFY(labelWidth >= std::min(textWidth, kMinimumBoxWidth / 2));
    }
};

QTEST_MAIN(MessageBoxPrompterTest)
#include "test_message_box_prompter.moc"
