// The desktop prompter: modal boxes titled "Qarnet", no icon, Chinese buttons,
// and the answer of the button pressed; the save dialog's suggestion, the
// folder it remembers and its answer.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QSettings>
#include <QTemporaryDir>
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
    QTemporaryDir m_settings;  // the dialogs' remembered folders, not the user's

private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    }

    // Opens on the suggested folder and name; a name typed without an ending
    // gets the suggested one's; the folder saved into is where the same
    // dialog opens next time; a cancel answers nothing.
    void saveDialog()
    {
        QTemporaryDir suggestedFolder;
        QTemporaryDir chosenFolder;
        QVERIFY(suggestedFolder.isValid() && chosenFolder.isValid());
        const QString caption = QStringLiteral("保存数据检查结果");
        const QString filter = QStringLiteral("Excel 文件 (*.xlsx)");
        MessageBoxPrompter prompter(nullptr);

        QString title;
        QString shownFolder;
        QStringList shownFiles;
        auto answer = [&](const QString& typed) {
            whenModalShown<QFileDialog>({}, [&, typed](QFileDialog* dialog) {
                title = dialog->windowTitle();
                shownFolder = dialog->directory().absolutePath();
                shownFiles = dialog->selectedFiles();
                QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
                if (typed.isEmpty()) {
                    dialog->reject();
                    return;
                }
                dialog->setDirectory(QFileInfo(typed).absolutePath());
                dialog->selectFile(QFileInfo(typed).fileName());
                QMetaObject::invokeMethod(dialog, "accept");
            });
        };

        const QString suggested = QDir(suggestedFolder.path()).filePath(QStringLiteral("数据检查结果（1）.xlsx"));
        answer(QDir(chosenFolder.path()).filePath(QStringLiteral("给省里")));
        QCOMPARE(prompter.saveFile(caption, suggested, filter),
                 QDir(chosenFolder.path()).filePath(QStringLiteral("给省里.xlsx")));
        QCOMPARE(title, caption);
        QCOMPARE(shownFolder, QFileInfo(suggestedFolder.path()).canonicalFilePath());
        QCOMPARE(shownFiles, QStringList{suggested});

        answer(QString());
        QCOMPARE(prompter.saveFile(caption, QDir(suggestedFolder.path()).filePath(QStringLiteral("数据检查结果（2）.xlsx")),
                                   filter),
                 QString());
        QCOMPARE(shownFolder, QFileInfo(chosenFolder.path()).canonicalFilePath());
        QCOMPARE(shownFiles, QStringList{QDir(chosenFolder.path()).filePath(QStringLiteral("数据检查结果（2）.xlsx"))});
    }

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
