// Files handed to a folder's writeback thread: every one closed whole before
// the folder is flushed, however many wait, and a failure told, not lost.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

#include "store/folder_flush.h"

using namespace qarnet;

class TestFolderWriteback : public QObject {
    Q_OBJECT
private slots:
    void everyFileIsWholeAfterTheFlush();
    void aFileTheCallerKeepsGoesOnBeingWritten();
    void aFailedCloseFailsTheFlush();
    void droppedWithoutFinishingClosesWhatWaits();
};

namespace {

int createFile(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

}  // namespace

void TestFolderWriteback::everyFileIsWholeAfterTheFlush()
{
    if (!flushesFolderAtOnce())
        QSKIP("folders are not flushed at once on this system");
    QTemporaryDir dir;
    FolderWriteback writeback(dir.path());
    // Far more files than wait for the thread at once: the caller waits, never
    // holding thousands of files open.
    constexpr int kFiles = 2000;
    for (int n = 0; n < kFiles; ++n) {
        const int fd = createFile(dir.filePath(QString::number(n)), QByteArray::number(n).repeated(100));
        QVERIFY(fd >= 0);
        writeback.hand(fd);
    }
    QString reason;
    QVERIFY2(writeback.finish(&reason), qPrintable(reason));
    for (int n = 0; n < kFiles; n += 97)
        QCOMPARE(contentOf(dir.filePath(QString::number(n))), QByteArray::number(n).repeated(100));
    // Closed: the process holds none of them any more.
    const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    QVERIFY(probe >= 0 && probe < 64);
    ::close(probe);
}

void TestFolderWriteback::aFileTheCallerKeepsGoesOnBeingWritten()
{
    if (!flushesFolderAtOnce())
        QSKIP("folders are not flushed at once on this system");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.xml"));
    const int fd = createFile(path, QByteArray(300000, 'a'));
    QVERIFY(fd >= 0);
    FolderWriteback writeback(dir.path());
    writeback.handCopyOf(fd);
    QCOMPARE(::write(fd, "end", 3), 3);  // the caller's handle is still its own
    QVERIFY(::close(fd) == 0);
    QString reason;
    QVERIFY2(writeback.finish(&reason), qPrintable(reason));
    QCOMPARE(contentOf(path), QByteArray(300000, 'a') + "end");
}

void TestFolderWriteback::aFailedCloseFailsTheFlush()
{
    if (!flushesFolderAtOnce())
        QSKIP("folders are not flushed at once on this system");
    QTemporaryDir dir;
    FolderWriteback writeback(dir.path());
    // A handle that no longer names an open file: its close fails.
    const int fd = createFile(dir.filePath(QStringLiteral("a")), "a");
    QVERIFY(fd >= 0);
    ::close(fd);
    writeback.hand(fd);
    QString reason;
    QVERIFY(!writeback.finish(&reason));
    QVERIFY(!reason.isEmpty());
}

void TestFolderWriteback::droppedWithoutFinishingClosesWhatWaits()
{
    if (!flushesFolderAtOnce())
        QSKIP("folders are not flushed at once on this system");
    QTemporaryDir dir;
    int last = -1;
    {
        FolderWriteback writeback(dir.path());
        for (int n = 0; n < 100; ++n) {
            last = createFile(dir.filePath(QString::number(n)), "x");
            QVERIFY(last >= 0);
            writeback.hand(last);
        }
    }
    // The export that failed half-way leaves no file open behind it.
    QCOMPARE(::fcntl(last, F_GETFD), -1);
}

QTEST_GUILESS_MAIN(TestFolderWriteback)
#include "test_folder_writeback.moc"
