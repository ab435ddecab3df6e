// The menu entry "输出当前专家信息": refused while editing or without a
// current expert, otherwise the sheet of the current expert.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "app_folder.h"
#include "scripted_prompter.h"
#include "sheet/sheet_commands.h"
#include "sheet_fixture.h"
#include "store/app_state.h"
#include "ui/editor_host.h"

using namespace qarnet;
using namespace qarnet::testing;

namespace {

// Hands the command the test's own state, no parent window and a prompter whose shown list the
// tests read afterwards. Opening an expert or clearing the page does nothing here, so a command
// doing either would go unnoticed.
class FakeHost : public EditorHost {
public:
    explicit FakeHost(AppState& state) : m_state(state) {}
    AppState& state() override { return m_state; }
    Prompter& prompter() override { return scripted; }
    QWidget* hostWindow() override { return nullptr; }
    bool isEditing() const override { return editing; }
    void openExpert(qint64) override {}
    void clearShownPage() override {}

    ScriptedPrompter scripted;
    // Returned as is by isEditing(), so a test sets it before running the command.
    bool editing = false;

private:
    // Borrowed, not owned: the state must outlive the host, which is why the tests declare it
    // first.
    AppState& m_state;
};

}  // namespace

class TestSheetCommands : public QObject {
    Q_OBJECT
private slots:
    void outputCurrentExpert_data();
    void outputCurrentExpert();
    void sheetNamedByALinkIsRefused();
};

void TestSheetCommands::outputCurrentExpert_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("expertCurrent");
    QTest::addColumn<QString>("message");  // empty: the sheet is written
    const QString saveFirst = QStringLiteral("请先保存信息,然后后进行专家信息的输出!!!");
    // Both editing rows expect the same text, which fixes the order of the checks: unsaved edits
    // are reported before a missing expert.
    QTest::newRow("editing") << true << true << saveFirst;
    QTest::newRow("editing without an expert") << true << false << saveFirst;
    QTest::newRow("no expert") << false << false << QStringLiteral("没有选定专家,无法输出专家信息");
    QTest::newRow("current expert") << false << true << QString();
}

void TestSheetCommands::outputCurrentExpert()
{
    QFETCH(bool, editing);
    QFETCH(bool, expertCurrent);
    QFETCH(QString, message);
    AppFolder folder;
    AppState state(folder.path(), folder.sharePath());
    QVERIFY(state.db.open(state.databasePath()));
    // The row is inserted in every case, so the "no expert" refusal comes from key 0 and not from
    // an empty table.
    const qint64 key = insertRow(state.db, QStringLiteral("zja01"), {{"A0101", "孙八"}});
    state.currentExpertKey = expertCurrent ? key : 0;
    FakeHost host(state);
    host.editing = editing;

    outputCurrentExpertCommand(host);

    // The name in brackets is the A0101 value inserted above.
    const QString sheet = folder.filePath(QStringLiteral("专家信息/专家信息表（孙八）.xlsx"));
    if (message.isEmpty()) {
        // Comparing the whole list also proves that nothing else was shown. The path is expected
        // with the platform's separators.
        QCOMPARE(host.scripted.shown, QStringList{QStringLiteral("专家已经成功输出到") + QDir::toNativeSeparators(sheet)});
        QVERIFY(QFile::exists(sheet));
        // The test sets only the key, so the name has to be filled in during the command.
        QCOMPARE(state.currentExpertName, QStringLiteral("孙八"));
    } else {
        QCOMPARE(host.scripted.shown, QStringList{message});
        QVERIFY(!QFile::exists(sheet));
    }
}

// A link standing under the sheet's name (to a file outside the data folder)
// is neither followed nor replaced: the command refuses it by name.
void TestSheetCommands::sheetNamedByALinkIsRefused()
{
    AppFolder folder;
    AppState state(folder.path(), folder.sharePath());
    QVERIFY(state.db.open(state.databasePath()));
    state.currentExpertKey = insertRow(state.db, QStringLiteral("zja01"), {{"A0101", "孙八"}});
    QTemporaryDir outside;
    const QString target = QDir(outside.path()).filePath(QStringLiteral("keep.txt"));
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep");
    file.close();
    // The link can only be created if its folder already exists.
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("专家信息"))));
    const QString sheet = folder.filePath(QStringLiteral("专家信息/专家信息表（孙八）.xlsx"));
    QVERIFY(QFile::link(target, sheet));
    FakeHost host(state);

    outputCurrentExpertCommand(host);

    QCOMPARE(host.scripted.shown.size(), 1);
    // Only a fragment is matched, so the rest of the wording may change. The size check above
    // makes first() valid.
    QVERIFY2(host.scripted.shown.first().contains(QStringLiteral("符号链接")), qPrintable(host.scripted.shown.first()));
    // Still a link means it was not replaced; the unchanged "keep" below means nothing was written
    // through it.
    QVERIFY(QFileInfo(sheet).isSymLink());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("keep"));
}

QTEST_MAIN(TestSheetCommands)
#include "test_sheet_commands.moc"
