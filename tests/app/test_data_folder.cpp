// The choice of the data folder at start-up: --home, a portable folder, the
// user's folder seeded once with the delivered database; and the same choice
// made by qarnet-cli as a separate process.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/data_folder.h"
#include "app_folder.h"
#include "store/app_state.h"

using namespace qarnet;
using namespace qarnet::testing;

namespace {

// Files are compared by content through this digest. A file that cannot be opened gives an empty
// array, which never equals the 32 bytes of a readable file, so a missing copy fails the
// comparison.
QByteArray digestOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QString deliveredDatabase()
{
    return deliveredDatabaseIn(deliveredShareFolder());
}

// A folder holding data/zjcj.db, copied from the delivered database.
bool makeDataFolder(const QString& folder)
{
    QDir().mkpath(QDir(folder).filePath(QStringLiteral("data")));
    const QString database = QDir(folder).filePath(QStringLiteral("data/zjcj.db"));
    // QFile::copy takes over the permissions of its source, so the owner's right to write is set
    // explicitly in case the delivered file is read-only. The copy also fails if the target exists
    // or its folder could not be made, and the false result reaches the caller.
    return QFile::copy(deliveredDatabase(), database)
           && QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
}

QStringList entriesUnder(const QString& folder)
{
    QStringList found;
    QDir dir(folder);
    // Hidden and System are needed to see everything that was left behind: without them dot files
    // and links to missing targets would not be listed, and a check for an empty folder could pass
    // wrongly.
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        found << name;
    return found;
}

}  // namespace

// Checks which data folder chooseFolders picks and what it leaves on disk. The tests share one
// temporary folder that lives as long as this object, and each one that needs files works under a
// name of its own there, so they do not depend on their order. A slot ending in _data supplies the
// rows for the slot of the same name.
class TestDataFolder : public QObject {
    Q_OBJECT
private slots:
    void homeArgumentComesFirst();
    void executableFolderWithADatabaseIsPortable_data();
    void executableFolderWithADatabaseIsPortable();
    void userFolderSeededOnFirstStartAndKeptAfter();
    void missingDeliveredDatabaseCreatesNothing_data();
    void missingDeliveredDatabaseCreatesNothing();
    void existingEntryInUserFolderIsNeverReplaced();
    void userFolderThatCannotBeMadeIsNamedWithItsReason();
    void homeArgument_data();
    void homeArgument();
    void cliSeedsTheUserFolderOfAnEmptyHome();

private:
    QTemporaryDir m_dir;
    QString under(const QString& name) const { return m_dir.filePath(name); }
};

void TestDataFolder::homeArgumentComesFirst()
{
    const QString home = under(QStringLiteral("home-first/home"));
    const QString portable = under(QStringLiteral("home-first/bin"));
    const QString user = under(QStringLiteral("home-first/user"));
    // The executable's folder gets a real database so that it would be chosen if the --home folder
    // did not take precedence.
    QVERIFY(makeDataFolder(portable));
    const ChosenFolders chosen = chooseFolders({home, portable, user, deliveredShareFolder()});
    QVERIFY(chosen.error.isEmpty());
    // The folder does not exist, and absolutePath() does not need it to: it only works on the
    // path's text.
    QCOMPARE(chosen.dataFolder, QDir(home).absolutePath());
    QCOMPARE(chosen.shareFolder, deliveredShareFolder());
    QVERIFY(!chosen.seeded);
    // Nothing is made in the folder the operator named, nor in the user's.
    QVERIFY(!QFileInfo::exists(home));
    QVERIFY(!QFileInfo::exists(user));
}

// Each row names an arrangement of the executable's folder and whether it should count as
// portable. Only a real file at data/zjcj.db does; a link or a folder of that name sends the
// choice on to the user's folder.
void TestDataFolder::executableFolderWithADatabaseIsPortable_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<bool>("portable");
    QTest::newRow("database present and writable") << "database" << true;
    // This value matches no branch of the test, so bin stays empty.
    QTest::newRow("no database") << "nothing" << false;
    QTest::newRow("an empty data folder") << "empty data" << false;
    QTest::newRow("database through a symbolic link") << "link" << false;
    QTest::newRow("data/zjcj.db is a folder") << "folder" << false;
}

void TestDataFolder::executableFolderWithADatabaseIsPortable()
{
    QFETCH(QString, setUp);
    QFETCH(bool, portable);
    // The row's tag keeps the rows apart. The last tag contains a slash, so its root lies one
    // level deeper, and mkpath makes the levels in between.
    const QString root = under(QStringLiteral("portable-") + QString::fromLatin1(QTest::currentDataTag()));
    const QString bin = QDir(root).filePath(QStringLiteral("bin"));
    const QString user = QDir(root).filePath(QStringLiteral("user"));
    QDir().mkpath(bin);
    if (setUp == QLatin1String("database")) {
        QVERIFY(makeDataFolder(bin));
    } else if (setUp == QLatin1String("empty data")) {
        QDir().mkpath(QDir(bin).filePath(QStringLiteral("data")));
    } else if (setUp == QLatin1String("link")) {
        const QString elsewhere = QDir(root).filePath(QStringLiteral("elsewhere"));
        // The link leads to a complete, writable database, so the link itself is the only reason
        // left for refusing the folder.
        QVERIFY(makeDataFolder(elsewhere));
        QDir().mkpath(QDir(bin).filePath(QStringLiteral("data")));
        QVERIFY(QFile::link(QDir(elsewhere).filePath(QStringLiteral("data/zjcj.db")),
                            QDir(bin).filePath(QStringLiteral("data/zjcj.db"))));
    } else if (setUp == QLatin1String("folder")) {
        // mkpath makes the last part of the path a folder too, so the database's name exists but
        // is no file.
        QDir().mkpath(QDir(bin).filePath(QStringLiteral("data/zjcj.db")));
    }
    const ChosenFolders chosen = chooseFolders({QString(), bin, user, deliveredShareFolder()});
    QVERIFY2(chosen.error.isEmpty(), qPrintable(chosen.error));
    QCOMPARE(chosen.dataFolder, portable ? QDir(bin).absolutePath() : QDir(user).absolutePath());
    // The user folder is new in every row, so whenever it is chosen it must also have been seeded.
    QCOMPARE(chosen.seeded, !portable);
}

// Starts twice on the same user folder: the first start must copy the delivered database, the
// second must find it and leave the work done in between untouched.
void TestDataFolder::userFolderSeededOnFirstStartAndKeptAfter()
{
    const QString bin = under(QStringLiteral("seed/bin"));
    // Neither user nor Qarnet exists yet, so the choice has to make the parent folder as well.
    const QString user = under(QStringLiteral("seed/user/Qarnet"));
    QDir().mkpath(bin);
    const ChosenFolders first = chooseFolders({QString(), bin, user, deliveredShareFolder()});
    QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
    QVERIFY(first.seeded);
    QCOMPARE(first.dataFolder, QDir(user).absolutePath());
    const QString database = QDir(user).filePath(QStringLiteral("data/zjcj.db"));
    QCOMPARE(digestOf(database), digestOf(deliveredDatabase()));
    // The database must be the only entry, so a temporary or partial copy left by the seeding
    // would fail here.
    QCOMPARE(entriesUnder(QDir(user).filePath(QStringLiteral("data"))), QStringList{QStringLiteral("zjcj.db")});
    QVERIFY(QFileInfo(database).permissions().testFlag(QFile::WriteOwner));

    {
        // The block closes the database and ends its state before the file is hashed below, so the
        // digest is taken of a file that this test no longer has open.
        AppState state(first.dataFolder, first.shareFolder);
        QVERIFY(state.db.open(state.databasePath()));
        QVERIFY(state.db.exec(QStringLiteral("insert into zja01 (a0101) values (?)"), {QStringLiteral("张三")}));
        state.db.close();
    }
    const QByteArray worked = digestOf(database);
    const ChosenFolders second = chooseFolders({QString(), bin, user, deliveredShareFolder()});
    QVERIFY(second.error.isEmpty());
    QVERIFY(!second.seeded);
    QCOMPARE(second.dataFolder, first.dataFolder);
    // Compared before the database is opened again, so a difference could only come from the
    // second chooseFolders call.
    QCOMPARE(digestOf(database), worked);
    AppState state(second.dataFolder, second.shareFolder);
    QVERIFY(state.db.open(state.databasePath()));
    // Reads the row back through a fresh state, which shows that the kept file is still a usable
    // database and not just the same bytes.
    QCOMPARE(state.db.scalar(QStringLiteral("select a0101 from zja01")).value().toString(), QStringLiteral("张三"));
}

void TestDataFolder::missingDeliveredDatabaseCreatesNothing_data()
{
    QTest::addColumn<bool>("userFolderExists");
    QTest::newRow("no user folder yet") << false;
    QTest::newRow("an empty user folder") << true;
}

// With nothing to copy, the choice must fail before it makes anything: a folder that was absent
// stays absent, and an empty one stays empty.
void TestDataFolder::missingDeliveredDatabaseCreatesNothing()
{
    QFETCH(bool, userFolderExists);
    // The flag becomes 0 or 1 in the name, which gives each row its own root.
    const QString root = under(QStringLiteral("no-share-%1").arg(userFolderExists));
    const QString bin = QDir(root).filePath(QStringLiteral("bin"));
    const QString share = QDir(root).filePath(QStringLiteral("share/qarnet"));
    const QString user = QDir(root).filePath(QStringLiteral("user"));
    QDir().mkpath(bin);
    // The share folder exists and only lacks the database, so the error is about the file and must
    // name its full path.
    QDir().mkpath(share);
    if (userFolderExists)
        QDir().mkpath(user);
    const ChosenFolders chosen = chooseFolders({QString(), bin, user, share});
    QVERIFY(chosen.error.contains(QStringLiteral("找不到随程序提供的数据库")));
    QVERIFY(chosen.error.contains(QDir::toNativeSeparators(deliveredDatabaseIn(share))));
    QVERIFY(!chosen.seeded);
    QCOMPARE(QFileInfo::exists(user), userFolderExists);
    // A data folder made before the delivered database was looked for would show up here.
    if (userFolderExists)
        QCOMPARE(entriesUnder(user), QStringList{});
}

// A database that is there, even one the open refuses, is never replaced by
// the delivered one: the refusal then names it.
void TestDataFolder::existingEntryInUserFolderIsNeverReplaced()
{
    const QString bin = under(QStringLiteral("dangling/bin"));
    const QString user = under(QStringLiteral("dangling/user"));
    QDir().mkpath(bin);
    QDir().mkpath(QDir(user).filePath(QStringLiteral("data")));
    const QString database = QDir(user).filePath(QStringLiteral("data/zjcj.db"));
    // The link's target does not exist, so QFileInfo::exists() is false for the database path
    // although the entry is there. A choice that relied on that test alone would take the folder
    // for a new one and seed it.
    QVERIFY(QFile::link(under(QStringLiteral("dangling/gone.db")), database));
    const ChosenFolders chosen = chooseFolders({QString(), bin, user, deliveredShareFolder()});
    QVERIFY(chosen.error.isEmpty());
    QVERIFY(!chosen.seeded);
    // isSymLink() looks at the entry itself and not at its target, so it proves that the link was
    // not replaced by a file.
    QVERIFY(QFileInfo(database).isSymLink());
    // Writing the delivered database through the link would have created this target.
    QVERIFY(!QFileInfo::exists(under(QStringLiteral("dangling/gone.db"))));
}

void TestDataFolder::userFolderThatCannotBeMadeIsNamedWithItsReason()
{
    const QString bin = under(QStringLiteral("blocked/bin"));
    QDir().mkpath(bin);
    // A file where a folder above the user folder must be.
    QFile blocker(under(QStringLiteral("blocked/share")));
    // Opening for writing is enough to create the file; it stays empty.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A plain file in the middle of the path stops the folder from being made for every user,
    // whereas a read-only parent would not stop root.
    const QString user = under(QStringLiteral("blocked/share/Qarnet"));
    const ChosenFolders chosen = chooseFolders({QString(), bin, user, deliveredShareFolder()});
    QVERIFY(!chosen.seeded);
    QVERIFY2(chosen.error.contains(QStringLiteral("无法建立数据文件夹")), qPrintable(chosen.error));
    // The message must go on after its full-width colon, since the text behind it is the reason;
    // ending at the colon would mean that the reason was empty.
    QVERIFY2(chosen.error.contains(QStringLiteral("：")) && !chosen.error.endsWith(QStringLiteral("：")),
             qPrintable(chosen.error));
    QVERIFY(QFileInfo(blocker.fileName()).isFile());
}

// Each row gives the arguments, the expected result, the folder found and the arguments that
// remain. On success --home and its value are taken out; on failure the list stays as it was and
// no folder is reported.
void TestDataFolder::homeArgument_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QStringList>("rest");
    QTest::newRow("none") << QStringList{"export", "--key", "1"} << true << QString()
                          << QStringList{"export", "--key", "1"};
    QTest::newRow("given") << QStringList{"--home", "/tmp/数据", "import", "a.xml"} << true << "/tmp/数据"
                           << QStringList{"import", "a.xml"};
    QTest::newRow("folder missing") << QStringList{"--home"} << false << QString() << QStringList{"--home"};
    // An empty value is refused like a missing one, even though another argument follows it.
    QTest::newRow("folder empty") << QStringList{"--home", "", "x"} << false << QString()
                                  << QStringList{"--home", "", "x"};
    QTest::newRow("nothing") << QStringList{} << true << QString() << QStringList{};
}

void TestDataFolder::homeArgument()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, ok);
    QFETCH(QString, home);
    QFETCH(QStringList, rest);
    QString found;
    QString error;
    // The call changes the list in place, which is why the same variable is compared with the
    // expected rest afterwards.
    QCOMPARE(takeHomeArgument(arguments, &found, &error), ok);
    QCOMPARE(found, home);
    QCOMPARE(arguments, rest);
    // An error text must be present exactly when the call fails.
    QCOMPARE(error.isEmpty(), ok);
}

// The executable of the build stands in bin/ without a database beside it:
// with an empty home it seeds the user's folder and works in it.
void TestDataFolder::cliSeedsTheUserFolderOfAnEmptyHome()
{
    const QString home = under(QStringLiteral("cli-home"));
    QDir().mkpath(home);
    // Starts from the current environment so that the child keeps settings such as its search
    // paths; only the variables that decide the user's folders are changed.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    // If set, this variable would take the place of .local/share under HOME, and the program would
    // seed a folder outside the temporary one.
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    QProcess cli;
    cli.setProcessEnvironment(environment);
    cli.setWorkingDirectory(home);
    cli.start(QStringLiteral(QARNET_CLI), {QStringLiteral("export"), QStringLiteral("--unit"), QStringLiteral("甲")});
    // False when the program does not start or is still running after a minute, so the output
    // below is that of a finished process.
    QVERIFY(cli.waitForFinished(60000));
    const QString errors = QString::fromUtf8(cli.readAllStandardError());
    const QString user = QDir(home).filePath(QStringLiteral(".local/share/Qarnet"));
    // Equality with the delivered file shows both that the seeding took place and that the export
    // changed nothing in the database.
    QCOMPARE(digestOf(QDir(user).filePath(QStringLiteral("data/zjcj.db"))), digestOf(deliveredDatabase()));
    // The unit has no expert: the command ran on the seeded database and said so.
    QVERIFY2(!errors.contains(QStringLiteral("数据库")), qPrintable(errors));
    QVERIFY2(!errors.isEmpty(), "no message from qarnet-cli");
}

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestDataFolder)
#include "test_data_folder.moc"
