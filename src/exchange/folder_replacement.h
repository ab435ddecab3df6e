#pragma once
// Replaces a folder by a new one without ever leaving a mixture: the new
// folder is written completely beside the final one (".<name>.new-XXXXXX"),
// then takes the final name in one step, and only then is the old one
// removed. Killed at any moment, the final name holds the old folder or the
// new one, whole; what an interrupted replacement left beside it is cleaned
// up (or, where the final name was left empty, put back) by the next one.
// Nothing is deleted or replaced through a symbolic link. One replacement of
// a folder runs at a time (a lock file ".<name>.lock" beside it).
#include <QString>
#include <functional>
#include <memory>

namespace qarnet {
class FileLock;
}

namespace qarnet {

// The moments of a replacement at which a kill can fall, in order.
enum class ReplaceStep {
    Created,           // the new folder exists, empty
    Written,           // every file of the new folder is written and flushed
    MovedAside,        // the old folder is out of the way (in the two-rename form)
    RenamedIntoPlace,  // the new folder holds the final name
    OldRemoved,        // done
};

// Bytes that the names beside the final one add to it: a leading '.' and
// ".new-XXXXXX". A final name of at most kMostFileNameBytes minus these fits.
constexpr int kReplacementNameBytes = 12;

class FolderReplacement {
public:
    explicit FolderReplacement(const QString& finalPath);
    ~FolderReplacement();  // an uncommitted new folder is removed

    FolderReplacement(const FolderReplacement&) = delete;
    FolderReplacement& operator=(const FolderReplacement&) = delete;

    // Refuses a final path that is a symbolic link, tidies up after an
    // earlier interrupted replacement and creates the new folder. False with
    // a Chinese message in `error`.
    bool begin(QString* error);
    QString newFolder() const { return m_newPath; }

    // Puts the new folder, whose files the caller has written and flushed,
    // under the final name and removes the old one. False with a message.
    bool commit(QString* error);

    // For tests: a kill is simulated at the first step for which `stop`
    // returns true (the replacement stops there, leaving everything as a
    // kill would); `twoRenames` uses the form that moves the old folder aside
    // and renames the new one, which systems without an atomic exchange take.
    struct Testing {
        std::function<bool(ReplaceStep)> stop;
        bool twoRenames = false;
    };
    static void setTesting(const Testing& testing);

private:
    bool reached(ReplaceStep step);
    void tidyLeftovers();

    std::unique_ptr<FileLock> m_lock;  // held from begin until destruction
    QString m_finalPath;
    QString m_newPath;
    bool m_stopped = false;
    bool m_committed = false;
};

// True when `path` is a symbolic link (or, on Windows, a junction).
bool isLink(const QString& path);

// Removes `path` and everything in it without following any link: a link is
// removed as a link. True when nothing is left.
bool removeTree(const QString& path);

}  // namespace qarnet
