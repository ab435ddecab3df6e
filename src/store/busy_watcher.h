#pragma once
// Told while a statement waits for a database that another program holds
// (a long import in a second window, the batch tool): the window shows a
// progress dialog, the batch tool a line on standard error.
#include <QString>

namespace qarnet {

class BusyWatcher {
public:
    virtual ~BusyWatcher() = default;
    // Called repeatedly while waiting: `message` says what is waited for,
    // `waitedMs` of at most `limitMs` have passed. False stops the wait at once.
    virtual bool waiting(const QString& message, int waitedMs, int limitMs) = 0;
    // The wait is over (the database answered, or the wait was given up).
    virtual void finished() = 0;
};

}  // namespace qarnet
