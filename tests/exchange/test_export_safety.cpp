// An export never destroys the previous one before the new one is whole, is
// never carried through a symbolic link, and names its folder and files so
// that they fit the file system.
#include <QDirIterator>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include "exchange/exchange_import.h"
#include "exchange/export_commands.h"
#include "exchange/file_writing.h"
#include "exchange/folder_replacement.h"
#include "exchange_fixture.h"
#include "scripted_prompter.h"
#include "store/file_lock.h"
#include "store/file_names.h"

using namespace qarnet;
using namespace qarnet::testing;

// QTest keeps the values of a data row by their meta type, so the enum must be known to it before
// addColumn and QFETCH name it. The macro specializes a Qt template and so has to stand outside
// every namespace.
Q_DECLARE_METATYPE(qarnet::ReplaceStep)

namespace {

// Every entry under `folder`, with the bytes of the files.
QMap<QString, QByteArray> contentOf(const QString& folder)
{
    // The map is sorted by path, so two exports compare equal whatever order the file system lists
    // them in. Paths are relative to `folder`, and an entry that is not a file is kept with empty
    // bytes, so a stray subfolder also makes a difference.
    QMap<QString, QByteArray> content;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        content.insert(QDir(folder).relativeFilePath(path), it.fileInfo().isFile() ? readBytes(path) : QByteArray());
    }
    return content;
}

QStringList entriesOf(const QString& folder)
{
    // Names that begin with a dot count as hidden on Unix. Without QDir::Hidden the leftovers
    // (".….new-…", ".….old-…") and the lock file would be missed, and the checks for a single
    // remaining entry would prove nothing.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

void makePhoto(Database& db, qint64 key, char seed)
{
    // Changes nothing but the photo of the one record, so the exports before and after differ by
    // its bytes and can be told apart.
    db.exec(QStringLiteral("update zja48 set A4804 = ? where A4800 = ?"), {samplePhoto(seed), key});
}

// QVERIFY and QCOMPARE return from the test when they fail. The destructor still runs then, so a
// kill set by one row cannot stop the exports of the next rows and tests.
struct ResetTesting {
    ~ResetTesting() { FolderReplacement::setTesting({}); }
};

}  // namespace

// QTest runs the private slots in this order and calls each `_data` slot before the test of the
// same name, once for its whole table. Each test opens its own ExchangeFolder, so the setting of
// FolderReplacement is what could carry over from one to the next.
class TestExportSafety : public QObject {
    Q_OBJECT
private slots:
    void interruptedExport_data();
    void interruptedExport();
    void secondExportOfTheSameFolderWaitsItsTurn();
    void linkIsNeverFollowed_data();
    void linkIsNeverFollowed();
    void longNamesFit_data();
    void longNamesFit();
    void longNameExportsAndImports();
    void blockedFolderNamesTheReason();
    void fullDiskNamesTheReason();
};

// Two forms of replacement times five steps give ten rows. The old export is expected up to
// Written, the new one from MovedAside on.
void TestExportSafety::interruptedExport_data()
{
    QTest::addColumn<ReplaceStep>("step");
    QTest::addColumn<bool>("twoRenames");
    QTest::addColumn<bool>("newInPlace");  // the kill leaves the new export under the final name
    for (const bool twoRenames : {false, true}) {
        const char* form = twoRenames ? "two renames" : "exchange";
        QTest::addRow("%s: created", form) << ReplaceStep::Created << twoRenames << false;
        QTest::addRow("%s: written", form) << ReplaceStep::Written << twoRenames << false;
        // Between the two renames the final name is empty: the next export
        // first puts the complete new folder there.
        QTest::addRow("%s: moved aside", form) << ReplaceStep::MovedAside << twoRenames << true;
        QTest::addRow("%s: renamed into place", form) << ReplaceStep::RenamedIntoPlace << twoRenames << true;
        QTest::addRow("%s: old removed", form) << ReplaceStep::OldRemoved << twoRenames << true;
    }
}

void TestExportSafety::interruptedExport()
{
    QFETCH(ReplaceStep, step);
    QFETCH(bool, twoRenames);
    QFETCH(bool, newInPlace);
    ResetTesting reset;
    ExchangeFolder f;
    QVERIFY(f.opened);
    const qint64 key = addFullExpert(f.state.db, QStringLiteral("张三"), QStringLiteral("单位甲"), samplePhoto('a'));
    const QString exchangeFolder = f.folder.filePath(QStringLiteral("导入导出文件"));
    const QString final = exchangeFolder + QStringLiteral("/张三的导出文件");
    // An empty function kills at no step. The second member selects the two renames, and every
    // later setTesting call repeats it so that the whole row runs in one form.
    FolderReplacement::setTesting({{}, twoRenames});

    // The exports of the old and of the new state, each made whole.
    QVERIFY(writeExport(f.state, {key}, QStringLiteral("张三")).ok);
    const QMap<QString, QByteArray> oldExport = contentOf(final);
    makePhoto(f.state.db, key, 'b');
    QVERIFY(writeExport(f.state, {key}, QStringLiteral("张三")).ok);
    const QMap<QString, QByteArray> newExport = contentOf(final);
    // If both states exported alike, the comparisons below would pass whichever export was in
    // place.
    QVERIFY(oldExport != newExport);
    // Going back to photo 'a' must give the first export again, byte for byte. This shows that an
    // export depends on the data alone, which lets whole folders be compared, and it leaves the
    // old state in place for the kill.
    makePhoto(f.state.db, key, 'a');
    QVERIFY(writeExport(f.state, {key}, QStringLiteral("张三")).ok);
    QCOMPARE(contentOf(final), oldExport);

    // Killed at the step: the final name holds one export, whole.
    makePhoto(f.state.db, key, 'b');
    // The function is asked at each step reached and returns true at the one under test, where the
    // export ends as if killed. The data already holds photo 'b', so old and new differ.
    FolderReplacement::setTesting({[step](ReplaceStep reached) { return reached == step; }, twoRenames});
    const ExportResult killed = writeExport(f.state, {key}, QStringLiteral("张三"));
    QVERIFY(!killed.ok);
    // The kill must be off before anything else is written, or begin() and the next export would
    // stop at the same step.
    FolderReplacement::setTesting({{}, twoRenames});
    // Only this row has a moment without a final folder. begin() alone has to bring the complete
    // new folder back, and the block ends before any further export, so the comparison below sees
    // the work of begin() and nothing else.
    if (twoRenames && step == ReplaceStep::MovedAside) {
        QVERIFY(!QFileInfo::exists(final));
        FolderReplacement next(final);
        QString error;
        QVERIFY2(next.begin(&error), qPrintable(error));
    }
    // For example "exchange: written" must still show photo 'a', while "two renames: renamed into
    // place" must show 'b'.
    QCOMPARE(contentOf(final), newInPlace ? newExport : oldExport);

    // The next export replaces it and leaves nothing of the killed one behind.
    makePhoto(f.state.db, key, 'a');
    const ExportResult next = writeExport(f.state, {key}, QStringLiteral("张三"));
    QVERIFY2(next.ok, qPrintable(next.error));
    QCOMPARE(contentOf(final), oldExport);
    // The listing includes hidden names, so this also fails if a new folder, an old folder or the
    // lock file stays behind.
    QCOMPARE(entriesOf(exchangeFolder), QStringList{QStringLiteral("张三的导出文件")});
}

// Another export of the same unit (another window, qarnet-cli) at the same
// time is refused: it would take the running one's new folder for a leftover.
void TestExportSafety::secondExportOfTheSameFolderWaitsItsTurn()
{
    ExchangeFolder f;
    QVERIFY(f.opened);
    const qint64 key = addFullExpert(f.state.db, QStringLiteral("张三"), QStringLiteral("单位甲"), samplePhoto('a'));
    const QString exchangeFolder = f.folder.filePath(QStringLiteral("导入导出文件"));
    const QString final = exchangeFolder + QStringLiteral("/张三的导出文件");
    QVERIFY(writeExport(f.state, {key}, QStringLiteral("张三")).ok);
    const QMap<QString, QByteArray> before = contentOf(final);
    {
        // Stands in for the running export. The name must be the one writeExport locks, a dot, the
        // folder's name and ".lock", or the second export would not meet it.
        FileLock running(exchangeFolder + QStringLiteral("/.张三的导出文件.lock"));
        QCOMPARE(running.tryTake(nullptr), FileLock::Outcome::Taken);
        // With changed data, an export that went ahead in spite of the lock would show in the
        // comparison with `before`.
        makePhoto(f.state.db, key, 'b');
        const ExportResult second = writeExport(f.state, {key}, QStringLiteral("张三"));
        QVERIFY(!second.ok);
        QVERIFY2(second.error.contains(QStringLiteral("另一个导出正在写入")), qPrintable(second.error));
        QCOMPARE(contentOf(final), before);
    }
    // The lock went with the block above. The photo is still 'b', so an export that now succeeds
    // must differ from `before`.
    const ExportResult after = writeExport(f.state, {key}, QStringLiteral("张三"));
    QVERIFY2(after.ok, qPrintable(after.error));
    QVERIFY(contentOf(final) != before);
    QCOMPARE(entriesOf(exchangeFolder), QStringList{QStringLiteral("张三的导出文件")});
}

// A link under the final name stops the export, since the user's own entry would be replaced. A
// link under a leftover's name is cleared away and the export goes on.
void TestExportSafety::linkIsNeverFollowed_data()
{
    QTest::addColumn<QString>("linkName");
    QTest::addColumn<bool>("refused");
    QTest::newRow("export folder") << QStringLiteral("张三的导出文件") << true;
    QTest::newRow("leftover of an interrupted export") << QStringLiteral(".张三的导出文件.new-abc123") << false;
    QTest::newRow("folder moved aside") << QStringLiteral(".张三的导出文件.old-abc123") << false;
}

void TestExportSafety::linkIsNeverFollowed()
{
    QFETCH(QString, linkName);
    QFETCH(bool, refused);
    ExchangeFolder f;
    QVERIFY(f.opened);
    const qint64 key = addFullExpert(f.state.db, QStringLiteral("张三"), QStringLiteral("单位甲"), samplePhoto());
    QTemporaryDir outside;
    QVERIFY(writeBytes(outside.filePath(QStringLiteral("keep.txt")), "mine"));
    const QString exchangeFolder = f.folder.filePath(QStringLiteral("导入导出文件"));
    QVERIFY(QDir().mkpath(exchangeFolder));
    const QString link = exchangeFolder + u'/' + linkName;
    // QFile::link takes the target first and the link second, and does not create the folder of
    // the link, hence the mkpath above.
    QVERIFY(QFile::link(outside.path(), link));

    ScriptedPrompter prompter;
    QCOMPARE(exportExpert(f.state, prompter, key), !refused);
    // Comparing the whole folder catches both a deleted keep.txt and export files written through
    // the link.
    QCOMPARE(contentOf(outside.path()), (QMap<QString, QByteArray>{{QStringLiteral("keep.txt"), "mine"}}));
    if (refused) {
        QVERIFY(isLink(link));
        QCOMPARE(prompter.shown.size(), 1);
        QVERIFY2(prompter.shown.first().contains(QDir::toNativeSeparators(link)), qPrintable(prompter.shown.first()));
        QVERIFY(prompter.shown.first().contains(QStringLiteral("符号链接")));
    } else {
        // QFileInfo::exists follows links and is also false for a dangling one, so isLink has to
        // show that the link itself is gone.
        QVERIFY(!QFileInfo::exists(link) && !isLink(link));  // the link went, not what it named
        QCOMPARE(entriesOf(exchangeFolder), QStringList{QStringLiteral("张三的导出文件")});
    }
}

// The limit is in UTF-8 bytes, not characters: the 300 Chinese characters take 900 bytes, the 100
// surrogate pairs 400. `reserved` lowers the limit further, to leave room for what is added to the
// name later.
void TestExportSafety::longNamesFit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("reserved");
    QTest::addColumn<QString>("start");  // what the name begins with
    const QString han300 = QString(300, QChar(0x5F20));
    QTest::newRow("300 Chinese characters") << han300 << QString() << QStringLiteral("的导出文件") << 12 << QStringLiteral("张张");
    QTest::newRow("300 letters, extension kept") << QString(300, u'a') << QStringLiteral("专家信息表")
                                                 << QStringLiteral(".xlsx") << 0 << QStringLiteral("专家信息表aa");
    QString pairs;
    for (int i = 0; i < 100; ++i)
        pairs += QString::fromUcs4(U"\U00020000");  // four bytes each, two UTF-16 units
    // left(2) is one whole character, because each takes two UTF-16 units.
    QTest::newRow("surrogate pairs never split") << pairs << QString() << QStringLiteral(".jpg") << 0 << pairs.left(2);
    QTest::newRow("short name unchanged") << QStringLiteral("张三") << QString() << QStringLiteral(".jpg") << 0
                                          << QStringLiteral("张三.jpg");
}

void TestExportSafety::longNamesFit()
{
    QFETCH(QString, text);
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    QFETCH(int, reserved);
    QFETCH(QString, start);
    const QString name = safeFileName(text, prefix, suffix, reserved);
    QVERIFY(name.toUtf8().size() <= kMostFileNameBytes - reserved);
    QVERIFY(name.startsWith(start));
    QVERIFY(name.endsWith(suffix));
    // A cut through the middle of a pair would leave a lone surrogate, which is not valid UTF-16.
    QVERIFY(name.isValidUtf16());
    // The widest UTF-8 character has four bytes, so a cut name may leave at most three unused.
    // With four left, one more character would have fitted.
    if ((prefix + text + suffix).toUtf8().size() <= kMostFileNameBytes - reserved)
        QCOMPARE(name, prefix + text + suffix);
    else  // the longest cut: one more character would not fit
        QVERIFY(name.toUtf8().size() > kMostFileNameBytes - reserved - 4);
}

void TestExportSafety::longNameExportsAndImports()
{
    ExchangeFolder f;
    QVERIFY(f.opened);
    const QString name = QString(300, QChar(0x674E));  // 李 × 300
    // Both experts share name and unit, so their picture names are cut to the same text and
    // collide. The different photos show later which of them was imported.
    const qint64 first = addFullExpert(f.state.db, name, QStringLiteral("单位甲"), samplePhoto('a'));
    const qint64 second = addFullExpert(f.state.db, name, QStringLiteral("单位甲"), samplePhoto('b'));
    const ExportResult result = writeExport(f.state, {first, second}, name);
    QVERIFY2(result.ok, qPrintable(result.error));
    const QFileInfo file(result.file);
    QVERIFY(file.isFile());
    QVERIFY(file.fileName().endsWith(QStringLiteral("的导出文件.xml")));
    const QStringList pictures = QDir(file.absolutePath()).entryList({QStringLiteral("*.jpg")}, QDir::Files);
    QCOMPARE(pictures.size(), 2);  // the same cut name, made free for the second
    for (const QString& picture : pictures)
        QVERIFY(picture.toUtf8().size() <= kMostFileNameBytes);

    // Importing into a second, empty database shows that the XML refers to the pictures by their
    // shortened names, while the expert's name in the data keeps all 300 characters.
    ExchangeFolder other;
    QVERIFY(other.opened);
    const ImportOutcome imported = importExchangeFile(other.state, result.file);
    QVERIFY2(imported.ok, qPrintable(imported.message));
    QVERIFY(imported.missingPictures.isEmpty());
    // The two exported experts end as one row, since name and unit are the same, and that row
    // holds the photo of `second`. The query below can do without a condition for this reason.
    QCOMPARE(other.state.db.scalar(QStringLiteral("select count(*) from zja01 where a0101 = ?"), {name}).value().toInt(), 1);
    QCOMPARE(other.state.db.scalar(QStringLiteral("select A4804 from zja48")).value().toByteArray(), samplePhoto('b'));
}

void TestExportSafety::blockedFolderNamesTheReason()
{
    // A file where the exchange folder should be: the message names the
    // folder and the system's reason.
    ExchangeFolder f;
    QVERIFY(f.opened);
    const qint64 key = addFullExpert(f.state.db, QStringLiteral("张三"), QStringLiteral("单位甲"), samplePhoto());
    QVERIFY(writeBytes(f.folder.filePath(QStringLiteral("导入导出文件")), "a file"));
    const ExportResult result = writeExport(f.state, {key}, QStringLiteral("张三"));
    QVERIFY(!result.ok);
    // The wide parenthesis right after the folder's name opens the system's reason. The next check
    // refuses an empty pair and texts that say nothing of the cause.
    QVERIFY2(result.error.contains(QStringLiteral("导入导出文件（")), qPrintable(result.error));
    QVERIFY2(!result.error.contains(QStringLiteral("（）")) && !result.error.contains(QStringLiteral("Unknown error"))
                 && !result.error.contains(QStringLiteral("No error")),
             qPrintable(result.error));
}

void TestExportSafety::fullDiskNamesTheReason()
{
    // Linux lets this device be opened but fails each write to it with "no space left", which
    // gives a full disk without filling one.
    QFile full(QStringLiteral("/dev/full"));
    if (!full.open(QIODevice::WriteOnly))
        QSKIP("no /dev/full on this system");
    QString reason;
    // The failure may come only when buffered bytes are flushed, so either call may report it. The
    // flush runs only if the write succeeded, and thus cannot overwrite a reason already given.
    QVERIFY(!writeAll(full, QByteArray(300 * 1024, 'x'), &reason) || !flushToDisk(full, &reason));
    QVERIFY(!reason.isEmpty());
    QVERIFY2(!reason.contains(QStringLiteral("Unknown error")) && !reason.contains(QStringLiteral("No error")),
             qPrintable(reason));
}

QTEST_GUILESS_MAIN(TestExportSafety)
#include "test_export_safety.moc"
