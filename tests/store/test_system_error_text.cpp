// The system's reasons for failed file operations, in Chinese.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>

#include "store/system_error_text.h"

using namespace qarnet;

// Expected reasons are compared as whole strings, so a reworded translation fails here until both
// sides agree.
class TestSystemErrorText : public QObject {
    Q_OBJECT
private slots:
    void commonReasons_data();
    void commonReasons();
    void otherReasonsKeepTheSystemsTextAndNumber();
    void fullDisk();
    void missingFile();
    void readOnlyFolder();
};

void TestSystemErrorText::commonReasons_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("reason");
    QTest::newRow("ENOENT") << ENOENT << QStringLiteral("文件或文件夹不存在");
    QTest::newRow("EACCES") << EACCES << QStringLiteral("没有权限");
    // EPERM shares its text with EACCES, so the wording alone cannot tell the two apart.
    QTest::newRow("EPERM") << EPERM << QStringLiteral("没有权限");
    QTest::newRow("ENOSPC") << ENOSPC << QStringLiteral("磁盘空间已满");
    QTest::newRow("EROFS") << EROFS << QStringLiteral("只读的文件系统");
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << QStringLiteral("文件名太长");
    QTest::newRow("EIO") << EIO << QStringLiteral("读写错误");
    QTest::newRow("EDQUOT") << EDQUOT << QStringLiteral("超出磁盘配额");
}

// The same reason whether it comes as a number, as a std::error_code or as
// the text Qt or the C library made of it.
void TestSystemErrorText::commonReasons()
{
    QFETCH(int, value);
    QFETCH(QString, reason);
    QCOMPARE(systemErrorText(value), reason);
    QCOMPARE(systemErrorText(std::error_code(value, std::generic_category())), reason);
    QCOMPARE(systemErrorText(QString::fromLocal8Bit(std::strerror(value))), reason);
}

void TestSystemErrorText::otherReasonsKeepTheSystemsTextAndNumber()
{
    // ECHILD stands for a number without a row in the table above: the system's own text must
    // survive, with the number beside it. On Linux, where ECHILD is 10, the result has to contain
    // 错误号 10.
    const QString text = systemErrorText(ECHILD);
    QVERIFY2(text.contains(QString::fromLocal8Bit(std::strerror(ECHILD))), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("错误号 %1").arg(ECHILD)), qPrintable(text));
    // Zero is no error and gives an empty text; a sentence that is no system reason comes back
    // unchanged.
    QVERIFY(systemErrorText(0).isEmpty());
    QCOMPARE(systemErrorText(QStringLiteral("工作簿的某一项太大")), QStringLiteral("工作簿的某一项太大"));
}

void TestSystemErrorText::fullDisk()
{
    QFile full(QStringLiteral("/dev/full"));
    // Unbuffered sends the bytes to the device inside write() itself. With a buffer, the 4096
    // bytes could be accepted first and the failure appear only at a later flush.
    if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        QSKIP("no /dev/full here");
    errno = 0;
    const bool written = full.write(QByteArray(4096, 'x')) == 4096;
    // Copied at once, because the check below or any other library call may overwrite errno.
    const int saved = errno;
    QVERIFY(!written);
    QCOMPARE(fileErrorText(full, saved), QStringLiteral("磁盘空间已满"));
}

void TestSystemErrorText::missingFile()
{
    QFile missing(QStringLiteral("/nonexistent/a.xml"));
    // Cleared first, since a call that succeeds need not reset errno and an older failure could be
    // read instead.
    errno = 0;
    QVERIFY(!missing.open(QIODevice::ReadOnly));
    QCOMPARE(fileErrorText(missing, errno), QStringLiteral("文件或文件夹不存在"));
}

void TestSystemErrorText::readOnlyFolder()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Read and execute without write: the folder can be entered, but no new file can be created in
    // it.
    QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    QFile file(QDir(folder.path()).filePath(QStringLiteral("a.xml")));
    errno = 0;
    const bool opened = file.open(QIODevice::WriteOnly);
    const int saved = errno;
    // Write permission comes back before any skip or failed check can leave the function, so the
    // temporary folder can be removed. The errno of the open is already saved, as this call may
    // change it.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (opened)
        QSKIP("this user writes into read-only folders (superuser)");
    QCOMPARE(fileErrorText(file, saved), QStringLiteral("没有权限"));
}

QTEST_GUILESS_MAIN(TestSystemErrorText)
#include "test_system_error_text.moc"
