#pragma once
// Writing many files of one folder through to the disk in one wait, where
// the system allows it (Linux: syncfs), instead of one wait per file.
#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace qarnet {

// Whether the system writes every file of a folder through to the disk in
// one call. Then the files of an export or of a unit's sheets are flushed
// once, at the end, and 10,000 pictures cost one wait for the disk instead
// of 10,000; elsewhere each file is written through on its own.
bool flushesFolderAtOnce();

// Writes the files of `folder` (its whole file system) through to the disk;
// false with the system's reason in `reason`.
bool flushFolderToDisk(const QString& folder, QString* reason);

// The files of one folder set on their way to the disk by a thread of its
// own while the caller makes the next ones, then written through with one
// flush of the folder. The disk and the system's work of writing to it run
// beside the making of the files instead of after it. Only where the folder
// is flushed at once (flushesFolderAtOnce).
class FolderWriteback {
public:
    explicit FolderWriteback(QString folder);
    ~FolderWriteback();  // waits for the thread; what was not finished is not flushed
    FolderWriteback(const FolderWriteback&) = delete;
    FolderWriteback& operator=(const FolderWriteback&) = delete;

    // Takes over the open file `handle`, written completely: its writing to
    // the disk is begun, then it is closed.
    void hand(int handle);
    // Begins writing what the open file `handle` holds so far; the file
    // stays the caller's (a copy of its handle is handed over).
    void handCopyOf(int handle);
    // Waits for every file handed over, then writes the folder through to the
    // disk; false with the system's reason in `reason` (also of a file whose
    // closing failed).
    bool finish(QString* reason);

private:
    void run();
    void writeBackAndClose(int handle);
    void stop();

    QString m_folder;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<int> m_handles;
    bool m_stopping = false;
    int m_closeError = 0;  // the first failed close
    std::thread m_thread;
};

}  // namespace qarnet
