#pragma once
// A lock that one process holds at a time, on a file beside what it guards:
// the system gives it back when the process ends, however it ends (a kill
// leaves nothing that blocks the next one), and the file is removed when the
// lock is released.
#include <QString>
#include <memory>

class QLockFile;

namespace qarnet {

class FileLock {
public:
    explicit FileLock(QString path);
    ~FileLock();  // releases
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    enum class Outcome { Taken, HeldByAnother, Failed };
    // Takes the lock without waiting; on Failed, the system's reason in
    // `reason` (a link or a folder in the lock file's place, no permission).
    Outcome tryTake(QString* reason);
    void release();

private:
    QString m_path;
    int m_handle = -1;
    std::unique_ptr<QLockFile> m_portable;  // where the system has no such lock
};

}  // namespace qarnet
