// What the desktop application sets up at start-up: Qt's standard texts in
// Chinese, the windows' remembered places, each file dialog's last folder,
// and the menu entry that names the data folder.
#include <QContextMenuEvent>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include "app/qt_translation.h"
#include "app/window_memory.h"
#include "app_folder.h"
#include "maintenance/data_folder_command.h"
#include "scripted_prompter.h"
#include "store/app_state.h"
#include "ui/editor_host.h"
#include "ui/user_settings.h"

using namespace qarnet;
using namespace qarnet::testing;

namespace {

// Exercises the start-up helpers through real widgets, settings files in a temporary folder and a
// scripted prompter. The window tests pass a geometry through QSettings under "geometry/" plus the
// object name, while the data folder test feeds answers to a small Host and counts what it showed.
// The tests share one temporary folder but use different names in it, so none reads what another
// stored.
bool hasChinese(const QString& text)
{
    // One character in the range is enough: a text such as "撤消(&U)" passes despite its Latin
    // letters, and an empty text gives false.
    for (const QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

// The least host showDataFolder() can be run with here: it has a state and a prompter, no window,
// and ignores requests to open or clear a page.
class Host : public EditorHost {
public:
    Host() : m_state(m_folder.path(), m_folder.sharePath()) {}
    AppState& state() override { return m_state; }
    Prompter& prompter() override { return scripted; }
    QWidget* hostWindow() override { return nullptr; }
    bool isEditing() const override { return false; }
    void openExpert(qint64) override {}
    void clearShownPage() override {}
    ScriptedPrompter scripted;

private:
    // Must stay declared before m_state: members are built in this order, and the constructor
    // takes the state's paths from the folder. The state is also destroyed before its folder.
    AppFolder m_folder;
    AppState m_state;
};

}  // namespace

class TestDesktopStart : public QObject {
    Q_OBJECT
private slots:
    void qtStandardTextsAreChinese();
    void windowGeometryIsRestored();
    void restoredGeometryStaysOnScreen();
    void otherWindowsAreNotRemembered();
    void fileDialogRemembersItsFolder();
    void dataFolderIsNamedAndOpened_data();
    void dataFolderIsNamedAndOpened();

private:
    QTemporaryDir m_dir;
};

// The test runs under LANG=C (see CMakeLists.txt): the texts are Chinese
// because the translation is loaded, not because of the locale.
void TestDesktopStart::qtStandardTextsAreChinese()
{
    QCOMPARE(qgetenv("LANG"), QByteArray("C"));
    // Before the translation is installed the source text comes back unchanged, which proves that
    // the Chinese below is the installation's doing.
    const QString english = QCoreApplication::translate("QLineEdit", "&Undo");
    QCOMPARE(english, QStringLiteral("&Undo"));
    QVERIFY(installQtChineseTranslation(*qApp));
    QLineEdit box;
    // Created only after the installation, since the action texts are translated while the menu is
    // built. The caller owns the menu.
    std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    // Keeps the loop below from passing on an empty or nearly empty menu.
    QVERIFY(texts.size() >= 5);
    for (const QString& text : texts)
        QVERIFY2(hasChinese(text), qPrintable(texts.join(QLatin1Char('|'))));
}

void TestDesktopStart::windowGeometryIsRestored()
{
    QSettings settings(m_dir.filePath(QStringLiteral("restored.conf")), QSettings::IniFormat);
    WindowMemory memory(settings);
    QRect left;
    {
        QMainWindow window;
        window.setObjectName(QStringLiteral("Form1"));
        window.setGeometry(60, 70, 500, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Moved again after being shown, so the geometry restored later has to be the last one and
        // not the one the window opened with.
        window.setGeometry(80, 90, 420, 260);
        left = window.geometry();
        window.close();
    }
    QVERIFY(settings.contains(QStringLiteral("geometry/Form1")));
    QMainWindow again;
    again.setObjectName(QStringLiteral("Form1"));
    // A size unlike the remembered one, so the comparison below can succeed only if the geometry
    // was really restored.
    again.resize(700, 500);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.geometry(), left);
}

// Kept on a larger screen, then opened on a smaller one.
void TestDesktopStart::restoredGeometryStaysOnScreen()
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QSettings settings(m_dir.filePath(QStringLiteral("large.conf")), QSettings::IniFormat);
    {
        QMainWindow large;
        large.setObjectName(QStringLiteral("Form2"));
        // On an area of 1920 by 1080 this is a window of 3840 by 2160 placed at 960,540, reaching
        // far beyond the right and lower edges.
        large.setGeometry(area.width() / 2, area.height() / 2, area.width() * 2, area.height() * 2);
        // Written directly under the key, without showing the large window, before the memory
        // under test exists.
        settings.setValue(QStringLiteral("geometry/Form2"), large.saveGeometry());
    }
    WindowMemory memory(settings);
    QMainWindow window;
    window.setObjectName(QStringLiteral("Form2"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The frame is checked, not just the geometry, so the title bar and borders must be on the
    // screen too.
    QVERIFY2(area.contains(window.frameGeometry()), "the restored window runs off the screen");
}

void TestDesktopStart::otherWindowsAreNotRemembered()
{
    QSettings settings(m_dir.filePath(QStringLiteral("other.conf")), QSettings::IniFormat);
    WindowMemory memory(settings);
    QWidget window;
    window.setObjectName(QStringLiteral("frmAbout"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.close();
    QVERIFY(settings.allKeys().isEmpty());
}

void TestDesktopStart::fileDialogRemembersItsFolder()
{
    // Captions of their own, so that earlier runs' settings do not count.
    const QString photo = QStringLiteral("导入专家照片 ") + QUuid::createUuid().toString();
    // Used with the same filter as the first caption, to show that a folder is remembered per
    // caption.
    const QString other = QStringLiteral("导入 ") + QUuid::createUuid().toString();
    const QString filter = QStringLiteral("jpg 文件 (*.jpg *.JPG)");
    QCOMPARE(rememberedFolder(photo, filter), QString());
    const QString folder = m_dir.filePath(QStringLiteral("照片/2024"));
    QVERIFY(QDir().mkpath(folder));
    // The file itself is never created; only the folder part of its path matters here.
    rememberFolderOf(photo, filter, QDir(folder).filePath(QStringLiteral("张三.jpg")));
    QCOMPARE(rememberedFolder(photo, filter), folder);
    QCOMPARE(rememberedFolder(other, filter), QString());
    rememberFolderOf(photo, filter, QString());  // cancelled: the folder stays
    QCOMPARE(rememberedFolder(photo, filter), folder);
    QVERIFY(QDir(folder).removeRecursively());  // a folder that is gone is not offered
    QCOMPARE(rememberedFolder(photo, filter), QString());
}

void TestDesktopStart::dataFolderIsNamedAndOpened_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("opens");
    // The expected size of scripted.shown: 1 when nothing follows the question, 2 when a failed
    // opening is reported as well.
    QTest::addColumn<int>("messages");
    QTest::newRow("OK, opened") << true << true << 1;
    QTest::newRow("OK, no file manager") << true << false << 2;
    // The opener would succeed here, so an empty list of opened folders shows that it was not
    // called at all.
    QTest::newRow("Cancel") << false << true << 1;
}

void TestDesktopStart::dataFolderIsNamedAndOpened()
{
    QFETCH(bool, answer);
    QFETCH(bool, opens);
    QFETCH(int, messages);
    Host host;
    host.scripted.answers << answer;
    QStringList opened;
    // Takes the place of the file manager: it records the folder it is given and reports the row's
    // outcome.
    showDataFolder(host, [&](const QString& folder) {
        opened << folder;
        return opens;
    });
    QCOMPARE(host.scripted.asked.size(), 1);
    QVERIFY(host.scripted.asked.first().contains(QDir::toNativeSeparators(host.state().dataDir)));
    QCOMPARE(opened, answer ? QStringList{host.state().dataDir} : QStringList{});
    QCOMPARE(host.scripted.shown.size(), messages);
    if (messages == 2)
        QVERIFY(host.scripted.last().contains(QDir::toNativeSeparators(host.state().dataDir)));
}

QTEST_MAIN(TestDesktopStart)
#include "test_desktop_start.moc"
