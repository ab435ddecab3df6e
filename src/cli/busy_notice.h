#pragma once
// A database another program holds: the batch tool says once, on standard
// error, that it waits and for how long (`--wait SECONDS`), then the command
// fails with "数据库正被另一个程序使用…" and exit status 1.
#include <QStringList>

#include "store/busy_watcher.h"

namespace qarnet::cli {

constexpr int kDefaultWaitSeconds = 10;

class BusyNotice : public BusyWatcher {
public:
    bool waiting(const QString& message, int waitedMs, int limitMs) override;
    void finished() override { m_told = false; }

private:
    bool m_told = false;
};

// Takes "--wait SECONDS" from the front of `arguments`; false with `error`
// when the number is missing or not a whole number of seconds (0 or more).
bool takeWaitArgument(QStringList& arguments, int* seconds, QString* error);

}  // namespace qarnet::cli
