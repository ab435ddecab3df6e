/*
 * Checks the about box on its own and as opened from the menu command: its texts and picture, the
 * keys that close it, and the search for a system information program. Widgets are reached by
 * object name, and messages are read from the scripted prompter of a FakeHost. The search tests
 * fill a temporary folder with small executable files and either pass that folder to the box or
 * put it in PATH. A replaced launcher records what would be started, so no real program runs.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "fake_host.h"
#include "maintenance/about_box.h"
#include "maintenance/maintenance_commands.h"
#include "modal_step.h"

using namespace qarnet;
using namespace qarnet::testing;

namespace {
const QString kUnavailable = QStringLiteral("此时系统信息不可用");

QLabel* label(QWidget& box, const char* name)
{
    return box.findChild<QLabel*>(QLatin1String(name));
}
QPushButton* button(QWidget& box, const char* name)
{
    return box.findChild<QPushButton*>(QLatin1String(name));
}

// A folder of fake programs that only need to exist and be executable.
void addProgram(const QTemporaryDir& dir, const QString& name)
{
    QFile file(QDir(dir.path()).filePath(name));
    // A failing QVERIFY leaves only this helper; the calling test goes on, though it is already
    // marked as failed.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}
}  // namespace

class AboutBoxTest : public QObject {
    Q_OBJECT
private slots:
    void showsNameVersionOfficeAndPicture()
    {
        FakeHost host;
        AboutBox box(host.state().resourcePath(QStringLiteral("1111.jpg")), host.scripted);
        QCOMPARE(box.objectName(), QStringLiteral("frmAbout"));
        QCOMPARE(box.windowTitle(), QStringLiteral("关于 Qarnet"));
        QCOMPARE(label(box, "lblTitle")->text(), QStringLiteral("Qarnet"));
        QVERIFY(label(box, "lblTitle")->font().bold());
        QCOMPARE(label(box, "Label1")->text(), QStringLiteral("1.00"));
        QVERIFY(label(box, "Label1")->font().bold());
        QLabel* office = label(box, "lblDescription");
        QVERIFY(!office->text().isEmpty());
        QVERIFY(office->font().bold());
        QCOMPARE(office->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QVERIFY(!label(box, "Image1")->pixmap().isNull());
        QCOMPARE(button(box, "cmdOK")->text(), QStringLiteral("确定"));
        QCOMPARE(button(box, "cmdSysInfo")->text(), QStringLiteral("系统信息(&S)..."));
        // The mask holds both hints, so the check fails if either button is offered.
        QVERIFY(!(box.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

        // A picture file that cannot be loaded must leave an empty label and still give a usable
        // box.
        AboutBox withoutPicture(QStringLiteral("/nonexistent/1111.jpg"), host.scripted);
        QVERIFY(label(withoutPicture, "Image1")->pixmap().isNull());
    }

    void enterAndEscapeClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }
    void enterAndEscapeClose()
    {
        QFETCH(int, key);
        FakeHost host;
        AboutBox box(QString(), host.scripted);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::keyClick(&box, Qt::Key(key));
        QVERIFY(!box.isVisible());
        // Closing by key must not bring up a message either.
        QVERIFY(host.scripted.shown.isEmpty());
    }

    void systemInformation_data()
    {
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QString>("launched");
        QTest::addColumn<QStringList>("shown");
        // With no program found, the launcher must not be called at all, which the empty third
        // value stands for, and the user gets the message instead.
        QTest::newRow("none found") << QStringList{} << true << QString() << QStringList{kUnavailable};
        QTest::newRow("an unrelated program") << QStringList{"top"} << true << QString() << QStringList{kUnavailable};
        // Both programs exist in the folder, yet kinfocenter is expected although it is created
        // second, so the order of the box's own list decides and not the order here.
        QTest::newRow("first of the list wins")
            << QStringList{"gnome-system-monitor", "kinfocenter"} << true << QStringLiteral("kinfocenter")
            << QStringList{};
        // The launcher is called once with hardinfo and returns false; the box must then show the
        // same message as when nothing is found.
        QTest::newRow("found but does not start")
            << QStringList{"hardinfo"} << false << QStringLiteral("hardinfo") << QStringList{kUnavailable};
    }
    void systemInformation()
    {
        QFETCH(QStringList, programs);
        QFETCH(bool, starts);
        QFETCH(QString, launched);
        QFETCH(QStringList, shown);
        QTemporaryDir bin;
        for (const QString& program : programs)
            addProgram(bin, program);
        FakeHost host;
        AboutBox box(QString(), host.scripted);
        QStringList started;
        // The launcher notes the path it is given and answers with the row's `starts` value. The
        // folder list limits the search to `bin`, so programs installed on the machine cannot
        // change the result.
        box.setProgramLauncher([&](const QString& program) { started << program; return starts; }, {bin.path()});
        button(box, "cmdSysInfo")->click();
        // The launcher must receive the full path inside `bin`, not the bare program name.
        QCOMPARE(started, launched.isEmpty() ? QStringList{} : QStringList{QDir(bin.path()).filePath(launched)});
        QCOMPARE(host.scripted.shown, shown);
    }

    void programIsLookedForOnThePath()
    {
        QTemporaryDir bin;
        addProgram(bin, QStringLiteral("hardinfo2"));
        const QByteArray savedPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()));
        const QString found = findSystemInformationProgram();
        // This subfolder is never created, so the second search has nowhere to find a program.
        qputenv("PATH", QFile::encodeName(QDir(bin.path()).filePath(QStringLiteral("empty"))));
        const QString missing = findSystemInformationProgram();
        // PATH is put back before the checks, because a failing QCOMPARE returns at once and would
        // leave the changed value to later tests.
        qputenv("PATH", savedPath);
        QCOMPARE(found, QDir(bin.path()).filePath(QStringLiteral("hardinfo2")));
        QVERIFY(missing.isEmpty());
    }

    void menuShowsTheBoxModally()
    {
        FakeHost host;
        QString seenName;
        bool pictureShown = false;
        // The step has to be arranged before showAboutBox(), which does not return until the box
        // is closed; the Escape inside the step closes it. What was seen is copied to locals for
        // checking afterwards, and if the step never ran, seenName stays empty and the comparison
        // fails.
        whenModalShown<QWidget>({}, [&](QWidget* modal) {
            seenName = modal->objectName();
            pictureShown = !modal->findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull();
            QTest::keyClick(modal, Qt::Key_Escape);
        }, Modal::Optional);
        showAboutBox(host);
        QCOMPARE(seenName, QStringLiteral("frmAbout"));
        QVERIFY(pictureShown);
    }
};

QTEST_MAIN(AboutBoxTest)
#include "test_about_box.moc"
