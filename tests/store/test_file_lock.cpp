// A lock beside what it guards: one holder at a time across processes, given
// back by a killed holder, never taken through a link, removed when released.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "store/file_lock.h"

using namespace qarnet;

class TestFileLock : public QObject {
    Q_OBJECT
private slots:
    void oneHolderAtATimeAndRemovedWhenReleased();
    void anotherProcessHoldsItUntilKilled();
    void linkInItsPlaceIsRefused();
};

void TestFileLock::oneHolderAtATimeAndRemovedWhenReleased()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral(".单位的导出文件.lock"));
    FileLock first(path);
    FileLock second(path);
    QString reason;
    QCOMPARE(first.tryTake(&reason), FileLock::Outcome::Taken);
    QCOMPARE(second.tryTake(&reason), FileLock::Outcome::HeldByAnother);
    first.release();
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(second.tryTake(&reason), FileLock::Outcome::Taken);
    QVERIFY(QFileInfo::exists(path));
}

void TestFileLock::anotherProcessHoldsItUntilKilled()
{
#if !defined(Q_OS_LINUX)
    QSKIP("uses flock(1)");
#endif
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.lock"));
    QProcess holder;
    holder.start(QStringLiteral("flock"), {QStringLiteral("-o"), path, QStringLiteral("-c"), QStringLiteral("echo held; sleep 60")});
    QVERIFY(holder.waitForReadyRead(10000));
    FileLock lock(path);
    QString reason;
    QCOMPARE(lock.tryTake(&reason), FileLock::Outcome::HeldByAnother);
    // Killed as a power cut or kill -9 would end it: the lock is free again.
    // (-o: the lock is the flock process's alone, not its command's.)
    holder.kill();
    QVERIFY(holder.waitForFinished(10000));
    QTRY_COMPARE(lock.tryTake(&reason), FileLock::Outcome::Taken);
}

void TestFileLock::linkInItsPlaceIsRefused()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("elsewhere"));
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep");
    file.close();
    const QString path = dir.filePath(QStringLiteral("export.lock"));
    QVERIFY(QFile::link(target, path));
    FileLock lock(path);
    QString reason;
    QCOMPARE(lock.tryTake(&reason), FileLock::Outcome::Failed);
    QVERIFY(!reason.isEmpty());
    lock.release();
    QVERIFY(QFileInfo(path).isSymLink());
    QFile kept(target);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("keep"));
}

QTEST_GUILESS_MAIN(TestFileLock)
#include "test_file_lock.moc"
