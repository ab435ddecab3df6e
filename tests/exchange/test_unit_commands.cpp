// The commands on all experts of a unit go on past an expert that fails and
// report every failure at the end.
#include <QTemporaryDir>
#include <QTest>

#include "exchange/unit_commands.h"
#include "exchange_fixture.h"
#include "scripted_prompter.h"

using namespace qarnet;
using namespace qarnet::testing;

// The tests fill zja01 with experts of one unit, put an obstacle where the sheets are to go, and
// run outputUnitSheets() with a scripted prompter that records what would be shown. One obstacle
// stops a single sheet, the other the whole folder. In both cases the outcome is Failed with
// exactly one message, and the files on disk show what was or was not written.
class TestUnitCommands : public QObject {
    Q_OBJECT
private slots:
    void unitSheetsGoOnPastAFailure();
    void linkedUnitFolderIsRefused();
};

void TestUnitCommands::unitSheetsGoOnPastAFailure()
{
    ExchangeFolder f;
    QVERIFY(f.opened);
    const QString unit = QStringLiteral("单位甲");
    // U+674E takes three bytes in UTF-8, so the name has 900 bytes, far above the 255 that common
    // file systems allow.
    const QString longName = QString(300, QChar(0x674E));  // a name longer than a file name may be
    const QStringList names{QStringLiteral("甲一"), QStringLiteral("甲二"), longName};
    // The order of the names matters: 甲二 is the second row of an empty table and so gets the
    // number 2 that the message is checked for.
    for (const QString& name : names)
        insertRow(f.state.db, QStringLiteral("zja01"), {QStringLiteral("A0101"), QStringLiteral("A01F99")}, {name, unit});
    // A folder where 甲二's sheet would go: that one sheet cannot be written.
    const QString folder = unitSheetFolder(f.state, unit);
    QVERIFY(QDir().mkpath(unitSheetPath(folder, QStringLiteral("甲二"))));

    ScriptedPrompter prompter;
    QCOMPARE(outputUnitSheets(f.state, prompter, unit), UnitOutcome::Failed);
    QVERIFY(QFileInfo(unitSheetPath(folder, QStringLiteral("甲一"))).isFile());
    // The path comes from unitSheetPath(), so the test follows however the name is shortened and
    // checks only that a file of at most 255 bytes of name exists. It also shows that the run went
    // on past 甲二.
    const QFileInfo longSheet(unitSheetPath(folder, longName));
    QVERIFY(longSheet.isFile());
    QVERIFY(longSheet.fileName().toUtf8().size() <= 255);
    // One message covers the whole unit: it counts 1 failure among 3 experts, and the expert whose
    // sheet was written is not named.
    QCOMPARE(prompter.shown.size(), 1);
    const QString message = prompter.shown.first();
    QVERIFY2(message.contains(QStringLiteral("3 位专家中有 1 位")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("“甲二”（编号 2）：")), qPrintable(message));
    QVERIFY(!message.contains(QStringLiteral("甲一")));
}

void TestUnitCommands::linkedUnitFolderIsRefused()
{
    ExchangeFolder f;
    QVERIFY(f.opened);
    const QString unit = QStringLiteral("单位甲");
    insertRow(f.state.db, QStringLiteral("zja01"), {QStringLiteral("A0101"), QStringLiteral("A01F99")},
              {QStringLiteral("甲一"), unit});
    QTemporaryDir outside;
    // This file has the name that the sheet of 甲一 would get, so a run that followed the link would
    // overwrite it and its content would no longer be "mine".
    QVERIFY(writeBytes(outside.filePath(QStringLiteral("专家信息表甲一.xlsx")), "mine"));
    // cleanPath() drops a trailing slash, so that absolutePath() gives the parent folder. Only
    // that parent is created, since the link cannot be made where the folder itself already
    // exists.
    const QString link = QDir::cleanPath(unitSheetFolder(f.state, unit));
    QVERIFY(QDir().mkpath(QFileInfo(link).absolutePath()));
    QVERIFY(QFile::link(outside.path(), link));

    ScriptedPrompter prompter;
    QCOMPARE(outputUnitSheets(f.state, prompter, unit), UnitOutcome::Failed);
    QCOMPARE(readBytes(outside.filePath(QStringLiteral("专家信息表甲一.xlsx"))), QByteArray("mine"));
    // Still one entry: nothing was added next to the old file either.
    QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
    QCOMPARE(prompter.shown.size(), 1);
    QVERIFY2(prompter.shown.first().contains(QDir::toNativeSeparators(link)), qPrintable(prompter.shown.first()));
}

QTEST_GUILESS_MAIN(TestUnitCommands)
#include "test_unit_commands.moc"
